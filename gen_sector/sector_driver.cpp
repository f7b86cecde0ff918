#include "sector_driver.h"

#include <mutex>

#include "floor/call_seed.h"
#include "floor/floor_file.h"

namespace varnak {

void ResetGeneration(SectorGeneration& g) {
  g.grid.Clear();
  g.rooms.clear();
}

void GenerateSectorFloor(SectorGeneration& g, std::uint32_t seed) {
  g.random.Seed(seed);
  g.grid.Clear();
  DrawGuideLines(g);
  PlaceRooms(g);
  ConnectRooms(g);
  TrimGuideLines(g);
  ShapeBends(g);
  FurnishDungeon(g.grid, g.random);
}

int MakeSectorFloorFile(SectorGeneration& g, std::uint32_t seed, const char* path) {
  GenerateSectorFloor(g, seed);
  if (WriteFloorFile(g.grid, path, 0) == kFloorNotWritten) {
    g.rooms.clear();  // the grid keeps the floor that could not be written
    return 1;
  }
  ResetGeneration(g);
  return 2;
}

std::int32_t DungeonMakeData2(std::int32_t a, std::int32_t b) {
  static SectorGeneration generation;
  static std::mutex mutex;
  const std::scoped_lock lock(mutex);
  return MakeSectorFloorFile(generation, DungeonCallSeed(CurrentTimeSeed(), a, b), kDungeonFloorPath);
}

}  // namespace varnak
