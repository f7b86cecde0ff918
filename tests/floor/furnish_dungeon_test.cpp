#include "floor/furnish_dungeon.h"

#include <vector>

#include <gtest/gtest.h>

#include "floor/dungeon_furnishing_rules.h"
#include "floor/reference/carve_room.h"
#include "floor/reference/furnish_dungeon.h"
#include "test_support.h"

namespace varnak {
namespace {

using testing::CountCode;
using testing::DrawRemainderIs;
using testing::FloorRows;

namespace rules = dungeon_furnishing_rules;

// A draw that ends a scatter step, and one that passes the cell on to the
// next step; a step of modulus 1 has only one of them.
bool CanEnd(const ScatterStep& step) { return step.onMultiple || step.modulus > 1; }
bool CanPass(const ScatterStep& step) { return !step.onMultiple || step.modulus > 1; }
DrawRemainderIs Ending(const ScatterStep& step) { return {step.modulus, step.onMultiple ? 0 : 1}; }
DrawRemainderIs Passing(const ScatterStep& step) { return {step.modulus, step.onMultiple ? 1 : 0}; }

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

// The first scatter step (the monster) ends the chain at its first draw.
TEST_P(FurnishDungeonTest, FirstScatterStepEndsTheChainWithOneDraw) {
  const ScatterStep& first = rules::kScatter.steps[0];
  if (!CanEnd(first)) GTEST_SKIP() << "the first scatter step never ends the chain";
  DungeonGrid grid;
  grid[0][0] = TILE_FLOOR;
  RandomSource random;
  random.Seed(testing::SeedForDrawRemainders({Ending(first)}));
  RandomSource expected = random;
  EXPECT_TRUE(Run(grid, random));
  // The only floor cell took the step's code, so placement falls back to it:
  // the result is that of a grid holding that code furnished one draw later.
  expected.Next();
  DungeonGrid scattered;
  scattered[0][0] = first.code;
  Run(scattered, expected);
  EXPECT_EQ(grid, scattered);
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

// Each way through the scatter chain, from draws chosen from its steps: the
// cell passes the steps before, then one ends it with its code, or it passes
// them all and takes the chain's last code.
TEST(ScatterDungeon, EachStepOfTheChainEndsItWithItsCode) {
  const auto& steps = rules::kScatter.steps;
  for (std::size_t k = 0; k <= steps.size(); ++k) {
    const bool last = k == steps.size();
    std::vector<DrawRemainderIs> draws;
    bool reachable = last || CanEnd(steps[k]);
    for (std::size_t j = 0; j < k; ++j) {
      reachable = reachable && CanPass(steps[j]);
      draws.push_back(Passing(steps[j]));
    }
    if (!reachable) continue;
    if (!last) draws.push_back(Ending(steps[k]));
    DungeonGrid grid;
    grid[3][4] = TILE_FLOOR;
    grid[3][5] = TILE_WALL_E;
    RandomSource random;
    random.Seed(testing::SeedForDrawRemainders(draws));
    reference::ScatterDungeon(grid, random);
    DungeonGrid expected;
    expected[3][4] = last ? rules::kScatter.otherwise : steps[k].code;
    expected[3][5] = TILE_WALL_E;
    EXPECT_EQ(grid, expected) << "step " << k;
    EXPECT_EQ(random.Draws(), draws.size()) << "step " << k;
  }
}

// Placement, from draws chosen from the chances: the first floor cell fails
// both, the second takes the stairs without an entrance draw, the third
// draws for the placed stairs in vain and takes the entrance.
TEST(PlaceStairsAndEntrance, DrawsAtEveryFloorCellUntilBothStand) {
  if (rules::kStairs.modulus < 2 || rules::kEntrance.modulus < 2) {
    GTEST_SKIP() << "the stairs or the entrance come with every draw";
  }
  DungeonGrid grid;
  testing::DrawCodes(grid, 5, 7, {{TILE_FLOOR, TILE_WALL_N, TILE_FLOOR, TILE_FLOOR}});
  RandomSource random;
  random.Seed(testing::SeedForDrawRemainders({{rules::kStairs.modulus, 1},
                                              {rules::kEntrance.modulus, 1},
                                              {rules::kStairs.modulus, 0},
                                              {1, 0},
                                              {rules::kEntrance.modulus, 0}}));
  EXPECT_FALSE(reference::PlaceStairsAndEntrance(grid, random));
  DungeonGrid expected;
  testing::DrawCodes(expected, 5, 7, {{TILE_FLOOR, TILE_WALL_N, TILE_STAIRS, TILE_ENTRANCE}});
  EXPECT_EQ(grid, expected);
  EXPECT_EQ(random.Draws(), 5u);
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
