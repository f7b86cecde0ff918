#include "floor/furnish_dungeon.h"

#include <gtest/gtest.h>

#include "floor/carve_room.h"
#include "test_support.h"

namespace varnak {
namespace {

using testing::CountCode;

DungeonGrid TwoRooms() {
  DungeonGrid grid;
  CarveRoom(grid, 1, 1, 6, 6);
  CarveRoom(grid, 10, 12, 4, 5);
  return grid;
}

TEST(FurnishDungeon, FurnishesOnlyFloorAndPlacesOneStairsAndEntrance) {
  const DungeonGrid before = TwoRooms();
  for (std::uint32_t seed = 0; seed < 3000; ++seed) {
    DungeonGrid grid = before;
    RandomSource random;
    random.Seed(seed);
    FurnishDungeon(grid, random);
    ASSERT_EQ(CountCode(grid, TILE_STAIRS), 1) << seed;
    ASSERT_EQ(CountCode(grid, TILE_ENTRANCE), 1) << seed;
    for (std::size_t i = 0; i < grid.cells.size(); ++i) {
      if (before.cells[i] != TILE_FLOOR) {
        ASSERT_EQ(grid.cells[i], before.cells[i]) << "seed " << seed << " cell " << i;
      } else {
        ASSERT_TRUE(grid.cells[i] == TILE_FLOOR ||
                    (grid.cells[i] >= TILE_MONSTER && grid.cells[i] <= TILE_ENTRANCE));
      }
    }
  }
}

TEST(FurnishDungeon, FirstDrawMultipleOfSixMakesAMonsterWithOneDraw) {
  DungeonGrid grid;
  grid[0][0] = TILE_FLOOR;
  RandomSource random;
  random.Seed(testing::SeedForNextDraw(6 * 1000));
  RandomSource expected = random;
  FurnishDungeon(grid, random);
  // The only floor cell became a monster, so placement falls back to it: the
  // result is that of a monster grid furnished one draw later.
  expected.Next();
  DungeonGrid only_monster;
  only_monster[0][0] = TILE_MONSTER;
  FurnishDungeon(only_monster, expected);
  EXPECT_EQ(grid, only_monster);
}

TEST(FurnishDungeon, FallsBackToFurnishedCellsWhenNoFloorIsLeft) {
  DungeonGrid grid;
  testing::DrawCodes(grid, 3, 3,
                     {{TILE_MONSTER, TILE_URN, TILE_BARREL},
                      {TILE_TREASURE, TILE_WALL_E, TILE_OBJECT_RE}});
  const DungeonGrid before = grid;
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    DungeonGrid furnished = before;
    RandomSource random;
    random.Seed(seed);
    FurnishDungeon(furnished, random);
    ASSERT_EQ(CountCode(furnished, TILE_STAIRS), 1);
    ASSERT_EQ(CountCode(furnished, TILE_ENTRANCE), 1);
    EXPECT_EQ(furnished[4][4], TILE_WALL_E);
  }
}

TEST(FurnishDungeon, EndsWhenNothingCanTakeStairs) {
  DungeonGrid grid;
  grid[0][0] = TILE_WALL_N;
  RandomSource random;
  FurnishDungeon(grid, random);
  EXPECT_EQ(CountCode(grid, TILE_STAIRS), 0);
  EXPECT_EQ(grid[0][0], TILE_WALL_N);
}

}  // namespace
}  // namespace varnak
