#include "area_driver.h"

namespace varnak {

void ResetAreaGeneration(AreaGeneration& g) {
  g.grid.Clear();
  g.areas.clear();
}

void GenerateAreaFloor(AreaGeneration& g, std::uint32_t seed) {
  g.random.Seed(seed);
  g.grid.Clear();
  g.areas.clear();  // already empty after a complete call; draws nothing
  g.root.w = kDungeonSide;
  g.root.h = kDungeonSide;
  SplitArea(g, g.root);
  PlaceAreaRooms(g);
  DigCorridors(g);
  TrimLineStubs(g);
  LinesToCorridors(g);
  ShapeJunctions(g);
  FurnishDungeon(g.grid, g.random);
}

}  // namespace varnak
