#include <array>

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

}  // namespace

void TrimLineStubs(AreaGeneration& g) {
  auto& grid = g.grid;
  for (int c = 0; c < kDungeonSide; ++c) {
    TrimFromEdge([&](int i) -> std::int32_t& { return grid[i][c]; }, TILE_GUIDE_V, TILE_STUB_N);
    TrimFromEdge([&](int i) -> std::int32_t& { return grid[kLast - i][c]; }, TILE_GUIDE_V,
                 TILE_STUB_S);
  }
  for (int r = 0; r < kDungeonSide; ++r) {
    TrimFromEdge([&](int i) -> std::int32_t& { return grid[r][i]; }, TILE_GUIDE_H, TILE_STUB_W);
    TrimFromEdge([&](int i) -> std::int32_t& { return grid[r][kLast - i]; }, TILE_GUIDE_H,
                 TILE_STUB_E);
  }
}

void TrimDivisionLineStubs(AreaGeneration& g) {
  auto& grid = g.grid;
  // Only a division line reaching the map edge can have a stub trimmed there.
  for (const GridLine& line : g.lines) {
    const int at = line.at;
    if (line.vertical) {
      if (line.first == 0) {
        TrimFromEdge([&](int i) -> std::int32_t& { return grid[i][at]; }, TILE_GUIDE_V, TILE_STUB_N);
      }
      if (line.last == kLast) {
        TrimFromEdge([&](int i) -> std::int32_t& { return grid[kLast - i][at]; }, TILE_GUIDE_V,
                     TILE_STUB_S);
      }
    } else {
      if (line.first == 0) {
        TrimFromEdge([&](int i) -> std::int32_t& { return grid[at][i]; }, TILE_GUIDE_H, TILE_STUB_W);
      }
      if (line.last == kLast) {
        TrimFromEdge([&](int i) -> std::int32_t& { return grid[at][kLast - i]; }, TILE_GUIDE_H,
                     TILE_STUB_E);
      }
    }
  }
}

void LinesToCorridors(AreaGeneration& g) {
  for (int r = 0; r < kDungeonSide; ++r) GuideLinesToCorridors(g.grid, {false, r});
}

void DivisionLinesToCorridors(AreaGeneration& g) {
  for (const GridLine& line : g.lines) GuideLinesToCorridors(g.grid, line);
}

void ShapeJunctions(AreaGeneration& g) {
  for (int r = 0; r < kDungeonSide; ++r) {
    for (int c = 0; c < kDungeonSide; ++c) ShapeJunction(g.grid, r, c);
  }
}

void ShapeDivisionLineJunctions(AreaGeneration& g) {
  // A corridor cell of a division line has the line on two sides; a third
  // open side comes only from a room's corridor run that ends on it (the
  // cell then holds the run's code, across the line) or from another line
  // that abuts it (the cell just beyond that line's ends). Division lines
  // never cross, so those are the only cells to shape.
  for (const GridLine& line : g.lines) {
    const std::int32_t across = line.vertical ? TILE_CORRIDOR_H : TILE_CORRIDOR_V;
    for (int i = line.first; i <= line.last; ++i) {
      const int r = line.vertical ? i : line.at;
      const int c = line.vertical ? line.at : i;
      if (g.grid[r][c] == across) ShapeJunction(g.grid, r, c);
    }
    if (line.first > 0) {
      ShapeJunction(g.grid, line.vertical ? line.first - 1 : line.at, line.vertical ? line.at : line.first - 1);
    }
    if (line.last < kLast) {
      ShapeJunction(g.grid, line.vertical ? line.last + 1 : line.at, line.vertical ? line.at : line.last + 1);
    }
  }
}

}  // namespace varnak
