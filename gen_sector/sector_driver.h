#pragma once

#include <cstdint>

#include "sector_generation.h"

namespace varnak {

// Stands for reference::GenerateSectorFloor. Seeds the random source, clears
// the grid and runs every generation step up to and including the
// furnishing: the finished floor stands in g.grid.
void GenerateSectorFloor(SectorGeneration& g, std::uint32_t seed);

}  // namespace varnak
