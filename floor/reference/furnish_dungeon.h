// The dungeon furnishing as its rules read, step by step: what the fast
// furnishing is checked against. Tests, benches and the survey's checks link
// it; the plug-ins and floorgen's generation never do.
#pragma once

#include "floor/dungeon_grid.h"
#include "floor/random_source.h"

namespace varnak::reference {

// Phase 1, the scatter: every cell holding TILE_FLOOR, in grid order, follows
// the scatter chain.
void ScatterDungeon(DungeonGrid& grid, RandomSource& random);

// Phase 2: whole passes over the grid until both the stairs and the entrance
// stand. When a pass finds no floor cell at all, later passes also take the
// scattered cells; when even those are gone, it gives up. True when it had to
// widen so.
bool PlaceStairsAndEntrance(DungeonGrid& grid, RandomSource& random);

// Both phases. `floor` (the cells holding TILE_FLOOR) is the fast step's
// input; the reference reads the grid itself.
bool FurnishDungeon(DungeonGrid& grid, RandomSource& random, const DungeonRows& floor);

}  // namespace varnak::reference
