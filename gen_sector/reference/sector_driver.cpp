/*
 * Runs the rule steps on one grid and one random source, each building on the cells, rooms and
 * draws left by those before it, so their order decides the floor a seed gives.
 */
#include "floor/reference/furnish_dungeon.h"
#include "gen_sector/reference/sector_reference.h"

namespace varnak::reference {

DungeonRows FloorCells(const DungeonGrid& grid) {
  DungeonRows floor{};
  for (int r = 0; r < kDungeonSide; ++r) {
    for (int c = 0; c < kDungeonSide; ++c) {
      // Bit c stands for column c: floor at column 3 adds 8.
      if (grid[r][c] == TILE_FLOOR) floor[static_cast<std::size_t>(r)] |= std::uint32_t{1} << c;
    }
  }
  return floor;
}

void GenerateSectorFloor(SectorGeneration& g, std::uint32_t seed) {
  g.random.Seed(seed);
  g.grid.Clear();
  reference::DrawGuideLines(g);
  reference::PlaceRooms(g);
  reference::ConnectRooms(g);
  reference::TrimGuideLines(g);
  reference::ShapeBends(g);
  g.floor = FloorCells(g.grid);
  g.furnishWidened = reference::FurnishDungeon(g.grid, g.random, g.floor);
}

}  // namespace varnak::reference
