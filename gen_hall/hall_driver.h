#pragma once

#include <cstdint>

#include "hall_generation.h"

namespace varnak {

// Seeds the random source, clears the grid, draws the hall's size and outline
// and furnishes it for floorType: the finished hall stands in g.grid.
void GenerateHallFloor(HallGeneration& g, std::uint32_t seed, std::int32_t floorType);

// The trailing value of the hall's floor file: floorType + 1, wrapping.
constexpr std::int32_t HallTrailingValue(std::int32_t floorType) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(floorType) + 1u);
}

// One complete call on g: generate, write the floor file to path and, when
// written, clear the grid. Returns 2 when written, 1 when not (the grid then
// keeps the hall).
int MakeHallFloorFile(HallGeneration& g, std::uint32_t seed, std::int32_t floorType, const char* path);

// The script function of varnak3: seed = the time alone (b is not used), the
// floor file under the working folder. Whole calls are serialized on the
// plug-in's one state.
std::int32_t DungeonMakeData3(std::int32_t floorType, std::int32_t b);

}  // namespace varnak
