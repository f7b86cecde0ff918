// The words the generators' rule tables are written in: a range a draw is
// mapped onto, and a chance decided by where a mapped draw falls. Fast forms
// derive their thresholds from these at compile time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace varnak {

// The highest value a draw takes: a modulus above it would pass on draw 0
// alone, so the rules keep their moduli within 1..kHighestDraw.
inline constexpr std::int32_t kHighestDraw = 0x7FFF;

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
    for (int draw = 0; draw <= kHighestDraw; ++draw)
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

// "chances in `of`": RandRange(0, of - 1) falls on one of its first `chances`
// values, so OutOf(7, 10) passes on 0..6.
constexpr RangeChance OutOf(std::int32_t chances, std::int32_t of) {
  return RangeChance{.range = {.lo = 0, .hi = of - 1}, .passAtMost = chances - 1};
}

// A chance decided as "R() % modulus == 0".
struct MultipleChance {
  std::int32_t modulus = 1;

  constexpr bool Passes(int draw) const { return draw % modulus == 0; }
  constexpr bool ModulusFitsDraws() const { return modulus >= 1 && modulus <= kHighestDraw; }
};

// One step of a scatter chain: it draws R() and, when the draw is a multiple
// of `modulus` (or, with onMultiple false, is not), the cell takes `code` and
// the chain ends there.
struct ScatterStep {
  std::int32_t modulus = 1;
  bool onMultiple = true;
  std::int32_t code = 0;

  constexpr bool Ends(int draw) const { return (draw % modulus == 0) == onMultiple; }
};

// A cell's scatter: the steps in order, each a new draw taken only when the
// chain gets that far; a cell that passes every step takes `otherwise`.
template <std::size_t K>
struct ScatterChain {
  std::array<ScatterStep, K> steps{};
  std::int32_t otherwise = 0;

  static constexpr std::size_t kMostDraws = K;

  // Every step draws against a modulus of 1..kHighestDraw.
  constexpr bool ModuliFitDraws() const {
    for (const ScatterStep& step : steps) {
      if (step.modulus < 1 || step.modulus > kHighestDraw) return false;
    }
    return true;
  }

  // Whether the chain can leave `code` on a cell.
  constexpr bool Leaves(std::int32_t code) const {
    for (const ScatterStep& step : steps) {
      if (step.code == code) return true;
    }
    return code == otherwise;
  }

  // Follows the chain with draws from `draw()`: the code the cell takes.
  template <class Draw>
  constexpr std::int32_t Follow(Draw&& draw) const {
    for (const ScatterStep& step : steps) {
      if (step.Ends(draw())) return step.code;
    }
    return otherwise;
  }
};

}  // namespace varnak
