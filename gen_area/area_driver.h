#pragma once

#include <cstdint>

#include "area_generation.h"

namespace varnak {

// Seeds the random source, clears the grid and runs every generation step up
// to and including the furnishing: the finished floor stands in g.grid and
// the areas with their rooms in g.areas.
void GenerateAreaFloor(AreaGeneration& g, std::uint32_t seed);

}  // namespace varnak
