// The hall generator as its rules read, one function per step: what the fast
// steps are checked against. Tests, benches and the survey's checks link it;
// the plug-ins and floorgen's generation never do.
#pragma once

#include <cstdint>

#include "gen_hall/hall_generation.h"

namespace varnak::reference {

// Seeds the source, clears the grid, draws the hall's size and outline, draws
// the outline (DrawSquareHall / DrawNarrowHall, which have one form only) and
// furnishes the hall.
void GenerateHallFloor(HallGeneration& g, std::uint32_t seed, std::int32_t floorType);

// The floor type's furnishing, then the fixed cells on the centre column.
void FurnishHall(HallGeneration& g, std::int32_t floorType, int outline);
void FurnishHallType0(HallGeneration& g, int outline);
void FurnishHallType1(HallGeneration& g);
void FurnishHallType2(HallGeneration& g);

// Puts code on one cell of the station region (the scatter region's rows
// down to S - hall_rules::kStationBelow) holding floor or KATA_O, by
// whole passes. Once a pass finds neither, later
// passes also take HIRA_O (and note it in g.stationOnHiraO); when even those
// are gone, the region is left as it is.
void PlaceStation(HallGeneration& g, std::int32_t code);

}  // namespace varnak::reference
