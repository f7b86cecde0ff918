#pragma once

// Each plug-in's script call on a state, seed and path of the test's own
// choosing: generation, the atomic write and the reset after it exactly as a
// call makes them, without the clock and the plug-in's one static state.

#include <cstdint>

#include "plugins/varnak/dungeon_call.h"
#include "plugins/varnak2/dungeon_call.h"
#include "plugins/varnak3/dungeon_call.h"

namespace varnak::testing {

// varnak: the area-division dungeon of a seed into path.
FloorResult MakeAreaFloorFile(AreaGeneration& g, std::uint32_t seed, const char* path);
// varnak2: the sector-grid dungeon of a seed into path.
FloorResult MakeSectorFloorFile(SectorGeneration& g, std::uint32_t seed, const char* path);
// varnak3: the hall of a seed and floor type into path.
FloorResult MakeHallFloorFile(HallGeneration& g, std::uint32_t seed, std::int32_t floorType, const char* path);

}  // namespace varnak::testing
