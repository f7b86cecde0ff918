#include "hall_generation.h"

namespace varnak {

namespace {

// Walls and corners around floor, rows 0..bottom, columns 0..right.
void DrawHall(HallGrid& grid, int bottom, int right) {
  for (int r = 0; r <= bottom; ++r) {
    const bool top = r == 0;
    const bool base = r == bottom;
    grid[r][0] = top ? TILE_CORNER_NW : base ? TILE_CORNER_SW : HALL_WALL_W;
    for (int c = 1; c < right; ++c) grid[r][c] = top ? TILE_WALL_N : base ? TILE_WALL_S : TILE_FLOOR;
    grid[r][right] = top ? TILE_CORNER_NE : base ? TILE_CORNER_SE : HALL_WALL_E;
  }
}

}  // namespace

void DrawSquareHall(HallGeneration& g) {
  if (g.hallSize % 2 == 0) --g.hallSize;
  DrawHall(g.grid, g.hallSize - 1, g.hallSize - 1);
}

void DrawNarrowHall(HallGeneration& g) {
  if (g.hallSize % 2 != 0) --g.hallSize;
  DrawHall(g.grid, g.hallSize - 1, g.hallSize - 4);
}

}  // namespace varnak
