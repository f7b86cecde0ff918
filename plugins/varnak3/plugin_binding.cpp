// varnak3: the hall, script function varnak3.DungeonMakeData3(floorType, b),
// b unused. Writes Data/SKSE/Plugins/DungeonData/Floore.json (15 x 15,
// trailing value floorType + 1).
#include "shell/plugin_binding.h"

#include "plugins/plugin_names.h"
#include "plugins/varnak3/dungeon_call.h"

namespace varnak {

constinit const PluginBinding kPluginBinding = MakePluginBinding(kHallPlugin, DungeonMakeData3);

}  // namespace varnak
