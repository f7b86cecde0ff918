#pragma once

#include <cstdint>

#include "sector_generation.h"

namespace varnak {

// Seeds the random source, clears the grid and runs every generation step up
// to and including the furnishing: the finished floor stands in g.grid.
// Stands for reference::GenerateSectorFloor.
void GenerateSectorFloor(SectorGeneration& g, std::uint32_t seed);

}  // namespace varnak
