/*
 * Serves one script call for a sector dungeon: the clock and both arguments make the seed, and
 * PluginFloorCall receives the generation step, the reset, the path and the trailing value.
 */
#include "plugins/varnak2/dungeon_call.h"

#include "plugins/plugin_names.h"
#include "shell/clock_seed.h"

namespace varnak {

void ResetAfterSectorCall(SectorGeneration& g, FloorResult result) {
  if (result == FloorResult::Written) {
    ResetGeneration(g);
  } else {
    // The grid is left alone here.
    g.rooms.clear();
  }
}

std::int32_t DungeonMakeData2(std::int32_t a, std::int32_t b, FloorFailureReport report) {
  const std::uint32_t seed = DungeonCallSeed(CurrentTimeSeed(), a, b);
  return PluginFloorCall<SectorGeneration>([seed](SectorGeneration& s) { GenerateSectorFloor(s, seed); },
                                           ResetAfterSectorCall, kSectorPlugin.floorPath, kSectorTrailingValue, report);
}

}  // namespace varnak
