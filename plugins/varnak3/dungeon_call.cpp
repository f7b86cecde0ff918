/*
 * Serves one script call for a hall, seeded by the clock alone, so calls that read the same time
 * with the same floorType share a seed.
 */
#include "plugins/varnak3/dungeon_call.h"

#include "plugins/plugin_names.h"
#include "shell/clock_seed.h"

namespace varnak {

void ResetAfterHallCall(HallGeneration& g, FloorResult result) {
  if (result == FloorResult::Written) ResetHallGeneration(g);
}

std::int32_t DungeonMakeData3(std::int32_t floorType, std::int32_t /*b*/, FloorFailureReport report) {
  const std::uint32_t seed = CurrentTimeSeed();
  // floorType is used twice: by the generator and for the trailing value.
  return PluginFloorCall<HallGeneration>(
      [seed, floorType](HallGeneration& s) { GenerateHallFloor(s, seed, floorType); }, ResetAfterHallCall,
      kHallPlugin.floorPath, HallTrailingValue(floorType), report);
}

}  // namespace varnak
