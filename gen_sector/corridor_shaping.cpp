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

constexpr std::uint32_t kWholeLine = (std::uint32_t{1} << kDungeonSide) - 1;
constexpr std::uint32_t kShapedCells = kWholeLine & ~1u & ~(std::uint32_t{1} << (kDungeonSide - 1));

// Bit `bit` of each mask, gathered into bit `at` of the result for each line
// position `at` of kGuideLines: which crossings of one line are set in the
// masks of the lines across it.
std::uint32_t CrossingBits(const std::uint32_t (&masks)[2], int bit) {
  std::uint32_t bits = 0;
  for (std::size_t k = 0; k < 2; ++k) bits |= ((masks[k] >> bit) & 1u) << kGuideLines[k];
  return bits;
}

// One guide line's cells, known as masks along it: `alive` survived the
// trimming, `acrossCode` holds the corridor code of the other direction,
// `before`/`after` have an open neighbour across on the west/north and
// east/south side. The line's other cells are empty already: writes the
// straight corridors and bends.
void WriteGuideLine(LineCells cells, bool vertical, std::uint32_t alive, std::uint32_t acrossCode,
                    std::uint32_t before, std::uint32_t after) {
  const std::int32_t along = vertical ? TILE_CORRIDOR_V : TILE_CORRIDOR_H;
  const std::int32_t across = vertical ? TILE_CORRIDOR_H : TILE_CORRIDOR_V;
  for (std::uint32_t bits = alive; bits != 0; bits &= bits - 1) {
    const int i = std::countr_zero(bits);
    cells[i] = ((acrossCode >> i) & 1u) != 0 ? across : along;
  }
  // Neighbours along the line: the previous cell is north or west, the next
  // one south or east.
  const std::uint32_t previous = alive << 1, next = alive >> 1;
  const std::uint32_t north = vertical ? previous : before, south = vertical ? next : after;
  const std::uint32_t west = vertical ? before : previous, east = vertical ? after : next;
  const std::uint32_t shaped = alive & kShapedCells;
  // In the order BendRule tries them; a cell takes the first that fits.
  const std::uint32_t ne = shaped & north & east;
  const std::uint32_t nw = shaped & north & west & ~ne;
  const std::uint32_t sw = shaped & south & west & ~ne & ~nw;
  const std::uint32_t se = shaped & south & east & ~ne & ~nw & ~sw;
  for (auto [bends, code] : {std::pair{ne, TILE_BEND_NE}, std::pair{nw, TILE_BEND_NW},
                             std::pair{sw, TILE_BEND_SW}, std::pair{se, TILE_BEND_SE}}) {
    for (std::uint32_t bits = bends; bits != 0; bits &= bits - 1) cells[std::countr_zero(bits)] = code;
  }
}

}  // namespace

void ShapeGuideLines(SectorGeneration& g) {
  // Vertical lines are trimmed first: every cell is a guide cell but the
  // corridor ends. A crossing they erase is no longer a guide cell when the
  // horizontal lines are trimmed.
  std::uint32_t verticalErased[2], verticalAlive[2], horizontalAlive[2];
  for (std::size_t k = 0; k < 2; ++k) {
    const std::uint32_t ends = g.verticalEnds[k].All();
    verticalErased[k] = TrimmedCells(kWholeLine & ~ends, ends);
  }
  for (std::size_t k = 0; k < 2; ++k) {
    const std::uint32_t ends = g.horizontalEnds[k].All();
    const std::uint32_t crossingsGone = CrossingBits(verticalErased, kGuideLines[k]);
    horizontalAlive[k] = kWholeLine & ~crossingsGone & ~TrimmedCells(kWholeLine & ~ends & ~crossingsGone, ends);
  }
  // A crossing lives when neither line's trimming erased it.
  constexpr std::uint32_t kCrossings = (std::uint32_t{1} << kGuideLines[0]) | (std::uint32_t{1} << kGuideLines[1]);
  for (std::size_t k = 0; k < 2; ++k) {
    verticalAlive[k] = (kWholeLine & ~verticalErased[k] & ~kCrossings) | CrossingBits(horizontalAlive, kGuideLines[k]);
  }
  for (std::size_t k = 0; k < 2; ++k) {
    const int at = kGuideLines[k];
    const GuideLineEnds& ends = g.verticalEnds[k];
    WriteGuideLine(CellsOf(g.grid, {true, at}), true, verticalAlive[k], ends.All() | kCrossings,
                   ends.fromBefore | CrossingBits(horizontalAlive, at - 1),
                   ends.fromAfter | CrossingBits(horizontalAlive, at + 1));
  }
  for (std::size_t k = 0; k < 2; ++k) {
    const int at = kGuideLines[k];
    const GuideLineEnds& ends = g.horizontalEnds[k];
    WriteGuideLine(CellsOf(g.grid, {false, at}), false, horizontalAlive[k], ends.All(),
                   ends.fromBefore | CrossingBits(verticalAlive, at - 1),
                   ends.fromAfter | CrossingBits(verticalAlive, at + 1));
  }
}

}  // namespace varnak
