#include "area_driver.h"

#include "floor/furnish_dungeon.h"
#include "floor/reference/furnish_dungeon.h"
#include "floor/vector/clear_words.h"
#include "gen_area/reference/area_reference.h"

namespace varnak {

void ResetAreaGeneration(AreaGeneration& g) {
  g.grid.Clear();
  g.areas.clear();
  g.lines.clear();
  vector::ClearWords(g.floor);
}

void GenerateAreaFloor(AreaGeneration& g, std::uint32_t seed) {
  g.random.Seed(seed);
  g.grid.Clear();
  g.areas.clear();  // already empty after a complete call; draws nothing
  g.lines.clear();
  // A fast step whose rules no longer hold what it was written for gives
  // way to the reference steps it stands for; the choice is made here, at
  // compile time. The reference line steps read the guide codes that only
  // the reference split draws.
  const Area map{0, 0, area_rules::kMapSide, area_rules::kMapSide};
  if constexpr (fast::kLineStepFits) {
    fast::SplitArea(g, map);
  } else {
    reference::SplitArea(g, map);
  }
  if constexpr (fast::kPlaceAreaRoomsFits) {
    fast::PlaceAreaRooms(g);
  } else {
    reference::PlaceAreaRooms(g);
  }
  if constexpr (fast::kDigCorridorsFits) {
    fast::DigCorridors(g);
  } else {
    reference::DigCorridors(g);
  }
  if constexpr (fast::kLineStepFits) {
    fast::TrimLineStubsAndLinesToCorridorsAndShapeJunctions(g);
  } else {
    reference::TrimLineStubs(g);
    reference::LinesToCorridors(g);
    reference::ShapeJunctions(g);
  }
  g.furnishWidened = fast::FurnishDungeon(g.grid, g.random, g.floor);
}

}  // namespace varnak
