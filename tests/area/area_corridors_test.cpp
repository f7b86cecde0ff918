#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "area_test_support.h"
#include "test_support.h"

namespace varnak {
namespace {

using area_rules::kDoorInset;
using area_rules::kRoomMargin;
using area_rules::kRoomSide;
using testing::CountCode;
using testing::DrawsBetween;

// Every case runs on the reference corridor step and, where the rules fit
// it, on the fast one.
class DigCorridorsTest : public ::testing::TestWithParam<testing::AreaStep> {
 protected:
  void Dig(AreaGeneration& g) { GetParam().run(g); }
};
INSTANTIATE_TEST_SUITE_P(Steps, DigCorridorsTest, ::testing::ValuesIn(testing::CorridorSteps()), testing::AreaStepName);

// How many places a door has along a wall of a room side of `side` cells.
constexpr int DoorPlaces(int side) { return side - 2 * kDoorInset; }

// One area away from every map edge, its room carved, with door draws chosen
// from the rules: the west door as high and the east door as low as they may
// go, the north door as far right and the south door as far left.
TEST_P(DigCorridorsTest, WorkedExampleFromChosenDraws) {
  constexpr int W = kRoomSide.hi, H = kRoomSide.lo;
  constexpr Area a{4, 5, W + 3, H + 4, 5, 7, W, H};
  auto g = std::make_unique<AreaGeneration>();
  testing::DrawRoomBox(g->grid, a);
  DungeonGrid expected = g->grid;
  g->areas = {a};
  g->random.Seed(testing::SeedForDrawRemainders({{DoorPlaces(H), 0},
                                                 {DoorPlaces(H), DoorPlaces(H) - 1},
                                                 {DoorPlaces(W), DoorPlaces(W) - 1},
                                                 {DoorPlaces(W), 0}}));
  const RandomSource before = g->random;
  Dig(*g);
  EXPECT_EQ(DrawsBetween(before, g->random), 4);

  // Each run: the door on the box's wall, the doorway in the margin, then
  // corridor up to and including the line cell beyond the area.
  const int west = a.roomY + kDoorInset, east = a.roomY + H - 1 - kDoorInset;
  const int north = a.roomX + W - 1 - kDoorInset, south = a.roomX + kDoorInset;
  const int left = a.roomX + kRoomMargin, right = a.roomX + W - 1 - kRoomMargin;
  const int top = a.roomY + kRoomMargin, bottom = a.roomY + H - 1 - kRoomMargin;
  expected[west][left] = TILE_DOOR_W;
  expected[west][left - 1] = TILE_DOORWAY_W;
  for (int c = a.x - 1; c < left - 1; ++c) expected[west][c] = TILE_CORRIDOR_H;
  expected[east][right] = TILE_DOOR_E;
  expected[east][right + 1] = TILE_DOORWAY_E;
  for (int c = right + 2; c <= a.x + a.w; ++c) expected[east][c] = TILE_CORRIDOR_H;
  expected[top][north] = TILE_DOOR_N;
  expected[top - 1][north] = TILE_DOORWAY_N;
  for (int r = a.y - 1; r < top - 1; ++r) expected[r][north] = TILE_CORRIDOR_V;
  expected[bottom][south] = TILE_DOOR_S;
  expected[bottom + 1][south] = TILE_DOORWAY_S;
  for (int r = bottom + 2; r <= a.y + a.h; ++r) expected[r][south] = TILE_CORRIDOR_V;
  EXPECT_EQ(g->grid, expected);

  ASSERT_EQ(g->runEndCount, 4u);
  const int ends[] = {west * kDungeonSide + a.x - 1, east * kDungeonSide + a.x + a.w, (a.y - 1) * kDungeonSide + north,
                      (a.y + a.h) * kDungeonSide + south};
  for (std::size_t i = 0; i < std::size(ends); ++i) EXPECT_EQ(g->runEndCells[i], ends[i]) << i;
}

// A single area with its room already placed, on an otherwise empty map.
struct RunCase {
  Area area;
  int firstDraw;
  int draws;
  std::vector<std::vector<std::int32_t>> cells;  // {row, column, code}
  int doors;
};

TEST_P(DigCorridorsTest, RunsOnlyTowardsSidesAwayFromTheMapEdge) {
  constexpr int lo = kRoomSide.lo, hi = kRoomSide.hi, m = kRoomMargin, i = kDoorInset;
  const RunCase cases[] = {
      // Top-left corner area: no west and no north run. The east door goes
      // as high as it may.
      {Area{0, 0, lo + 4, lo + 4, 2, 2, lo, lo},
       0,
       2,
       {{2 + i, 1 + lo - m, TILE_DOOR_E},
        {2 + i, 2 + lo - m, TILE_DOORWAY_E},
        {2 + i, lo + 4, TILE_CORRIDOR_H},
        {2 + i, lo + 5, TILE_EMPTY}},
       2},
      // As wide as the map, on the top edge: one south run, its door as far
      // right as it may go.
      {Area{0, 0, area_rules::kMapSide, lo + 5, 3, 2, hi, lo},
       DoorPlaces(hi) - 1,
       1,
       {{1 + lo - m, 2 + hi - i, TILE_DOOR_S},
        {2 + lo - m, 2 + hi - i, TILE_DOORWAY_S},
        {lo + 5, 2 + hi - i, TILE_CORRIDOR_V},
        {lo + 6, 2 + hi - i, TILE_EMPTY}},
       1},
      // Room at the area's left edge: the west run is door, doorway and line
      // cell; the door goes as low as it may.
      {Area{7, 8, lo + 1, lo, 7, 8, lo, lo},
       DoorPlaces(lo) - 1,
       4,
       {{7 + lo - i, 7 + m, TILE_DOOR_W},
        {7 + lo - i, 6 + m, TILE_DOORWAY_W},
        {7 + lo - i, 6, TILE_CORRIDOR_H},
        {7 + lo - i, 5, TILE_EMPTY}},
       4},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.area));
    auto g = std::make_unique<AreaGeneration>();
    g->random.Seed(testing::SeedForNextDraw(c.firstDraw));
    g->areas = {c.area};
    const RandomSource before = g->random;
    Dig(*g);
    EXPECT_EQ(DrawsBetween(before, g->random), c.draws);
    for (const auto& cell : c.cells) {
      EXPECT_EQ(g->grid[cell[0]][cell[1]], cell[2]) << cell[0] << "," << cell[1];
    }
    const int doors = CountCode(g->grid, TILE_DOOR_N) + CountCode(g->grid, TILE_DOOR_E) +
                      CountCode(g->grid, TILE_DOOR_S) + CountCode(g->grid, TILE_DOOR_W);
    EXPECT_EQ(doors, c.doors);
  }
}

