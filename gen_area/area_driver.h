#pragma once

#include <cstdint>

#include "area_generation.h"

namespace varnak {

// Seeds the random source, clears the grid and runs every generation step up
// to and including the furnishing: the finished floor stands in g.grid and
// the areas with their rooms in g.areas.
void GenerateAreaFloor(AreaGeneration& g, std::uint32_t seed);

// One complete call on g: generate, write the floor file to path, and empty
// the area list (and, when written, the grid). Returns 2 when written, 1 when not.
int MakeAreaFloorFile(AreaGeneration& g, std::uint32_t seed, const char* path);

// The script function of varnak: seed = time + a + b, the floor file under
// the working folder. Whole calls are serialized on the plug-in's one state.
std::int32_t DungeonMakeData(std::int32_t a, std::int32_t b);

}  // namespace varnak
