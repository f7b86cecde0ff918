#pragma once

#include <array>
#include <cstdint>

#include "tile_grid.h"

namespace varnak {

inline constexpr int kDungeonSide = 24;
using DungeonGrid = TileGrid<kDungeonSide>;

// One bit per cell of a dungeon grid, a word per row: bit c of row r stands
// for cell (r, c).
using DungeonRows = std::array<std::uint32_t, kDungeonSide>;

}  // namespace varnak
