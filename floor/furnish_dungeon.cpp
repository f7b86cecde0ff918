#include "furnish_dungeon.h"

namespace varnak {

namespace {

bool IsScattered(std::int32_t code) { return code >= TILE_MONSTER && code <= TILE_BARREL; }

std::int32_t ScatterDraw(RandomSource& random) {
  if (random.Next() % 6 == 0) return TILE_MONSTER;
  if (random.Next() % 7 != 0) return TILE_FLOOR;
  if (random.Next() % 2 == 0) return TILE_URN;
  if (random.Next() % 2 == 0) return TILE_BARREL;
  return random.Next() % 2 == 0 ? TILE_TREASURE : TILE_OBJECT_RE;
}

}  // namespace

void FurnishDungeon(DungeonGrid& grid, RandomSource& random) {
  for (auto& cell : grid.cells) {
    if (cell == TILE_FLOOR) cell = ScatterDraw(random);
  }

  bool stairs = false;
  bool entrance = false;
  bool widened = false;  // scattered cells become eligible too
  // The flags are tested only between passes: a pass always runs to the end.
  while (!stairs || !entrance) {
    int visited = 0;
    for (auto& cell : grid.cells) {
      if (cell != TILE_FLOOR && !(widened && IsScattered(cell))) continue;
      ++visited;
      if (random.Next() % 15 == 0 && !stairs) {
        cell = TILE_STAIRS;
        stairs = true;
        continue;
      }
      if (random.Next() % 15 == 0 && !entrance) {
        cell = TILE_ENTRANCE;
        entrance = true;
      }
    }
    if (visited == 0) {
      if (widened) return;  // nothing left that could take them
      widened = true;
    }
  }
}

}  // namespace varnak
