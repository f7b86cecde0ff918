/*
 * Serves one script call for an area dungeon: the clock and both arguments make the seed, and
 * PluginFloorCall receives the generation step, the reset, the path and the trailing value.
 */
#include "plugins/varnak/dungeon_call.h"

#include "plugins/plugin_names.h"
#include "shell/clock_seed.h"

namespace varnak {

void ResetAfterAreaCall(AreaGeneration& g, FloorResult result) {
  if (result == FloorResult::Written) {
    ResetAreaGeneration(g);
  } else {
    // The grid is left alone here.
    g.areas.clear();
  }
}

std::int32_t DungeonMakeData(std::int32_t a, std::int32_t b, FloorFailureReport report) {
  const std::uint32_t seed = DungeonCallSeed(CurrentTimeSeed(), a, b);
  return PluginFloorCall<AreaGeneration>([seed](AreaGeneration& s) { GenerateAreaFloor(s, seed); }, ResetAfterAreaCall,
                                         kAreaPlugin.floorPath, kAreaTrailingValue, report);
}

}  // namespace varnak
