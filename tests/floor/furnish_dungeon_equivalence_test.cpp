// The fast dungeon furnishing against its readable reference: same cells,
// same draws, same widened flag.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "floor/furnish_dungeon.h"
#include "floor/reference/carve_room.h"
#include "floor/reference/furnish_dungeon.h"
#include "gen_area/area_driver.h"
#include "gen_sector/sector_driver.h"
#include "test_support.h"

namespace varnak {
namespace {

using testing::FloorRows;

// The cells that held TILE_FLOOR before a finished floor was furnished: the
// furnishing writes its codes on floor cells only, and nothing else writes them.
DungeonGrid Unfurnished(const DungeonGrid& finished) {
  DungeonGrid grid = finished;
  for (std::int32_t& cell : grid.cells) {
    if (cell >= TILE_MONSTER && cell <= TILE_ENTRANCE) cell = TILE_FLOOR;
  }
  return grid;
}

// Furnishes `before` from `seed` both ways; a failure names the case.
void ExpectSameFurnishing(const DungeonGrid& before, std::uint32_t seed, const std::string& name) {
  const DungeonRows floor = FloorRows(before);
  DungeonGrid fast = before, plain = before;
  RandomSource fastRandom, plainRandom;
  fastRandom.Seed(seed);
  plainRandom.Seed(seed);
  const bool fastWidened = fast::FurnishDungeon(fast, fastRandom, floor);
  const bool plainWidened = reference::FurnishDungeon(plain, plainRandom, floor);
  ASSERT_EQ(fast, plain) << name;
  ASSERT_EQ(fastRandom.Draws(), plainRandom.Draws()) << name;
  ASSERT_EQ(fastRandom.State(), plainRandom.State()) << name;
  ASSERT_EQ(fastWidened, plainWidened) << name;
}

// Every generator's floor, unfurnished, furnished again from a draw state of
// its own: the catalog seeds, then 100,000 spread seeds.
TEST(FurnishDungeonEquivalence, GeneratedFloorsOfBothGenerators) {
  const std::vector<std::uint32_t> area = testing::CatalogSeeds(std::string(VARNAK_TEST_DATA) + "/area.hashes");
  const std::vector<std::uint32_t> sector = testing::CatalogSeeds(std::string(VARNAK_TEST_DATA) + "/sector.hashes");
  ASSERT_GT(area.size(), 2000u);
  ASSERT_GT(sector.size(), 2000u);
  static AreaGeneration areaGeneration;
  static SectorGeneration sectorGeneration;
  for (std::uint32_t seed : area) {
    GenerateAreaFloor(areaGeneration, seed);
    ExpectSameFurnishing(Unfurnished(areaGeneration.grid), seed ^ 0x5bd1e995u, "area catalog " + std::to_string(seed));
  }
  for (std::uint32_t seed : sector) {
    GenerateSectorFloor(sectorGeneration, seed);
    ExpectSameFurnishing(Unfurnished(sectorGeneration.grid), seed ^ 0x5bd1e995u,
                         "sector catalog " + std::to_string(seed));
  }
  for (std::uint32_t i = 0; i < 100000; ++i) {
    const std::uint32_t seed = i * 2654435761u;
    if (i % 2 == 0) {
      GenerateAreaFloor(areaGeneration, seed);
      ExpectSameFurnishing(Unfurnished(areaGeneration.grid), seed + 1u, "area spread " + std::to_string(seed));
    } else {
      GenerateSectorFloor(sectorGeneration, seed);
      ExpectSameFurnishing(Unfurnished(sectorGeneration.grid), seed + 1u, "sector spread " + std::to_string(seed));
    }
    if (HasFatalFailure()) return;
  }
}

// Rooms whose floors hold 1, 2, 3, 4, some and very many cells: with the
// fewest, the scatter can leave fewer than three plain cells and placement
// has to widen; with the most, the scatter outruns the draws planned ahead.
TEST(FurnishDungeonEquivalence, FewAndManyFloorCells) {
  struct Box {
    int top, left, height, width;
  };
  const std::vector<std::vector<Box>> layouts = {
      {{2, 2, 3, 3}},                                 // one floor cell
      {{2, 2, 3, 4}},                                 // two
      {{2, 2, 3, 5}},                                 // three
      {{0, 0, 4, 4}, {20, 20, 3, 3}},                 // four and one, at the corners
      {{1, 1, 6, 6}, {10, 12, 4, 5}, {18, 3, 5, 6}},  // an ordinary floor
      {{0, 0, 24, 24}},                               // 484 cells
  };
  for (std::size_t l = 0; l < layouts.size(); ++l) {
    DungeonGrid before;
    for (const Box& b : layouts[l]) CarveRoom(before, b.top, b.left, b.height, b.width);
    for (std::uint32_t seed = 0; seed < 2000; ++seed) {
      ExpectSameFurnishing(before, seed * 2654435761u, "layout " + std::to_string(l) + " seed " + std::to_string(seed));
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace
}  // namespace varnak
