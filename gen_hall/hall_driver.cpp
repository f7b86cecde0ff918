/*
 * Takes one hall from seed to finished grid, drawing the outline before the furnishing, which
 * looks for floor cells to fill.
 */
#include "hall_driver.h"

namespace varnak {

void ResetHallGeneration(HallGeneration& g) { g.grid.Clear(); }

void GenerateHallFloor(HallGeneration& g, std::uint32_t seed, std::int32_t floorType) {
  g.random.Seed(seed);
  g.grid.Clear();
  // Furnishing only raises this flag, so it is lowered here.
  g.stationOnHiraO = false;
  const DrawnHall drawn = DrawHallSizeAndOutline(g.random);
  g.hallSize = drawn.size;
  if (drawn.outline == kSquareOutline) {
    DrawSquareHall(g);
  } else {
    DrawNarrowHall(g);
  }
  fast::FurnishHall(g, floorType, drawn.outline);
}

}  // namespace varnak
