#pragma once

#include "random_source.h"
#include "tile_grid.h"

namespace varnak {

inline constexpr int kDungeonSide = 24;
using DungeonGrid = TileGrid<kDungeonSide>;

// Scatters monsters and objects over the floor cells, then places exactly one
// stairs and one entrance. When a whole placement pass finds no plain floor
// cell left, later passes also consider the cells furnished by the scatter
// phase, so the step always ends.
void FurnishDungeon(DungeonGrid& grid, RandomSource& random);

}  // namespace varnak
