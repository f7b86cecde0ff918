#include "sector_driver.h"

#include "floor/furnish_dungeon.h"

namespace varnak {

void ResetGeneration(SectorGeneration& g) {
  g.grid.Clear();
  g.rooms.clear();
  g.floor = {};
  g.verticalEnds = {};
  g.horizontalEnds = {};
}

void GenerateSectorFloor(SectorGeneration& g, std::uint32_t seed) {
  g.random.Seed(seed);
  g.grid.Clear();
  PlaceRooms(g);
  ConnectRooms(g);
  DrawTrimAndShapeGuideLines(g);
  g.furnishWidened = FurnishDungeon(g.grid, g.random, g.floor);
}

}  // namespace varnak
