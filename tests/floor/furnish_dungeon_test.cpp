#include "floor/furnish_dungeon.h"

#include <vector>

#include <gtest/gtest.h>

#include "floor/dungeon_furnishing_rules.h"
#include "floor/reference/carve_room.h"
#include "floor/reference/furnish_dungeon.h"
#include "test_support.h"

namespace varnak {
namespace {

using testing::FloorRows;

using testing::CountCode;

// Every case runs on the fast furnishing and on its reference.
using Furnish = bool (*)(DungeonGrid&, RandomSource&, const DungeonRows&);
class FurnishDungeonTest : public ::testing::TestWithParam<Furnish> {
 protected:
  bool Run(DungeonGrid& grid, RandomSource& random) { return GetParam()(grid, random, FloorRows(grid)); }
};
INSTANTIATE_TEST_SUITE_P(FastAndReference, FurnishDungeonTest,
                         ::testing::Values(&fast::FurnishDungeon, &reference::FurnishDungeon));

DungeonGrid TwoRooms() {
  DungeonGrid grid;
  CarveRoom(grid, 1, 1, 6, 6);
  CarveRoom(grid, 10, 12, 4, 5);
  return grid;
}

TEST_P(FurnishDungeonTest, FurnishesOnlyFloorAndPlacesOneStairsAndEntrance) {
  const DungeonGrid before = TwoRooms();
  for (std::uint32_t seed = 0; seed < 3000; ++seed) {
    DungeonGrid grid = before;
    RandomSource random;
    random.Seed(seed);
    // Two rooms hold plenty of plain floor: never the widened passes.
    ASSERT_FALSE(Run(grid, random)) << seed;
    ASSERT_EQ(CountCode(grid, TILE_STAIRS), 1) << seed;
    ASSERT_EQ(CountCode(grid, TILE_ENTRANCE), 1) << seed;
    for (std::size_t i = 0; i < grid.cells.size(); ++i) {
      if (before.cells[i] != TILE_FLOOR) {
        ASSERT_EQ(grid.cells[i], before.cells[i]) << "seed " << seed << " cell " << i;
      } else {
        ASSERT_TRUE(grid.cells[i] == TILE_FLOOR || (grid.cells[i] >= TILE_MONSTER && grid.cells[i] <= TILE_ENTRANCE));
      }
    }
  }
}

// The monster rule ends the scatter chain at its first draw.
TEST_P(FurnishDungeonTest, FirstDrawOfTheMonsterChanceMakesAMonsterWithOneDraw) {
  DungeonGrid grid;
  grid[0][0] = TILE_FLOOR;
  RandomSource random;
  random.Seed(testing::SeedForNextDraw(dungeon_furnishing_rules::kScatter.steps[0].modulus * 1000));
  RandomSource expected = random;
  EXPECT_TRUE(Run(grid, random));
  // The only floor cell became a monster, so placement falls back to it: the
  // result is that of a monster grid furnished one draw later.
  expected.Next();
  DungeonGrid only_monster;
  only_monster[0][0] = TILE_MONSTER;
  Run(only_monster, expected);
  EXPECT_EQ(grid, only_monster);
}

TEST_P(FurnishDungeonTest, FallsBackToFurnishedCellsWhenNoFloorIsLeft) {
  DungeonGrid grid;
  testing::DrawCodes(grid, 3, 3, {{TILE_MONSTER, TILE_URN, TILE_BARREL}, {TILE_TREASURE, TILE_WALL_E, TILE_OBJECT_RE}});
  const DungeonGrid before = grid;
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    DungeonGrid furnished = before;
    RandomSource random;
    random.Seed(seed);
    Run(furnished, random);
    ASSERT_EQ(CountCode(furnished, TILE_STAIRS), 1);
    ASSERT_EQ(CountCode(furnished, TILE_ENTRANCE), 1);
    EXPECT_EQ(furnished[4][4], TILE_WALL_E);
  }
}

TEST_P(FurnishDungeonTest, EndsWhenNothingCanTakeStairs) {
  DungeonGrid grid;
  grid[0][0] = TILE_WALL_N;
  RandomSource random;
  Run(grid, random);
  EXPECT_EQ(CountCode(grid, TILE_STAIRS), 0);
  EXPECT_EQ(grid[0][0], TILE_WALL_N);
}

}  // namespace
}  // namespace varnak

namespace varnak {
namespace {

TEST(AddRoomFloor, MarksExactlyTheCellsCarvedAsFloor) {
  const struct {
    int top, left, height, width;
  } boxes[] = {{0, 0, 4, 4}, {20, 18, 4, 6}, {5, 9, 8, 6}, {3, 3, 2, 5}, {7, 7, 3, 3}};
  for (const auto& b : boxes) {
    DungeonGrid grid;
    CarveRoom(grid, b.top, b.left, b.height, b.width);
    DungeonRows floor{};
    AddRoomFloor(floor, b.top, b.left, b.height, b.width);
    for (int r = 0; r < kDungeonSide; ++r) {
      for (int c = 0; c < kDungeonSide; ++c) {
        const bool marked = (floor[static_cast<std::size_t>(r)] >> c & 1u) != 0;
        EXPECT_EQ(marked, grid[r][c] == TILE_FLOOR) << b.top << "," << b.left << " cell " << r << "," << c;
      }
    }
  }
}

}  // namespace
}  // namespace varnak
