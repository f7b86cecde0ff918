#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "area_test_support.h"
#include "test_support.h"

namespace varnak {
namespace {

using testing::CountCode;
using testing::DrawsBetween;

TEST(DigCorridors, WorkedExampleSeed12345) {
  auto g = std::make_unique<AreaGeneration>();
  testing::StartGeneration(*g, 12345);
  reference::SplitArea(*g, testing::kWholeMap);
  fast::PlaceAreaRooms(*g);
  const RandomSource before = g->random;
  fast::DigCorridors(*g);

  EXPECT_EQ(DrawsBetween(before, g->random), 18);
  // The first area (0, 0, 6, 15): an east and a south run only.
  EXPECT_EQ(g->grid[9][4], TILE_DOOR_E);
  EXPECT_EQ(g->grid[9][5], TILE_DOORWAY_E);
  EXPECT_EQ(g->grid[9][6], TILE_CORRIDOR_H);
  EXPECT_EQ(g->grid[10][3], TILE_DOOR_S);
  EXPECT_EQ(g->grid[11][3], TILE_DOORWAY_S);
  for (int r = 12; r <= 15; ++r) EXPECT_EQ(g->grid[r][3], TILE_CORRIDOR_V) << r;
  EXPECT_EQ(g->grid[16][3], TILE_EMPTY);
  EXPECT_EQ(g->grid[5][2], TILE_EMPTY);
}

// A single area with its room already placed, on an otherwise empty map.
struct RunCase {
  Area area;
  int firstDraw;
  int draws;
  std::vector<std::vector<std::int32_t>> cells;  // {row, column, code}
  int doors;
};

TEST(DigCorridors, RunsOnlyTowardsSidesAwayFromTheMapEdge) {
  const RunCase cases[] = {
      // Top-left corner area: no west and no north run.
      {Area{0, 0, 10, 10, 2, 2, 6, 6},
       0,
       2,
       {{4, 6, TILE_DOOR_E},
        {4, 7, TILE_DOORWAY_E},
        {4, 8, TILE_CORRIDOR_H},
        {4, 9, TILE_CORRIDOR_H},
        {4, 10, TILE_CORRIDOR_H},
        {4, 11, TILE_EMPTY}},
       2},
      // As wide as the map, on the top edge: one south run. Width 8 draws
      // its column with R() % 4: 3 gives column X + 5.
      {Area{0, 0, 24, 11, 3, 2, 8, 6},
       3,
       1,
       {{6, 8, TILE_DOOR_S}, {7, 8, TILE_DOORWAY_S}, {8, 8, TILE_CORRIDOR_V}, {11, 8, TILE_CORRIDOR_V}},
       1},
      // Room at the area's left edge: the west run is door, doorway and line
      // cell; height 6 draws its row with R() % 2.
      {Area{7, 8, 7, 6, 7, 8, 6, 6},
       1,
       4,
       {{11, 8, TILE_DOOR_W}, {11, 7, TILE_DOORWAY_W}, {11, 6, TILE_CORRIDOR_H}, {11, 5, TILE_EMPTY}},
       4},
  };
  for (const RunCase& c : cases) {
    auto g = std::make_unique<AreaGeneration>();
    g->random.Seed(testing::SeedForNextDraw(c.firstDraw));
    g->areas = {c.area};
    const RandomSource before = g->random;
    fast::DigCorridors(*g);
    EXPECT_EQ(DrawsBetween(before, g->random), c.draws);
    for (const auto& cell : c.cells) {
      EXPECT_EQ(g->grid[cell[0]][cell[1]], cell[2]) << cell[0] << "," << cell[1];
    }
    const int doors = CountCode(g->grid, TILE_DOOR_N) + CountCode(g->grid, TILE_DOOR_E) +
                      CountCode(g->grid, TILE_DOOR_S) + CountCode(g->grid, TILE_DOOR_W);
    EXPECT_EQ(doors, c.doors);
  }
}

TEST(DigCorridors, DoorsReplacePlainWallsAndRunsEndOnTheLines) {
  auto g = std::make_unique<AreaGeneration>();
  for (std::uint32_t seed = 0; seed < 2000; ++seed) {
    testing::StartGeneration(*g, seed * 2654435761u);
    reference::SplitArea(*g, testing::kWholeMap);
    const DungeonGrid lines = g->grid;
    fast::PlaceAreaRooms(*g);
    const DungeonGrid rooms = g->grid;
    fast::DigCorridors(*g);
    for (int i = 0; i < kDungeonSide * kDungeonSide; ++i) {
      const auto k = static_cast<std::size_t>(i);
      const std::int32_t now = g->grid.cells[k];
      // A door stands where the plain wall of the same side was.
      if (now >= TILE_DOOR_N && now <= TILE_DOOR_W) {
        ASSERT_EQ(rooms.cells[k], now - (TILE_DOOR_N - TILE_WALL_N)) << seed << " cell " << i;
      }
      // Line cells are still line cells, or the end of a run across the line.
      if (lines.cells[k] == TILE_GUIDE_V) {
        ASSERT_TRUE(now == TILE_GUIDE_V || now == TILE_CORRIDOR_H) << seed << " cell " << i;
      } else if (lines.cells[k] == TILE_GUIDE_H) {
        ASSERT_TRUE(now == TILE_GUIDE_H || now == TILE_CORRIDOR_V) << seed << " cell " << i;
      }
    }
  }
}

}  // namespace
}  // namespace varnak
