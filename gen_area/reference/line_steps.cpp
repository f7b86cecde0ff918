#include "gen_area/area_rules.h"
#include "gen_area/reference/area_reference.h"

namespace varnak::reference {

namespace {

constexpr int kLast = area_rules::kMapSide - 1;

// Walks a line inwards from the map edge along cell(0), cell(1), ...: every
// line cell whose next cell is still a line cell is erased, and the last one
// becomes the stub. Both sides of a line run a corridor to it, so the walk
// stops inside the line.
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

// A neighbour beyond the border counts as empty ground, which is closed.
bool IsOpen(const DungeonGrid& grid, int r, int c) {
  if (r < 0 || r > kLast || c < 0 || c > kLast) return false;
  return grid[r][c] >= area_rules::kLowestOpenCode;
}

}  // namespace

void TrimLineStubs(AreaGeneration& g) {
  auto& grid = g.grid;
  for (int c = 0; c <= kLast; ++c) {
    TrimFromEdge([&](int i) -> std::int32_t& { return grid[i][c]; }, TILE_GUIDE_V, area_rules::kStubFromTop);
    TrimFromEdge([&](int i) -> std::int32_t& { return grid[kLast - i][c]; }, TILE_GUIDE_V, area_rules::kStubFromBottom);
  }
  for (int r = 0; r <= kLast; ++r) {
    TrimFromEdge([&](int i) -> std::int32_t& { return grid[r][i]; }, TILE_GUIDE_H, area_rules::kStubFromLeft);
    TrimFromEdge([&](int i) -> std::int32_t& { return grid[r][kLast - i]; }, TILE_GUIDE_H, area_rules::kStubFromRight);
  }
}

void LinesToCorridors(AreaGeneration& g) {
  for (std::int32_t& cell : g.grid.cells) {
    if (cell == TILE_GUIDE_V) cell = area_rules::kVerticalLineCorridor;
    if (cell == TILE_GUIDE_H) cell = area_rules::kHorizontalLineCorridor;
  }
}

void ShapeJunctions(AreaGeneration& g) {
  auto& grid = g.grid;
  for (int r = 0; r <= kLast; ++r) {
    for (int c = 0; c <= kLast; ++c) {
      std::int32_t& cell = grid[r][c];
      if (cell < area_rules::kStraightCorridors.lo || cell > area_rules::kStraightCorridors.hi) continue;
      const unsigned open = (IsOpen(grid, r - 1, c) ? area_rules::kUp : 0u) |
                            (IsOpen(grid, r + 1, c) ? area_rules::kDown : 0u) |
                            (IsOpen(grid, r, c - 1) ? area_rules::kLeft : 0u) |
                            (IsOpen(grid, r, c + 1) ? area_rules::kRight : 0u);
      for (const area_rules::JunctionRule& rule : area_rules::kJunctionRules) {
        if ((open & rule.open) != rule.open) continue;
        cell = rule.code;
        break;
      }
      const area_rules::JunctionWidening& widen = area_rules::kCrossing;
      if (cell == widen.from && (open & widen.alsoOpen) != 0) cell = widen.code;
    }
  }
}

}  // namespace varnak::reference
