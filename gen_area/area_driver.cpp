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
  SplitArea(g, Area{0, 0, area_rules::kMapSide, area_rules::kMapSide});
  PlaceAreaRooms(g);
  DigCorridors(g);
  TrimLineStubsAndLinesToCorridorsAndShapeJunctions(g);
  g.furnishWidened = FurnishDungeon(g.grid, g.random, g.floor);
}

}  // namespace varnak
