#pragma once

#include "dungeon_grid.h"
#include "random_source.h"

namespace varnak {

// Scatters monsters and objects over the floor cells, then places exactly one
// stairs and one entrance. When a whole placement pass finds no plain floor
// cell left, later passes also consider the cells furnished by the scatter
// phase, so the step always ends. Returns true when it had to widen so.
bool FurnishDungeon(DungeonGrid& grid, RandomSource& random);

// The same furnishing, same draws and same result, when the generator knows
// its floor cells: `floor` marks exactly the cells that hold TILE_FLOOR. It
// visits only those instead of sweeping the whole grid.
bool FurnishDungeon(DungeonGrid& grid, RandomSource& random, const DungeonRows& floor);

}  // namespace varnak
