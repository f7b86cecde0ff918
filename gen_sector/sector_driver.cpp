#include "sector_driver.h"

#include "floor/furnish_dungeon.h"
#include "gen_sector/reference/sector_reference.h"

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
  // A fast step whose rules no longer hold what it was written for gives
  // way to the reference steps it stands for; the choice is made here, at
  // compile time. The fast line step works from the corridor ends that only
  // the fast ConnectRooms records; the reference line steps read the guide
  // lines from the grid, which no room or sector box covers.
  constexpr bool kFastLines = fast::kConnectRoomsFits && fast::kGuideLineStepFits;
  if constexpr (fast::kPlaceRoomsFits) {
    fast::PlaceRooms(g);
  } else {
    reference::PlaceRooms(g);
    g.floor = reference::FloorCells(g.grid);
  }
  if constexpr (!kFastLines) reference::DrawGuideLines(g);
  if constexpr (fast::kConnectRoomsFits) {
    fast::ConnectRooms(g);
  } else {
    reference::ConnectRooms(g);
  }
  if constexpr (kFastLines) {
    fast::DrawTrimAndShapeGuideLines(g);
  } else {
    reference::TrimGuideLines(g);
    reference::ShapeBends(g);
  }
  g.furnishWidened = fast::FurnishDungeon(g.grid, g.random, g.floor);
}

}  // namespace varnak
