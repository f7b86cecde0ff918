#include <array>
#include <bit>
#include <cstdint>

#include "floor/guide_lines.h"
#include "sector_generation.h"

namespace varnak {

namespace {

constexpr int kSegment = 8;
constexpr int kSegmentStarts[3] = {0, 8, 16};

// A bend counts a neighbour as open from the west door up: corridors,
// doorways and everything above them, and, of the four doors, only the west
// one, whose code sits just below the corridors.
constexpr std::int32_t kLowestBendOpening = TILE_DOOR_W;

bool OpensBend(std::int32_t code) { return code >= kLowestBendOpening; }

// The bend a corridor cell takes for its open neighbours, or 0 when it stays
// straight: the first of north-east, north-west, south-west and south-east
// whose two sides are open.
constexpr std::int32_t BendRule(bool north, bool east, bool south, bool west) {
  if (north && east) return TILE_BEND_NE;
  if (north && west) return TILE_BEND_NW;
  if (south && west) return TILE_BEND_SW;
  if (south && east) return TILE_BEND_SE;
  return 0;
}

// BendRule for every set of open neighbours: north 1, east 2, south 4, west 8.
constexpr auto kBends = [] {
  std::array<std::int32_t, 16> codes{};
  for (unsigned k = 0; k < 16; ++k) codes[k] = BendRule(k & 1u, k & 2u, k & 4u, k & 8u);
  return codes;
}();

// Bits first..last (none when last < first) of a line mask.
constexpr std::uint32_t Span(int first, int last) {
  return last < first ? 0u : (std::uint32_t{2} << last) - (std::uint32_t{1} << first);
}

// The first cell of a guide line and the step from one of its cells to the next.
struct LineCells {
  std::int32_t* first;
  std::ptrdiff_t step;
  std::int32_t& operator[](int i) const { return first[i * step]; }
};

LineCells CellsOf(DungeonGrid& grid, const GridLine& line) {
  return line.vertical ? LineCells{&grid[0][line.at], kDungeonSide} : LineCells{&grid[line.at][0], 1};
}

// The cells one line's scans erase. Per segment, a forward scan erases from
// the segment's first cell up to its first corridor end; a backward scan,
// not bounded by the segment, erases from the segment's last cell down to the
// nearest corridor end and never reaches index 0. Cells that are neither
// erasable nor an end are passed over. Erasing creates no end, so the scans
// of one line do not change each other's stops.
std::uint32_t TrimmedCells(std::uint32_t erasable, std::uint32_t ends) {
  std::uint32_t erased = 0;
  for (int s : kSegmentStarts) {
    const int last = s + kSegment - 1;
    const std::uint32_t segmentEnds = ends & Span(s, last);
    const int forwardStop = segmentEnds != 0 ? std::countr_zero(segmentEnds) : last + 1;
    erased |= Span(s, forwardStop - 1);
    const std::uint32_t endsBelow = ends & Span(1, last);
    const int backwardStop = endsBelow != 0 ? 31 - std::countl_zero(endsBelow) : 0;
    erased |= Span(backwardStop + 1, last);
  }
  return erased & erasable;
}

// Erases the cells of one guide line that lie outside its corridor ends:
// `end` is the code of a corridor that ends on it, `erasable` says which codes
// the scans remove.
template <class Erasable>
void TrimLine(DungeonGrid& grid, const GridLine& line, std::int32_t end, Erasable erasable) {
  const LineCells cells = CellsOf(grid, line);
  std::uint32_t erasableBits = 0, endBits = 0;
  for (int i = 0; i < kDungeonSide; ++i) {
    erasableBits |= static_cast<std::uint32_t>(erasable(cells[i])) << i;
    endBits |= static_cast<std::uint32_t>(cells[i] == end) << i;
  }
  for (std::uint32_t bits = TrimmedCells(erasableBits, endBits); bits != 0; bits &= bits - 1) {
    cells[std::countr_zero(bits)] = TILE_EMPTY;
  }
}

bool IsGuide(std::int32_t code) { return code == TILE_GUIDE_V || code == TILE_GUIDE_H; }

}  // namespace

void TrimGuideLines(SectorGeneration& g) {
  for (int col : kGuideLines) TrimLine(g.grid, {true, col}, TILE_CORRIDOR_H, IsGuide);
  for (int row : kGuideLines) {
    TrimLine(g.grid, {false, row}, TILE_CORRIDOR_V, [](std::int32_t code) { return code == TILE_GUIDE_H; });
  }
  for (int line : kGuideLines) {
    GuideLinesToCorridors(g.grid, {true, line});
    GuideLinesToCorridors(g.grid, {false, line});
  }
}

void ShapeBends(SectorGeneration& g) {
  // No corridor cell lies on the border, so the neighbours exist. A cell
  // rewritten to a bend is open before and after, so neither the order of
  // the visits nor a second visit of a crossing changes anything.
  auto shape = [&g](int r, int c) {
    std::int32_t& cell = g.grid[r][c];
    if (static_cast<std::uint32_t>(cell - TILE_CORRIDOR_V) > 1u) return;  // not a corridor
    const unsigned open = (OpensBend(g.grid[r - 1][c]) ? 1u : 0u) | (OpensBend(g.grid[r][c + 1]) ? 2u : 0u) |
                          (OpensBend(g.grid[r + 1][c]) ? 4u : 0u) | (OpensBend(g.grid[r][c - 1]) ? 8u : 0u);
    if (const std::int32_t code = kBends[open]; code != 0) cell = code;
  };
  for (int line : kGuideLines) {
    for (int i = 1; i < kDungeonSide - 1; ++i) {
      shape(i, line);
      shape(line, i);
    }
  }
}

namespace {

// Between two neighbouring sectors, the corridor ends on a guide line lie on
// inner rows (or columns) of rooms: the four cells from 9 * s + 1 on, for the
// sectors s and s + 1 across the line. No other cell of the line stays open.
constexpr int kWindow = 4;
constexpr int kNoEnd = kWindow;

using WindowCodes = std::array<std::int32_t, kWindow>;

// The final codes of one window of a line for its corridor ends: `before`
// is the cell (0..3, or kNoEnd) of the corridor arriving from the west or
// north, `after` of the one from the east or south. The cells from one end
// to the other stay; the rest are erased. As the trimming and the bends
// would leave them: a cell beside the line is open exactly at an end.
constexpr WindowCodes WindowOf(bool vertical, int before, int after) {
  const std::int32_t along = vertical ? TILE_CORRIDOR_V : TILE_CORRIDOR_H;
  const std::int32_t across = vertical ? TILE_CORRIDOR_H : TILE_CORRIDOR_V;
  const int lo = before < after ? before : after;
  const int hi = before == kNoEnd ? after : after == kNoEnd ? before : before > after ? before : after;
  WindowCodes codes{};
  for (int i = lo; i <= hi && i < kWindow; ++i) {
    const bool previous = i > lo, next = i < hi, fromBefore = i == before, fromAfter = i == after;
    const std::int32_t bend = vertical ? BendRule(previous, fromAfter, next, fromBefore)
                                       : BendRule(fromBefore, next, fromAfter, previous);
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
// on it: a fixed four cells, whatever the ends, so no branch on them.
template <bool kVertical>
void WriteWindow(DungeonGrid& grid, int line, int segment, const GuideLineEnds& ends) {
  const int first = kSectorSpan * segment + 1;
  const auto endIn = [first](std::uint32_t bits) {
    return static_cast<std::size_t>(std::countr_zero(((bits >> first) & 0xFu) | 0x10u));  // 0..3, or kNoEnd
  };
  const WindowCodes& codes = kWindows[kVertical ? 1 : 0][endIn(ends.fromBefore)][endIn(ends.fromAfter)];
  const LineCells cells = CellsOf(grid, {kVertical, line});
  for (int i = 0; i < kWindow; ++i) cells[first + i] = codes[static_cast<std::size_t>(i)];
}

}  // namespace

void ShapeGuideLines(SectorGeneration& g) {
  // Crossings and every cell outside the windows end up erased, and the grid
  // was cleared: only the windows are written.
  for (std::size_t k = 0; k < 2; ++k) {
    for (int segment = 0; segment < 3; ++segment) {
      WriteWindow<true>(g.grid, kGuideLines[k], segment, g.verticalEnds[k]);
      WriteWindow<false>(g.grid, kGuideLines[k], segment, g.horizontalEnds[k]);
    }
  }
}

}  // namespace varnak
