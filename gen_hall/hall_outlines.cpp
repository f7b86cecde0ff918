/*
 * Draws a hall's size and outline from the random source, and writes the walls, corners and floor
 * of the chosen outline into the grid.
 */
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

// Stores the lowered size back, as the furnishing counts its rows from it. Size 15 drawn narrow
// becomes 14 rows by 11 columns; size 12 drawn square becomes 11 by 11.
void DrawOutline(HallGeneration& g, int outline) {
  const HallShape shape = ShapeOf({g.hallSize, outline});
  g.hallSize = shape.rows;
  DrawHall(g.grid, shape.rows - 1, shape.columns - 1);
}

}  // namespace

DrawnHall DrawHallSizeAndOutline(RandomSource& random) {
  DrawnHall drawn;
  // The size must be drawn before the outline: swapping the two would change the halls that seeds
  // give.
  drawn.size = hall_rules::kLargestSide - RandRange(random, hall_rules::kSideLowering.lo, hall_rules::kSideLowering.hi);
  drawn.outline = RandRange(random, hall_rules::kOutlineDraw.lo, hall_rules::kOutlineDraw.hi);
  return drawn;
}

HallShape DrawnHallShape(std::uint32_t seed) {
  RandomSource random;
  random.Seed(seed);
  return ShapeOf(DrawHallSizeAndOutline(random));
}

void DrawSquareHall(HallGeneration& g) { DrawOutline(g, kSquareOutline); }

void DrawNarrowHall(HallGeneration& g) { DrawOutline(g, kNarrowOutline); }

}  // namespace varnak
