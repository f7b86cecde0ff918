// varnak3: the hall, script function varnak3.DungeonMakeData3(floorType, b),
// b unused. Writes Data/SKSE/Plugins/DungeonData/Floore.json (15 x 15,
// trailing value floorType + 1).
#include "shell/plugin_binding.h"

#include "gen_hall/hall_driver.h"

namespace varnak {

namespace {

std::int32_t RunDungeonMakeData3(StaticFunctionTag* /*tag*/, std::int32_t floorType, std::int32_t b) {
  return DungeonMakeData3(floorType, b);
}

}  // namespace

const PluginBinding kPluginBinding{"varnak3", "DungeonMakeData3", RunDungeonMakeData3};

}  // namespace varnak
