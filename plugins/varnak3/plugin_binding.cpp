// varnak3: the hall, script function varnak3.DungeonMakeData3(floorType, b),
// b unused. Writes Data/SKSE/Plugins/DungeonData/Floore.json (15 x 15,
// trailing value floorType + 1).
#include "shell/plugin_binding.h"

#include "plugins/dungeon_calls.h"

namespace varnak {

const PluginBinding kPluginBinding{"varnak3", "DungeonMakeData3", DungeonMakeData3};

}  // namespace varnak
