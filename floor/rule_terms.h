// The words the generators' rule tables are written in: a range a draw is
// mapped onto, and a chance decided by where a mapped draw falls. Fast forms
// derive their thresholds from these at compile time.
#pragma once

#include <cstdint>

namespace varnak {

// The bounds of RandRange(lo, hi), both included.
struct DrawRange {
  std::int32_t lo = 0;
  std::int32_t hi = 0;

  constexpr std::int32_t Count() const { return hi - lo + 1; }
  constexpr bool Holds(std::int32_t value) const { return value >= lo && value <= hi; }

  // What RandRange(lo, hi) gives for a raw draw 0..32767 (hi >= lo).
  constexpr std::int32_t Map(int draw) const {
    return lo + static_cast<std::int32_t>((static_cast<std::int64_t>(draw) * Count()) >> 15);
  }

  // The highest raw draw that maps to at most `value`, or -1 when none does.
  constexpr int HighestDrawMappingToAtMost(std::int32_t value) const {
    int highest = -1;
    for (int draw = 0; draw <= 0x7FFF; ++draw)
      if (Map(draw) <= value) highest = draw;
    return highest;
  }
};

// A chance decided as "RandRange(range.lo, range.hi) <= passAtMost".
struct RangeChance {
  DrawRange range;
  std::int32_t passAtMost = 0;

  constexpr bool Passes(std::int32_t mapped) const { return mapped <= passAtMost; }
  // The same test on the raw draw: draw <= HighestPassingDraw().
  constexpr int HighestPassingDraw() const { return range.HighestDrawMappingToAtMost(passAtMost); }
};

}  // namespace varnak
