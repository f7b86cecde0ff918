// varnak: the area-division dungeon, script function varnak.DungeonMakeData.
// Writes Data/SKSE/Plugins/DungeonData/Floor.json (24 x 24, trailing value 0).
#include "shell/plugin_binding.h"

#include "plugins/plugin_names.h"
#include "plugins/varnak/dungeon_call.h"

namespace varnak {

constinit const PluginBinding kPluginBinding = MakePluginBinding(kAreaPlugin, DungeonMakeData);

}  // namespace varnak
