#include "plugins/dungeon_calls.h"
#include "plugins/plugin_names.h"
#include "shell/clock_seed.h"

namespace varnak {

namespace {

// After a written floor everything is emptied; after a failed write the grid
// keeps the floor that could not be written until the next call clears it.
void ResetArea(AreaGeneration& g, FloorResult result) {
  if (result == FloorResult::Written) {
    ResetAreaGeneration(g);
  } else {
    g.areas.clear();
  }
}

}  // namespace

FloorResult MakeAreaFloorFile(AreaGeneration& g, std::uint32_t seed, const char* path) {
  return MakeFloorFile(
      g, [seed](AreaGeneration& s) { GenerateAreaFloor(s, seed); }, ResetArea, path, 0);
}

std::int32_t DungeonMakeData(std::int32_t a, std::int32_t b, FloorFailureReport report) {
  const std::uint32_t seed = DungeonCallSeed(CurrentTimeSeed(), a, b);
  return PluginFloorCall<AreaGeneration>([seed](AreaGeneration& s) { GenerateAreaFloor(s, seed); }, ResetArea,
                                         kAreaPlugin.floorPath, 0, report);
}

}  // namespace varnak
