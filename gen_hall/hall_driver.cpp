#include "hall_driver.h"

namespace varnak {

void ResetHallGeneration(HallGeneration& g) { g.grid.Clear(); }

void GenerateHallFloor(HallGeneration& g, std::uint32_t seed, std::int32_t floorType) {
  g.random.Seed(seed);
  g.grid.Clear();
  g.stationOnHiraO = false;
  g.hallSize = 15 - RandRange(g.random, 0, 4);
  int outline = kSquareOutline;
  if (RandRange(g.random, 0, 1) == 0) {
    DrawSquareHall(g);
  } else {
    DrawNarrowHall(g);
    outline = kNarrowOutline;
  }
  FurnishHall(g, floorType, outline);
}

}  // namespace varnak
