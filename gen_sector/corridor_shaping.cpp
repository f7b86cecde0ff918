#include "sector_generation.h"

namespace varnak {

namespace {

constexpr int kSegment = 8;
constexpr int kSegmentStarts[3] = {0, 8, 16};

bool IsGuide(std::int32_t code) { return code == TILE_GUIDE_V || code == TILE_GUIDE_H; }

// Erases the cells of one guide line that lie outside its corridor ends.
// `cell(i)` is the i-th cell along the line; `end` is the code of a corridor
// that ends on it; `erasable` says which codes the scans remove.
template <class Cell, class Erasable>
void TrimLine(Cell cell, std::int32_t end, Erasable erasable) {
  for (int s : kSegmentStarts) {
    for (int i = s; i < s + kSegment; ++i) {
      std::int32_t& code = cell(i);
      if (erasable(code)) {
        code = TILE_EMPTY;
      } else if (code == end) {
        break;
      }
    }
    // The backward scan is not bounded by its segment and never visits index 0.
    for (int i = s + kSegment - 1; i >= 1; --i) {
      std::int32_t& code = cell(i);
      if (erasable(code)) {
        code = TILE_EMPTY;
      } else if (code == end) {
        break;
      }
    }
  }
}

bool IsOpen(std::int32_t code) { return code >= TILE_DOOR_W; }

}  // namespace

void TrimGuideLines(SectorGeneration& g) {
  for (int col : kGuideLines) {
    TrimLine([&](int r) -> std::int32_t& { return g.grid[r][col]; }, TILE_CORRIDOR_H, IsGuide);
  }
  for (int row : kGuideLines) {
    TrimLine([&](int c) -> std::int32_t& { return g.grid[row][c]; }, TILE_CORRIDOR_V,
             [](std::int32_t code) { return code == TILE_GUIDE_H; });
  }
  for (auto& cell : g.grid.cells) {
    if (cell == TILE_GUIDE_H) cell = TILE_CORRIDOR_H;
    else if (cell == TILE_GUIDE_V) cell = TILE_CORRIDOR_V;
  }
}

void ShapeBends(SectorGeneration& g) {
  // No corridor cell lies on the border, so the neighbours exist; a cell
  // rewritten to a bend is open before and after, so the order is harmless.
  for (int r = 1; r < kDungeonSide - 1; ++r) {
    for (int c = 1; c < kDungeonSide - 1; ++c) {
      std::int32_t& cell = g.grid[r][c];
      if (cell != TILE_CORRIDOR_H && cell != TILE_CORRIDOR_V) continue;
      const bool north = IsOpen(g.grid[r - 1][c]);
      const bool east = IsOpen(g.grid[r][c + 1]);
      const bool south = IsOpen(g.grid[r + 1][c]);
      const bool west = IsOpen(g.grid[r][c - 1]);
      if (north && east) cell = TILE_BEND_NE;
      else if (north && west) cell = TILE_BEND_NW;
      else if (south && west) cell = TILE_BEND_SW;
      else if (south && east) cell = TILE_BEND_SE;
    }
  }
}

}  // namespace varnak
