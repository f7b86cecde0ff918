// varnak2: the sector-grid dungeon, script function varnak2.DungeonMakeData2.
// Writes Data/SKSE/Plugins/DungeonData/Floor.json (24 x 24, trailing value 0).
#include "shell/plugin_binding.h"

#include "gen_sector/sector_driver.h"

namespace varnak {

namespace {

std::int32_t RunDungeonMakeData2(StaticFunctionTag* /*tag*/, std::int32_t a, std::int32_t b) {
  return DungeonMakeData2(a, b);
}

}  // namespace

const PluginBinding kPluginBinding{"varnak2", "DungeonMakeData2", RunDungeonMakeData2};

}  // namespace varnak
