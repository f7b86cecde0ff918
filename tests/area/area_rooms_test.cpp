#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "area_test_support.h"
#include "floor/vector/draw_remainder.h"
#include "test_support.h"

namespace varnak {
namespace {

using area_rules::kRoomMargin;
using area_rules::kRoomSide;
using testing::DrawRemainderIs;
using testing::DrawsBetween;
using testing::Leaf;

// Every case runs on the reference room step and, where the rules fit it, on
// the fast one.
class PlaceAreaRoomsTest : public ::testing::TestWithParam<testing::AreaStep> {
 protected:
  void Place(AreaGeneration& g) { GetParam().run(g); }
};
INSTANTIATE_TEST_SUITE_P(Steps, PlaceAreaRoomsTest, ::testing::ValuesIn(testing::RoomSteps()), testing::AreaStepName);

// How many values a room side drawn over an area side of `side` cells takes.
constexpr int SideChoices(int side) { return side - kRoomSide.lo + 1; }

// Two areas, their rooms drawn from draws chosen from the rules: in the
// first a room at the side limit across and the smallest side down, pushed
// to the area's right edge and one row down; in the second, the smallest
// area across, a room at the side limit down.
TEST_P(PlaceAreaRoomsTest, WorkedExampleFromChosenDraws) {
  constexpr Area kFirst = Leaf(1, 2, kRoomSide.hi + 2, kRoomSide.hi + 3);
  constexpr Area kSecond = Leaf(kFirst.x + kFirst.w + 1, 2, kRoomSide.lo, kRoomSide.hi);
  auto g = std::make_unique<AreaGeneration>();
  g->random.Seed(testing::SeedForDrawRemainders({
      {SideChoices(kFirst.w), kRoomSide.hi - kRoomSide.lo},    // width: the limit
      {SideChoices(kFirst.h), 0},                              // height: the smallest
      {kFirst.w - kRoomSide.hi + 1, kFirst.w - kRoomSide.hi},  // column: the last it may take
      {kFirst.h - kRoomSide.lo + 1, 1},                        // row: the second
      {1, 0},                                                  // width: one choice
      {SideChoices(kSecond.h), kRoomSide.hi - kRoomSide.lo},   // height: the limit
      {1, 0},
      {1, 0},
  }));
  g->areas = {kFirst, kSecond};
  const RandomSource before = g->random;
  Place(*g);

  EXPECT_EQ(DrawsBetween(before, g->random), 8);
  const Area first{kFirst.x,     kFirst.y,     kFirst.w,    kFirst.h, kFirst.x + kFirst.w - kRoomSide.hi,
                   kFirst.y + 1, kRoomSide.hi, kRoomSide.lo};
  const Area second{kSecond.x, kSecond.y, kSecond.w, kSecond.h, kSecond.x, kSecond.y, kRoomSide.lo, kRoomSide.hi};
  ASSERT_EQ(g->areas.size(), 2u);
  EXPECT_EQ(g->areas[0], first);
  EXPECT_EQ(g->areas[1], second);
  // The boxes inside their margins, and nothing else.
  DungeonGrid expected;
  testing::DrawRoomBox(expected, first);
  testing::DrawRoomBox(expected, second);
  EXPECT_EQ(g->grid, expected);
  EXPECT_EQ(g->floor, testing::FloorRows(expected));
}

TEST_P(PlaceAreaRoomsTest, AreaOfTheSmallestRoomSideGetsThatRoom) {
  constexpr Area kArea = Leaf(5, 3, kRoomSide.lo, kRoomSide.lo);
  for (std::uint32_t seed : {0u, 1u, 777u, 4000000000u}) {
    auto g = std::make_unique<AreaGeneration>();
    g->random.Seed(seed);
    g->areas = {kArea};
    const RandomSource before = g->random;
    Place(*g);
    EXPECT_EQ(DrawsBetween(before, g->random), 4);  // a draw with one choice still draws
    const Area placed{kArea.x, kArea.y, kArea.w, kArea.h, kArea.x, kArea.y, kRoomSide.lo, kRoomSide.lo};
    EXPECT_EQ(g->areas[0], placed);

    DungeonGrid expected;
    testing::DrawRoomBox(expected, placed);
    EXPECT_EQ(g->grid, expected);
  }
}

TEST_P(PlaceAreaRoomsTest, WideAreaRedrawsTheWidthUntilItFits) {
  // An area as wide as the map: a first width one above the side limit is
  // drawn again, and the second is the smallest.
  constexpr Area kArea = Leaf(0, 0, area_rules::kMapSide, kRoomSide.lo);
  auto g = std::make_unique<AreaGeneration>();
  g->random.Seed(testing::SeedForDrawRemainders({DrawRemainderIs{SideChoices(kArea.w), kRoomSide.hi + 1 - kRoomSide.lo},
                                                 DrawRemainderIs{SideChoices(kArea.w), 0}}));
  g->areas = {kArea};
  const RandomSource before = g->random;
  Place(*g);
  EXPECT_EQ(g->areas[0].roomW, kRoomSide.lo);
  EXPECT_EQ(g->areas[0].roomH, kRoomSide.lo);
  EXPECT_EQ(DrawsBetween(before, g->random), 5);  // two widths, height, column, row
}

TEST_P(PlaceAreaRoomsTest, RoomsStayInsideTheirAreasWithAnUncarvedRing) {
  auto g = std::make_unique<AreaGeneration>();
  for (std::uint32_t seed = 0; seed < 2000; ++seed) {
    testing::StartGeneration(*g, seed * 2654435761u);
    reference::SplitArea(*g, testing::kWholeMap);
    Place(*g);
    for (const Area& a : g->areas) {
      ASSERT_TRUE(a.roomW >= kRoomSide.lo && a.roomW <= kRoomSide.hi && a.roomH >= kRoomSide.lo &&
                  a.roomH <= kRoomSide.hi)
          << seed;
      ASSERT_TRUE(a.roomX >= a.x && a.roomX + a.roomW <= a.x + a.w) << seed;
      ASSERT_TRUE(a.roomY >= a.y && a.roomY + a.roomH <= a.y + a.h) << seed;
      int floor = 0;
      for (int r = a.y; r < a.y + a.h; ++r) {
        for (int c = a.x; c < a.x + a.w; ++c) {
          const bool inBox = r >= a.roomY + kRoomMargin && r < a.roomY + a.roomH - kRoomMargin &&
                             c >= a.roomX + kRoomMargin && c < a.roomX + a.roomW - kRoomMargin;
          if (!inBox) {
            ASSERT_EQ(g->grid[r][c], TILE_EMPTY) << seed << " " << r << "," << c;
          }
          floor += g->grid[r][c] == TILE_FLOOR;
        }
      }
      // Inside the margin, the box's walls ring its floor.
      ASSERT_EQ(floor, (a.roomW - 2 * kRoomMargin - 2) * (a.roomH - 2 * kRoomMargin - 2)) << seed;
    }
    ASSERT_EQ(g->floor, testing::FloorRows(g->grid)) << seed;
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
