#pragma once

// varnak: the area-division dungeon into Floor.json. Only the area generator
// is reached from here, so a change to another generator leaves this
// plug-in's build alone.

#include <cstdint>

#include "gen_area/area_driver.h"
#include "shell/floor_call.h"

namespace varnak {

// The last number of every area floor file.
inline constexpr std::int32_t kAreaTrailingValue = 0;

// What a call leaves in its state: after a written floor everything is
// emptied; after a failed write the grid keeps the floor that could not be
// written until the next call clears it.
void ResetAfterAreaCall(AreaGeneration& g, FloorResult result);

// varnak.DungeonMakeData: seed = time + a + b. A failed write is told to
// report, when given.
std::int32_t DungeonMakeData(std::int32_t a, std::int32_t b, FloorFailureReport report = nullptr);

}  // namespace varnak
