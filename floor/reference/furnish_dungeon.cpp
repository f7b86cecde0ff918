/*
 * Furnishes the grid in two phases on one random source. The scatter comes first, as the placement
 * takes its draws from where the scatter stopped and looks for floor among the cells it left.
 */
#include "furnish_dungeon.h"

#include "floor/dungeon_furnishing_rules.h"

namespace varnak::reference {

namespace rules = dungeon_furnishing_rules;

void ScatterDungeon(DungeonGrid& grid, RandomSource& random) {
  for (std::int32_t& cell : grid.cells) {
    if (cell == TILE_FLOOR) cell = rules::kScatter.Follow([&] { return random.Next(); });
  }
}

bool PlaceStairsAndEntrance(DungeonGrid& grid, RandomSource& random) {
  bool stairs = false;
  bool entrance = false;
  bool widened = false;
  const auto takes = [&](std::int32_t cell) {
    return cell == TILE_FLOOR || (widened && cell != TILE_FLOOR && rules::kScatter.Leaves(cell));
  };
  while (!stairs || !entrance) {
    bool anyCell = false;
    for (std::int32_t& cell : grid.cells) {
      if (!takes(cell)) continue;
      anyCell = true;
      // The draw precedes the !stairs test, so it is spent even once the stairs stand; swapping
      // them would shift every later draw.
      if (rules::kStairs.Passes(random.Next()) && !stairs) {
        cell = TILE_STAIRS;
        stairs = true;
        continue;
      }
      if (rules::kEntrance.Passes(random.Next()) && !entrance) {
        cell = TILE_ENTRANCE;
        entrance = true;
      }
    }
    if (!anyCell) {
      // An empty pass after widening ends the loop, possibly without stairs or entrance.
      if (widened) break;
      widened = true;
    }
  }
  return widened;
}

bool FurnishDungeon(DungeonGrid& grid, RandomSource& random, const DungeonRows&) {
  reference::ScatterDungeon(grid, random);
  return reference::PlaceStairsAndEntrance(grid, random);
}

}  // namespace varnak::reference
