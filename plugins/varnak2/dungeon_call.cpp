#include "plugins/dungeon_calls.h"
#include "plugins/plugin_names.h"
#include "shell/clock_seed.h"

namespace varnak {

namespace {

// After a written floor everything is emptied; after a failed write the grid
// keeps the floor that could not be written until the next call clears it.
void ResetSector(SectorGeneration& g, FloorResult result) {
  if (result == FloorResult::Written) {
    ResetGeneration(g);
  } else {
    g.rooms.clear();
  }
}

}  // namespace

FloorResult MakeSectorFloorFile(SectorGeneration& g, std::uint32_t seed, const char* path) {
  return MakeFloorFile(
      g, [seed](SectorGeneration& s) { GenerateSectorFloor(s, seed); }, ResetSector, path, 0);
}

std::int32_t DungeonMakeData2(std::int32_t a, std::int32_t b, FloorFailureReport report) {
  const std::uint32_t seed = DungeonCallSeed(CurrentTimeSeed(), a, b);
  return PluginFloorCall<SectorGeneration>([seed](SectorGeneration& s) { GenerateSectorFloor(s, seed); }, ResetSector,
                                           kSectorPlugin.floorPath, 0, report);
}

}  // namespace varnak
