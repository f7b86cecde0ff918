#include <array>
#include <bit>

#include "area_generation.h"

namespace varnak {

namespace {

constexpr int kLast = kDungeonSide - 1;

// Walks a line from the map edge inwards along cell(0), cell(1), ...: every
// line cell whose successor is still a line cell is erased, and the last one
// before the first run end becomes the stub. The walk stops inside the line
// because both sides of every line run a corridor to it; the bound only
// guards a line with no run end at all.
template <class Cell>
void TrimFromEdge(Cell cell, std::int32_t line, std::int32_t stub) {
  if (cell(0) != line) return;
  int i = 0;
  while (i < kLast && cell(i + 1) == line) {
    cell(i) = TILE_EMPTY;
    ++i;
  }
  cell(i) = stub;
}

// A junction counts a neighbour as open from the vertical corridor up:
// corridors, doorways, stubs and junctions; doors, rooms and empty ground are
// closed. Beyond the border counts as empty ground.
constexpr std::int32_t kLowestJunctionOpening = TILE_CORRIDOR_V;

bool OpensJunction(const DungeonGrid& grid, int r, int c) {
  if (r < 0 || r > kLast || c < 0 || c > kLast) return false;
  return grid[r][c] >= kLowestJunctionOpening;
}

// The code a corridor cell takes for its open neighbours, or 0 when it keeps
// its own: the first rule that fits wins, and a four-way cell takes the first
// rule and is then widened to a crossing.
constexpr std::int32_t JunctionRule(bool up, bool down, bool left, bool right) {
  if (up && down && left) return right ? TILE_CROSS : TILE_TEE_NO_E;
  if (up && down && right) return TILE_TEE_NO_W;
  if (up && left && right) return TILE_TEE_NO_S;
  if (down && left && right) return TILE_TEE_NO_N;
  return 0;
}

// JunctionRule for every set of open neighbours: up 1, down 2, left 4, right 8.
constexpr auto kJunctions = [] {
  std::array<std::int32_t, 16> codes{};
  for (unsigned k = 0; k < 16; ++k) codes[k] = JunctionRule(k & 1u, k & 2u, k & 4u, k & 8u);
  return codes;
}();

// Reshaping turns an open code into another open code, so every cell's
// neighbours keep their class whatever was visited before, and a cell may
// be visited twice.
inline void ShapeJunction(DungeonGrid& grid, int r, int c) {
  std::int32_t& cell = grid[r][c];
  if (cell != TILE_CORRIDOR_V && cell != TILE_CORRIDOR_H) return;
  const unsigned open = (OpensJunction(grid, r - 1, c) ? 1u : 0u) | (OpensJunction(grid, r + 1, c) ? 2u : 0u) |
                        (OpensJunction(grid, r, c - 1) ? 4u : 0u) | (OpensJunction(grid, r, c + 1) ? 8u : 0u);
  if (const std::int32_t code = kJunctions[open]; code != 0) cell = code;
}

// ShapeJunction for the cell at index `at` (r * kDungeonSide + c) off the
// border, where its neighbours need no check: run ends and the cells just
// beyond a division line's ends never lie on the border (debug builds check).
inline void ShapeInteriorJunction(std::int32_t* cells, std::size_t at) {
  if constexpr (VARNAK_CHECK_GRID_BOUNDS) {
    const int r = static_cast<int>(at) / kDungeonSide, c = static_cast<int>(at) % kDungeonSide;
    if (r < 1 || r >= kLast || c < 1 || c >= kLast)
      GridIndexOutOfBounds("junction cell", static_cast<int>(at), kDungeonSide * kDungeonSide);
  }
  std::int32_t& cell = cells[at];
  const unsigned open = (cells[at - kDungeonSide] >= kLowestJunctionOpening ? 1u : 0u) |
                        (cells[at + kDungeonSide] >= kLowestJunctionOpening ? 2u : 0u) |
                        (cells[at - 1] >= kLowestJunctionOpening ? 4u : 0u) |
                        (cells[at + 1] >= kLowestJunctionOpening ? 8u : 0u);
  // Without a branch: whether a cell changes is as good as random.
  const std::int32_t code = kJunctions[open];
  const bool straight = static_cast<std::uint32_t>(cell - TILE_CORRIDOR_V) <= 1u;
  cell = straight && code != 0 ? code : cell;
}

// Bits first..last (none when last < first) of a line mask.
constexpr std::uint32_t Span(int first, int last) {
  return last < first ? 0u : (std::uint32_t{2} << last) - (std::uint32_t{1} << first);
}

// Trims one division line and turns what is left into corridor, as
// TrimLineStubs and LinesToCorridors do, from its run ends alone. A walk
// from a map edge erases up to the cell before the nearest run end and
// leaves the stub there; without any run end it would run to the line's far
// end. The cells between the stubs become corridor but the run ends, which
// keep their code across the line.
template <std::ptrdiff_t kStep>
void WriteDivisionLine(std::int32_t* cells, const GridLine& line, std::uint32_t ends) {
  constexpr bool kVertical = kStep != 1;
  int firstStub = -1, lastStub = -1;
  if (line.first == 0 && (ends & 1u) == 0) {
    firstStub = (ends != 0 ? std::countr_zero(ends) : line.last + 1) - 1;
  }
  if (line.last == kLast && (ends >> kLast) == 0 && firstStub != kLast) {
    lastStub = (ends != 0 ? 31 - std::countl_zero(ends) : line.first - 1) + 1;
  }
  const int alive = firstStub >= 0 ? firstStub + 1 : line.first;
  const int aliveLast = lastStub >= 0 ? lastStub - 1 : line.last;
  if constexpr (kVertical) {
    // One pass over the line, not one per stretch: each stretch ends at a
    // place the branch predictor cannot guess. It goes in blocks of four
    // cells, the last one ending on the line's last cell (a line is at least
    // six cells long), so that the line's length seldom decides a branch
    // either. Stubs and run ends follow.
    const auto block = [&](int from) {
      for (int i = from; i < from + 4; ++i)
        cells[i * kStep] = i >= alive && i <= aliveLast ? TILE_CORRIDOR_V : TILE_EMPTY;
    };
    for (int i = line.first; i < line.last - 3; i += 4) block(i);
    block(line.last - 3);
  } else {
    // A row is rewritten whole in one pass that vectorises, instead of
    // fills of lengths the branch predictor cannot guess.
    const int erasedFirst = firstStub >= 0 ? firstStub - 1 : -1;
    const int erasedLast = lastStub >= 0 ? lastStub + 1 : kDungeonSide;
    for (int i = 0; i < kDungeonSide; ++i) {
      const std::int32_t code = i <= erasedFirst || i >= erasedLast ? TILE_EMPTY : cells[i];
      cells[i] = i >= alive && i <= aliveLast ? TILE_CORRIDOR_H : code;
    }
  }
  for (std::uint32_t bits = ends; bits != 0; bits &= bits - 1) {
    cells[std::countr_zero(bits) * kStep] = kVertical ? TILE_CORRIDOR_H : TILE_CORRIDOR_V;
  }
  if (firstStub >= 0) cells[firstStub * kStep] = kVertical ? TILE_STUB_N : TILE_STUB_W;
  if (lastStub >= 0) cells[lastStub * kStep] = kVertical ? TILE_STUB_S : TILE_STUB_E;
}

// The run ends on one division line, a bit per cell along it.
std::uint32_t RunEndsOn(const AreaGeneration& g, const GridLine& line) {
  const auto at = static_cast<std::size_t>(line.at);
  return (line.vertical ? g.verticalRunEnds : g.horizontalRunEnds)[at] & Span(line.first, line.last);
}

}  // namespace

void TrimLineStubs(AreaGeneration& g) {
  auto& grid = g.grid;
  for (int c = 0; c < kDungeonSide; ++c) {
    TrimFromEdge([&](int i) -> std::int32_t& { return grid[i][c]; }, TILE_GUIDE_V, TILE_STUB_N);
    TrimFromEdge([&](int i) -> std::int32_t& { return grid[kLast - i][c]; }, TILE_GUIDE_V, TILE_STUB_S);
  }
  for (int r = 0; r < kDungeonSide; ++r) {
    TrimFromEdge([&](int i) -> std::int32_t& { return grid[r][i]; }, TILE_GUIDE_H, TILE_STUB_W);
    TrimFromEdge([&](int i) -> std::int32_t& { return grid[r][kLast - i]; }, TILE_GUIDE_H, TILE_STUB_E);
  }
}

void LinesToCorridors(AreaGeneration& g) {
  for (int r = 0; r < kDungeonSide; ++r) GuideLinesToCorridors(g.grid, {false, r});
}

void ShapeJunctions(AreaGeneration& g) {
  for (int r = 0; r < kDungeonSide; ++r) {
    for (int c = 0; c < kDungeonSide; ++c) ShapeJunction(g.grid, r, c);
  }
}

void ShapeDivisionLines(AreaGeneration& g) {
  // Every line is written before any junction is shaped: a junction reads
  // the lines around it. The cells to shape go into one list, so that one
  // loop of unforeseeable length visits them all.
  std::array<std::uint16_t, 2 * 16> lineEnds;  // the cells of the lines each line abuts
  std::size_t lineEndCount = 0;
  for (const GridLine& line : g.lines) {
    const int step = line.vertical ? kDungeonSide : 1;
    const int start = line.vertical ? line.at : line.at * kDungeonSide;
    if (line.vertical) {
      WriteDivisionLine<kDungeonSide>(&g.grid[0][line.at], line, RunEndsOn(g, line));
    } else {
      WriteDivisionLine<1>(&g.grid[line.at][0], line, RunEndsOn(g, line));
    }
    lineEnds[lineEndCount] = static_cast<std::uint16_t>(start + (line.first - 1) * step);
    lineEndCount += line.first > 0 ? 1u : 0u;
    lineEnds[lineEndCount] = static_cast<std::uint16_t>(start + (line.last + 1) * step);
    lineEndCount += line.last < kLast ? 1u : 0u;
  }
  std::int32_t* const cells = g.grid.cells.data();
  for (std::size_t k = 0; k < g.runEndCount; ++k) ShapeInteriorJunction(cells, g.runEndCells[k]);
  for (std::size_t k = 0; k < lineEndCount; ++k) ShapeInteriorJunction(cells, lineEnds[k]);
}

}  // namespace varnak
