// varnak: the area-division dungeon, script function varnak.DungeonMakeData.
// Writes Data/SKSE/Plugins/DungeonData/Floor.json (24 x 24, trailing value 0).
#include "shell/plugin_binding.h"

#include "plugins/dungeon_calls.h"

namespace varnak {

const PluginBinding kPluginBinding{"varnak", "DungeonMakeData", DungeonMakeData};

}  // namespace varnak
