#include "hall_driver.h"

#include <mutex>

#include "floor/call_seed.h"
#include "floor/floor_file.h"

namespace varnak {

void GenerateHallFloor(HallGeneration& g, std::uint32_t seed, std::int32_t floorType) {
  g.random.Seed(seed);
  g.grid.Clear();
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

int MakeHallFloorFile(HallGeneration& g, std::uint32_t seed, std::int32_t floorType, const char* path) {
  GenerateHallFloor(g, seed, floorType);
  if (WriteFloorFile(g.grid, path, HallTrailingValue(floorType)) == kFloorNotWritten) return 1;
  g.grid.Clear();
  return 2;
}

std::int32_t DungeonMakeData3(std::int32_t floorType, std::int32_t /*b*/) {
  static HallGeneration generation;
  static std::mutex mutex;
  const std::scoped_lock lock(mutex);
  return MakeHallFloorFile(generation, CurrentTimeSeed(), floorType, kHallFloorPath);
}

}  // namespace varnak
