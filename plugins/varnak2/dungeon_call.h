#pragma once

// varnak2: the sector-grid dungeon into Floor.json. Only the sector
// generator is reached from here, so a change to another generator leaves
// this plug-in's build alone.

#include <cstdint>

#include "gen_sector/sector_driver.h"
#include "shell/floor_call.h"

namespace varnak {

// The last number of every sector floor file.
inline constexpr std::int32_t kSectorTrailingValue = 0;

// What a call leaves in its state: after a written floor everything is
// emptied; after a failed write the grid keeps the floor that could not be
// written until the next call clears it.
void ResetAfterSectorCall(SectorGeneration& g, FloorResult result);

// varnak2.DungeonMakeData2: seed = time + a + b. A failed write is told to
// report, when given.
std::int32_t DungeonMakeData2(std::int32_t a, std::int32_t b, FloorFailureReport report = nullptr);

}  // namespace varnak
