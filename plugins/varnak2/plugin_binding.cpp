// varnak2: the sector-grid dungeon, script function varnak2.DungeonMakeData2.
// Writes Data/SKSE/Plugins/DungeonData/Floor.json (24 x 24, trailing value 0).
#include "shell/plugin_binding.h"

#include "plugins/plugin_names.h"
#include "plugins/varnak2/dungeon_call.h"

namespace varnak {

constinit const PluginBinding kPluginBinding = MakePluginBinding(kSectorPlugin, DungeonMakeData2);

}  // namespace varnak
