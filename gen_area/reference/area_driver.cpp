/*
 * Builds one area floor from a seed: the steps share g.random, so their order fixes what each one
 * draws, and trimming must follow digging because run ends are what stop it.
 */
#include "floor/reference/furnish_dungeon.h"
#include "gen_area/area_rules.h"
#include "gen_area/reference/area_reference.h"

namespace varnak::reference {

void GenerateAreaFloor(AreaGeneration& g, std::uint32_t seed) {
  g.random.Seed(seed);
  g.grid.Clear();
  g.areas.clear();
  g.lines.clear();
  reference::SplitArea(g, Area{0, 0, area_rules::kMapSide, area_rules::kMapSide});
  reference::PlaceAreaRooms(g);
  reference::DigCorridors(g);
  reference::TrimLineStubs(g);
  reference::LinesToCorridors(g);
  reference::ShapeJunctions(g);
  g.furnishWidened = reference::FurnishDungeon(g.grid, g.random, g.floor);
}

}  // namespace varnak::reference
