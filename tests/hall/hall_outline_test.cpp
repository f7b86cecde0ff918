#include <gtest/gtest.h>

#include "gen_hall/hall_generation.h"
#include "hall_fixtures.h"
#include "test_support.h"

namespace varnak {
namespace {

using testing::DrawCodes;
using testing::OutlinedHall;

constexpr std::int32_t kUntouched = 99;

TEST(HallOutline, SizeAndCellsOfEveryDrawnSize) {
  struct Case {
    int outline;
    std::int32_t drawn;  // 15 - v
    std::int32_t size;   // S after the outline
  };
  const Case cases[] = {
      {kSquareOutline, 15, 15}, {kSquareOutline, 14, 13}, {kSquareOutline, 13, 13}, {kSquareOutline, 12, 11},
      {kSquareOutline, 11, 11}, {kNarrowOutline, 15, 14}, {kNarrowOutline, 14, 14}, {kNarrowOutline, 13, 12},
      {kNarrowOutline, 12, 12}, {kNarrowOutline, 11, 10},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "outline " << k.outline << ", drawn " << k.drawn);
    HallGeneration g;
    g.grid.cells.fill(kUntouched);
    g.hallSize = k.drawn;
    if (k.outline == kSquareOutline) {
      DrawSquareHall(g);
    } else {
      DrawNarrowHall(g);
    }
    ASSERT_EQ(g.hallSize, k.size);
    const int s = k.size;
    const int right = k.outline == kSquareOutline ? s - 1 : s - 4;
    for (int r = 0; r < kHallSide; ++r) {
      for (int c = 0; c < kHallSide; ++c) {
        std::int32_t expected = kUntouched;  // right of and below the hall
        if (r < s && c <= right) {
          const bool top = r == 0, bottom = r == s - 1, left = c == 0, east = c == right;
          if (top) expected = left ? TILE_CORNER_NW : east ? TILE_CORNER_NE : TILE_WALL_N;
          else if (bottom) expected = left ? TILE_CORNER_SW : east ? TILE_CORNER_SE : TILE_WALL_S;
          else expected = left ? HALL_WALL_W : east ? HALL_WALL_E : TILE_FLOOR;
        }
        ASSERT_EQ(g.grid[r][c], expected) << "cell " << r << "," << c;
      }
    }
  }
}

TEST(HallOutline, SquareHallOfElevenHoldsFiveOnTheLeftAndSevenOnTheRight) {
  // The reverse of the dungeon rooms' wall codes; the hall file keeps it.
  const HallGeneration g = OutlinedHall(11, kSquareOutline);
  HallGrid expected;
  DrawCodes(expected, 0, 0,
            {{8, 4, 4, 4, 4, 4, 4, 4, 4, 4, 9},
             {5, 3, 3, 3, 3, 3, 3, 3, 3, 3, 7},
             {5, 3, 3, 3, 3, 3, 3, 3, 3, 3, 7},
             {5, 3, 3, 3, 3, 3, 3, 3, 3, 3, 7},
             {5, 3, 3, 3, 3, 3, 3, 3, 3, 3, 7},
             {5, 3, 3, 3, 3, 3, 3, 3, 3, 3, 7},
             {5, 3, 3, 3, 3, 3, 3, 3, 3, 3, 7},
             {5, 3, 3, 3, 3, 3, 3, 3, 3, 3, 7},
             {5, 3, 3, 3, 3, 3, 3, 3, 3, 3, 7},
             {5, 3, 3, 3, 3, 3, 3, 3, 3, 3, 7},
             {11, 6, 6, 6, 6, 6, 6, 6, 6, 6, 10}});
  EXPECT_EQ(g.grid, expected);
}

TEST(HallOutline, NarrowHallOfTenIsTenRowsBySevenColumns) {
  const HallGeneration g = OutlinedHall(10, kNarrowOutline);
  EXPECT_EQ(g.hallSize, 10);
  HallGrid expected;
  DrawCodes(expected, 0, 0,
            {{8, 4, 4, 4, 4, 4, 9},
             {5, 3, 3, 3, 3, 3, 7},
             {5, 3, 3, 3, 3, 3, 7},
             {5, 3, 3, 3, 3, 3, 7},
             {5, 3, 3, 3, 3, 3, 7},
             {5, 3, 3, 3, 3, 3, 7},
             {5, 3, 3, 3, 3, 3, 7},
             {5, 3, 3, 3, 3, 3, 7},
             {5, 3, 3, 3, 3, 3, 7},
             {11, 6, 6, 6, 6, 6, 10}});
  EXPECT_EQ(g.grid, expected);
}

TEST(HallOutline, OnlyTheFullSquareHallLeavesNoEmptyCell) {
  EXPECT_EQ(testing::CountCode(OutlinedHall(15, kSquareOutline).grid, TILE_EMPTY), 0);
  for (const testing::HallSize& h : testing::kAllHallSizes) {
    if (h.outline == kSquareOutline && h.size == 15) continue;
    const HallGeneration g = OutlinedHall(h.size, h.outline);
    for (int i = 0; i < kHallSide; ++i) {
      EXPECT_EQ(g.grid[i][14], TILE_EMPTY) << h.outline << "/" << h.size << " row " << i;
      EXPECT_EQ(g.grid[14][i], TILE_EMPTY) << h.outline << "/" << h.size << " column " << i;
    }
  }
}

}  // namespace
}  // namespace varnak
