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

// Reshaping turns an open code into another open code, so every cell's
// neighbours keep their class whatever was visited before, and a cell may
// be visited twice.
void ShapeJunction(DungeonGrid& grid, int r, int c) {
  std::int32_t& cell = grid[r][c];
  if (cell != TILE_CORRIDOR_V && cell != TILE_CORRIDOR_H) return;
  const bool up = OpensJunction(grid, r - 1, c);
  const bool down = OpensJunction(grid, r + 1, c);
  const bool left = OpensJunction(grid, r, c - 1);
  const bool right = OpensJunction(grid, r, c + 1);
  // The first rule that fits wins; a four-way cell takes the first rule
  // and is then widened to a crossing.
  if (up && down && left) {
    cell = right ? TILE_CROSS : TILE_TEE_NO_E;
  } else if (up && down && right) {
    cell = TILE_TEE_NO_W;
  } else if (up && left && right) {
    cell = TILE_TEE_NO_S;
  } else if (down && left && right) {
    cell = TILE_TEE_NO_N;
  }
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

void ShapeLineJunctions(AreaGeneration& g) {
  for (const GridLine& line : g.lines) {
    for (int i = line.first; i <= line.last; ++i) {
      if (line.vertical) {
        ShapeJunction(g.grid, i, line.at);
      } else {
        ShapeJunction(g.grid, line.at, i);
      }
    }
  }
}

}  // namespace varnak
