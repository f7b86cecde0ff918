#include <array>
#include <bit>
#include <cstdint>

#include "sector_generation.h"

namespace varnak {

namespace {

using sector_rules::kRoomBox;
using sector_rules::kSectorSpan;
using sector_rules::kTrimSegment;

// Between two neighbouring sectors, the corridor ends on a guide line lie on
// inner rows (or columns) of rooms: the window of cells from kSectorSpan * s
// + 1 on, for the sectors s and s + 1 across the line. No other cell of the
// line stays open.
constexpr int kWindow = kRoomBox - 2;
constexpr int kNoEnd = kWindow;

// Each window lies inside the segment of the same number, so that a
// segment's ends are the ends of one neighbouring pair, while
// fast::kGuideLineStepFits holds; the driver runs the reference steps
// for any other sectors.

using WindowCodes = std::array<std::int32_t, kWindow>;

// The bend a line cell takes for its open neighbours.
constexpr std::int32_t BendOf(bool north, bool east, bool south, bool west) {
  return sector_rules::BendFor({north, east, south, west});
}

// The final codes of one window of a line for its corridor ends: `before`
// is the cell (0..kWindow - 1, or kNoEnd) of the corridor arriving from the
// west or north, `after` of the one from the east or south. The cells from
// one end to the other stay; the rest are erased. As the trimming and the
// bends would leave them: a cell beside the line is open exactly at an end.
constexpr WindowCodes WindowOf(bool vertical, int before, int after) {
  const std::int32_t along = vertical ? TILE_CORRIDOR_V : TILE_CORRIDOR_H;
  const std::int32_t across = vertical ? TILE_CORRIDOR_H : TILE_CORRIDOR_V;
  const int lo = before < after ? before : after;
  const int hi = before == kNoEnd ? after : after == kNoEnd ? before : before > after ? before : after;
  WindowCodes codes{};
  for (int i = lo; i <= hi && i < kWindow; ++i) {
    const bool previous = i > lo, next = i < hi, fromBefore = i == before, fromAfter = i == after;
    const std::int32_t bend = vertical ? BendOf(previous, fromAfter, next, fromBefore)
                                       : BendOf(fromBefore, next, fromAfter, previous);
    codes[static_cast<std::size_t>(i)] = bend != 0 ? bend : fromBefore || fromAfter ? across : along;
  }
  return codes;
}

// WindowOf for both directions and every pair of end cells.
constexpr auto kWindows = [] {
  std::array<std::array<std::array<WindowCodes, kNoEnd + 1>, kNoEnd + 1>, 2> windows{};
  for (int v = 0; v < 2; ++v) {
    for (int before = 0; before <= kNoEnd; ++before) {
      for (int after = 0; after <= kNoEnd; ++after) {
        windows[static_cast<std::size_t>(v)][static_cast<std::size_t>(before)][static_cast<std::size_t>(after)] =
            WindowOf(v != 0, before, after);
      }
    }
  }
  return windows;
}();

// Writes the window of segment `segment` of one line from the ends recorded
// on it: a fixed kWindow cells, whatever the ends, so no branch on them.
template <bool kVertical>
void WriteWindow(DungeonGrid& grid, int line, int segment, const GuideLineEnds& ends) {
  const int first = kSectorSpan * segment + 1;
  const auto endIn = [first](std::uint32_t bits) {
    constexpr std::uint32_t kWindowBits = (std::uint32_t{1} << kWindow) - 1;
    return static_cast<std::size_t>(std::countr_zero(((bits >> first) & kWindowBits) | (kWindowBits + 1)));
  };
  const WindowCodes& codes = kWindows[kVertical ? 1 : 0][endIn(ends.fromBefore)][endIn(ends.fromAfter)];
  std::int32_t* const cell = kVertical ? &grid[first][line] : &grid[line][first];
  constexpr std::ptrdiff_t kStep = kVertical ? kDungeonSide : 1;
  for (int i = 0; i < kWindow; ++i) cell[i * kStep] = codes[static_cast<std::size_t>(i)];
}

}  // namespace

void fast::DrawTrimAndShapeGuideLines(SectorGeneration& g) {
  // Crossings and every cell outside the windows end up erased, and the grid
  // was cleared: only the windows are written.
  for (std::size_t k = 0; k < sector_rules::kGuideLines.size(); ++k) {
    for (int segment = 0; segment < sector_rules::kSectorsPerSide; ++segment) {
      WriteWindow<true>(g.grid, sector_rules::kGuideLines[k], segment, g.verticalEnds[k]);
      WriteWindow<false>(g.grid, sector_rules::kGuideLines[k], segment, g.horizontalEnds[k]);
    }
  }
}

}  // namespace varnak
