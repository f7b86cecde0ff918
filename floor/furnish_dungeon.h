#pragma once

#include "dungeon_grid.h"
#include "random_source.h"

namespace varnak::fast {

// Stands for reference::FurnishDungeon (reference/furnish_dungeon.h), both
// of its phases.
// Scatters monsters and objects over the floor cells, then places exactly one
// stairs and one entrance, with the draws and cells of the rules in
// dungeon_furnishing_rules.h. `floor` marks exactly the cells that hold
// TILE_FLOOR: only those are visited. When a whole placement pass finds no
// plain floor cell left, later passes also consider the cells furnished by
// the scatter, so the step always ends. Returns true when it had to widen so.
bool FurnishDungeon(DungeonGrid& grid, RandomSource& random, const DungeonRows& floor);

}  // namespace varnak::fast
