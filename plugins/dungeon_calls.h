#pragma once

// The script functions of the three plug-ins and the calls they make on a
// given state, seed and path (which tests and benchmarks drive directly).
// A script function tells a failed write to report, when given.

#include <cstdint>

#include "gen_area/area_driver.h"
#include "gen_hall/hall_driver.h"
#include "gen_sector/sector_driver.h"
#include "shell/floor_call.h"

namespace varnak {

// varnak: the area-division dungeon into Floor.json, trailing value 0.
FloorResult MakeAreaFloorFile(AreaGeneration& g, std::uint32_t seed, const char* path);
// varnak.DungeonMakeData: seed = time + a + b.
std::int32_t DungeonMakeData(std::int32_t a, std::int32_t b, FloorFailureReport report = nullptr);

// varnak2: the sector-grid dungeon into Floor.json, trailing value 0.
FloorResult MakeSectorFloorFile(SectorGeneration& g, std::uint32_t seed, const char* path);
// varnak2.DungeonMakeData2: seed = time + a + b.
std::int32_t DungeonMakeData2(std::int32_t a, std::int32_t b, FloorFailureReport report = nullptr);

// varnak3: the hall into Floore.json, trailing value floorType + 1.
FloorResult MakeHallFloorFile(HallGeneration& g, std::uint32_t seed, std::int32_t floorType, const char* path);
// varnak3.DungeonMakeData3: seed = the time alone (b is not used).
std::int32_t DungeonMakeData3(std::int32_t floorType, std::int32_t b, FloorFailureReport report = nullptr);

}  // namespace varnak
