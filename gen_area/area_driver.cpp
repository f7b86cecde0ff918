#include "area_driver.h"

#include <mutex>

#include "floor/call_seed.h"
#include "floor/floor_file.h"

namespace varnak {

void ResetAreaGeneration(AreaGeneration& g) {
  g.grid.Clear();
  g.areas.clear();
}

void GenerateAreaFloor(AreaGeneration& g, std::uint32_t seed) {
  g.random.Seed(seed);
  g.grid.Clear();
  g.areas.clear();  // already empty after a complete call; draws nothing
  g.root.w = kDungeonSide;
  g.root.h = kDungeonSide;
  SplitArea(g, g.root);
  PlaceAreaRooms(g);
  DigCorridors(g);
  TrimLineStubs(g);
  LinesToCorridors(g);
  ShapeJunctions(g);
  FurnishDungeon(g.grid, g.random);
}

int MakeAreaFloorFile(AreaGeneration& g, std::uint32_t seed, const char* path) {
  GenerateAreaFloor(g, seed);
  if (WriteFloorFile(g.grid, path, 0) == kFloorNotWritten) {
    g.areas.clear();  // the grid keeps the floor that could not be written
    return 1;
  }
  ResetAreaGeneration(g);
  return 2;
}

std::int32_t DungeonMakeData(std::int32_t a, std::int32_t b) {
  static AreaGeneration generation;
  static std::mutex mutex;
  const std::scoped_lock lock(mutex);
  return MakeAreaFloorFile(generation, DungeonCallSeed(CurrentTimeSeed(), a, b), kDungeonFloorPath);
}

}  // namespace varnak
