#include "sector_driver.h"

namespace varnak {

void ResetGeneration(SectorGeneration& g) {
  g.grid.Clear();
  g.rooms.clear();
}

void GenerateSectorFloor(SectorGeneration& g, std::uint32_t seed) {
  g.random.Seed(seed);
  g.grid.Clear();
  DrawGuideLines(g);
  PlaceRooms(g);
  ConnectRooms(g);
  TrimGuideLines(g);
  ShapeBends(g);
  FurnishDungeon(g.grid, g.random);
}

}  // namespace varnak
