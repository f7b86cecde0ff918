#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "area_test_support.h"
#include "floor/vector/draw_remainder.h"
#include "test_support.h"

namespace varnak {
namespace {

using testing::DrawsBetween;

TEST(PlaceAreaRooms, WorkedExampleSeed12345) {
  auto g = std::make_unique<AreaGeneration>();
  testing::StartGeneration(*g, 12345);
  reference::SplitArea(*g, testing::kWholeMap);
  const RandomSource before = g->random;
  fast::PlaceAreaRooms(*g);

  EXPECT_EQ(DrawsBetween(before, g->random), 35);
  struct Rect {
    int x, y, w, h;
  };
  const Rect rooms[] = {{0, 5, 6, 7}, {0, 17, 6, 7}, {8, 0, 6, 6},  {18, 0, 6, 6},
                        {7, 8, 7, 6}, {17, 8, 6, 6}, {11, 15, 7, 6}};
  ASSERT_EQ(g->areas.size(), std::size(rooms));
  for (std::size_t i = 0; i < std::size(rooms); ++i) {
    const Area& a = g->areas[i];
    EXPECT_EQ(a.roomX, rooms[i].x) << i;
    EXPECT_EQ(a.roomY, rooms[i].y) << i;
    EXPECT_EQ(a.roomW, rooms[i].w) << i;
    EXPECT_EQ(a.roomH, rooms[i].h) << i;
  }
  // The first room's box: rows 6 to 10, columns 1 to 4, inside its margin.
  EXPECT_EQ(g->grid[6][1], TILE_CORNER_NW);
  EXPECT_EQ(g->grid[6][4], TILE_CORNER_NE);
  EXPECT_EQ(g->grid[10][4], TILE_CORNER_SE);
  EXPECT_EQ(g->grid[10][1], TILE_CORNER_SW);
  for (int r = 7; r <= 9; ++r) {
    EXPECT_EQ(g->grid[r][1], TILE_WALL_W);
    EXPECT_EQ(g->grid[r][2], TILE_FLOOR);
    EXPECT_EQ(g->grid[r][3], TILE_FLOOR);
    EXPECT_EQ(g->grid[r][4], TILE_WALL_E);
  }
  for (int c = 0; c <= 5; ++c) {
    EXPECT_EQ(g->grid[5][c], TILE_EMPTY) << c;
    EXPECT_EQ(g->grid[11][c], TILE_EMPTY) << c;
  }
}

TEST(PlaceAreaRooms, SixBySixAreaGetsTheOnlyRoomThatFits) {
  for (std::uint32_t seed : {0u, 1u, 777u, 4000000000u}) {
    auto g = std::make_unique<AreaGeneration>();
    g->random.Seed(seed);
    g->areas = {testing::Leaf(5, 3, 6, 6)};
    const RandomSource before = g->random;
    fast::PlaceAreaRooms(*g);
    EXPECT_EQ(DrawsBetween(before, g->random), 4);  // R() % 1 still draws
    EXPECT_EQ(g->areas[0], (Area{5, 3, 6, 6, 5, 3, 6, 6}));

    DungeonGrid expected;
    testing::DrawCodes(expected, 4, 6,
                       {{TILE_CORNER_NW, TILE_WALL_N, TILE_WALL_N, TILE_CORNER_NE},
                        {TILE_WALL_W, TILE_FLOOR, TILE_FLOOR, TILE_WALL_E},
                        {TILE_WALL_W, TILE_FLOOR, TILE_FLOOR, TILE_WALL_E},
                        {TILE_CORNER_SW, TILE_WALL_S, TILE_WALL_S, TILE_CORNER_SE}});
    EXPECT_EQ(g->grid, expected);
  }
}

TEST(PlaceAreaRooms, WideAreaRedrawsTheWidthUntilItFits) {
  // In a 24-wide area the width is R() % 19 + 6. Find a seed whose first
  // width draw gives 9 and whose second gives 6.
  std::uint32_t seed = 0;
  for (;; ++seed) {
    RandomSource probe;
    probe.Seed(seed);
    if (probe.Next() % 19 == 3 && probe.Next() % 19 == 0) break;
  }
  auto g = std::make_unique<AreaGeneration>();
  g->random.Seed(seed);
  g->areas = {testing::Leaf(0, 0, 24, 6)};
  const RandomSource before = g->random;
  fast::PlaceAreaRooms(*g);
  EXPECT_EQ(g->areas[0].roomW, 6);
  EXPECT_EQ(g->areas[0].roomH, 6);
  EXPECT_EQ(DrawsBetween(before, g->random), 5);  // two widths, height, column, row
}

TEST(PlaceAreaRooms, RoomsStayInsideTheirAreasWithAnUncarvedRing) {
  auto g = std::make_unique<AreaGeneration>();
  for (std::uint32_t seed = 0; seed < 2000; ++seed) {
    testing::StartGeneration(*g, seed * 2654435761u);
    reference::SplitArea(*g, testing::kWholeMap);
    fast::PlaceAreaRooms(*g);
    for (const Area& a : g->areas) {
      constexpr area_rules::RoomSideRule kSide = area_rules::kRoomSide;
      ASSERT_TRUE(a.roomW >= kSide.lo && a.roomW <= kSide.hi && a.roomH >= kSide.lo && a.roomH <= kSide.hi) << seed;
      ASSERT_TRUE(a.roomX >= a.x && a.roomX + a.roomW <= a.x + a.w) << seed;
      ASSERT_TRUE(a.roomY >= a.y && a.roomY + a.roomH <= a.y + a.h) << seed;
      int floor = 0;
      for (int r = a.y; r < a.y + a.h; ++r) {
        for (int c = a.x; c < a.x + a.w; ++c) {
          const bool inBox = r > a.roomY && r < a.roomY + a.roomH - 1 && c > a.roomX && c < a.roomX + a.roomW - 1;
          if (!inBox) {
            ASSERT_EQ(g->grid[r][c], TILE_EMPTY) << seed << " " << r << "," << c;
          }
          floor += g->grid[r][c] == TILE_FLOOR;
        }
      }
      ASSERT_EQ(floor, (a.roomW - 4) * (a.roomH - 4)) << seed;
    }
  }
}

TEST(DrawRemainder, IsTheRemainderForEveryDrawAndDivisor) {
  for (int divisor = 1; divisor <= kLargestDrawDivisor; ++divisor) {
    for (int draw = 0; draw <= 32767; ++draw) {
      ASSERT_EQ(DrawRemainder(draw, divisor), draw % divisor) << draw << " % " << divisor;
    }
  }
}

}  // namespace
}  // namespace varnak