TEST_P(DigCorridorsTest, DoorsReplaceWallsOfTheirSideAndRunsEndOnTheLines) {
  // The door inset keeps doors off the box's corners: a door replaces a
  // plain wall cell of its own side.
  struct SideCells {
    std::int32_t door, wall;
  };
  const SideCells sides[] = {
      {TILE_DOOR_N, TILE_WALL_N}, {TILE_DOOR_E, TILE_WALL_E}, {TILE_DOOR_S, TILE_WALL_S}, {TILE_DOOR_W, TILE_WALL_W}};
  auto g = std::make_unique<AreaGeneration>();
  for (std::uint32_t seed = 0; seed < 2000; ++seed) {
    testing::StartGeneration(*g, seed * 2654435761u);
    reference::SplitArea(*g, testing::kWholeMap);
    const DungeonGrid lines = g->grid;
    reference::PlaceAreaRooms(*g);
    const DungeonGrid rooms = g->grid;
    Dig(*g);
    for (int k = 0; k < kDungeonSide * kDungeonSide; ++k) {
      const auto at = static_cast<std::size_t>(k);
      const std::int32_t now = g->grid.cells[at], was = rooms.cells[at];
      for (const SideCells& side : sides) {
        if (now != side.door) continue;
        ASSERT_EQ(was, side.wall) << seed << " cell " << k;
      }
      // Line cells are still line cells, or the end of a run across the line.
      if (lines.cells[at] == TILE_GUIDE_V) {
        ASSERT_TRUE(now == TILE_GUIDE_V || now == TILE_CORRIDOR_H) << seed << " cell " << k;
      } else if (lines.cells[at] == TILE_GUIDE_H) {
        ASSERT_TRUE(now == TILE_GUIDE_H || now == TILE_CORRIDOR_V) << seed << " cell " << k;
      }
    }
  }
}

}  // namespace
}  // namespace varnak
