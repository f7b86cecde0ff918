#pragma once

#include <cstdint>

#include "hall_generation.h"

namespace varnak {

// Stands for reference::GenerateHallFloor.
// Seeds the random source, clears the grid, draws the hall's size and outline
// and furnishes it for floorType: the finished hall stands in g.grid.
void GenerateHallFloor(HallGeneration& g, std::uint32_t seed, std::int32_t floorType);

// Empties the grid after a call.
void ResetHallGeneration(HallGeneration& g);

// The trailing value of the hall's floor file: floorType + 1, wrapping.
constexpr std::int32_t HallTrailingValue(std::int32_t floorType) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(floorType) + 1u);
}

}  // namespace varnak
