#pragma once

// varnak3: the hall into Floore.json, trailing value floorType + 1
// (HallTrailingValue). Only the hall generator is reached from here, so a
// change to another generator leaves this plug-in's build alone.

#include <cstdint>

#include "gen_hall/hall_driver.h"
#include "shell/floor_call.h"

namespace varnak {

// What a call leaves in its state: after a written floor it is emptied;
// after a failed write the grid keeps the hall until the next call clears it.
void ResetAfterHallCall(HallGeneration& g, FloorResult result);

// varnak3.DungeonMakeData3: seed = the time alone (b is not used). A failed
// write is told to report, when given.
std::int32_t DungeonMakeData3(std::int32_t floorType, std::int32_t b, FloorFailureReport report = nullptr);

}  // namespace varnak
