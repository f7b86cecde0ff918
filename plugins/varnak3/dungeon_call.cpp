#include "plugins/dungeon_calls.h"
#include "plugins/plugin_names.h"
#include "shell/clock_seed.h"

namespace varnak {

namespace {

// After a failed write the grid keeps the hall until the next call clears it.
void ResetHall(HallGeneration& g, FloorResult result) {
  if (result == FloorResult::Written) ResetHallGeneration(g);
}

}  // namespace

FloorResult MakeHallFloorFile(HallGeneration& g, std::uint32_t seed, std::int32_t floorType, const char* path) {
  return MakeFloorFile(
      g, [seed, floorType](HallGeneration& s) { GenerateHallFloor(s, seed, floorType); }, ResetHall, path,
      HallTrailingValue(floorType));
}

std::int32_t DungeonMakeData3(std::int32_t floorType, std::int32_t /*b*/, FloorFailureReport report) {
  const std::uint32_t seed = CurrentTimeSeed();
  return PluginFloorCall<HallGeneration>(
      [seed, floorType](HallGeneration& s) { GenerateHallFloor(s, seed, floorType); }, ResetHall, kHallPlugin.floorPath,
      HallTrailingValue(floorType), report);
}

}  // namespace varnak
