#include "area_driver.h"

#include "floor/furnish_dungeon.h"
#include "floor/vector/clear_words.h"

namespace varnak {

void ResetAreaGeneration(AreaGeneration& g) {
  g.grid.Clear();
  g.areas.clear();
  g.lines.clear();
  ClearWords(g.floor);
}

void GenerateAreaFloor(AreaGeneration& g, std::uint32_t seed) {
  g.random.Seed(seed);
  g.grid.Clear();
  g.areas.clear();  // already empty after a complete call; draws nothing
  g.lines.clear();
  g.root.w = kDungeonSide;
  g.root.h = kDungeonSide;
  SplitAreaWithoutGuides(g, g.root);
  PlaceAreaRooms(g);
  DigCorridors(g);
  ShapeDivisionLines(g);
  g.furnishWidened = FurnishDungeon(g.grid, g.random, g.floor);
}

}  // namespace varnak
