#include <gtest/gtest.h>

#include "gen_hall/hall_generation.h"
#include "hall_fixtures.h"
#include "test_support.h"

namespace varnak {
namespace {

using testing::DrawCodes;
using testing::OutlinedHall;

constexpr std::int32_t kUntouched = 99;

// Every size the size draw gives, drawn with each outline: the outline makes
// S odd (square) or even (narrow), lowering it by one where needed, and
// draws walls, corners and floor S rows high and its columns wide.
TEST(HallOutline, SizeAndCellsOfEveryDrawnSize) {
  for (int outline : {kSquareOutline, kNarrowOutline}) {
    const hall_rules::OutlineRule& rule = hall_rules::kOutlines[static_cast<std::size_t>(outline)];
    for (std::int32_t v = hall_rules::kSideLowering.lo; v <= hall_rules::kSideLowering.hi; ++v) {
      const std::int32_t drawn = hall_rules::kLargestSide - v;
      SCOPED_TRACE(::testing::Message() << "outline " << outline << ", drawn " << drawn);
      HallGeneration g;
      g.grid.cells.fill(kUntouched);
      g.hallSize = drawn;
      if (outline == kSquareOutline) {
        DrawSquareHall(g);
      } else {
        DrawNarrowHall(g);
      }
      const int s = g.hallSize;
      ASSERT_TRUE(s == drawn || s == drawn - 1);
      ASSERT_EQ(s % 2 != 0, rule.oddSide);
      const int right = s - rule.columnsFewer - 1;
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
}

// The hall's codes as the file holds them: the top row, the inner rows and
// the bottom row of a hall of `rows` by `columns`.
HallGrid PictureOfHall(int rows, int columns) {
  HallGrid picture;
  for (int r = 0; r < rows; ++r) {
    const std::int32_t first = r == 0 ? 8 : r == rows - 1 ? 11 : 5;
    const std::int32_t inner = r == 0 ? 4 : r == rows - 1 ? 6 : 3;
    const std::int32_t last = r == 0 ? 9 : r == rows - 1 ? 10 : 7;
    for (int c = 0; c < columns; ++c) picture[r][c] = c == 0 ? first : c == columns - 1 ? last : inner;
  }
  return picture;
}

TEST(HallOutline, SquareHallHoldsFiveOnTheLeftAndSevenOnTheRight) {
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
  EXPECT_EQ(PictureOfHall(11, 11), expected);
}

TEST(HallOutline, NarrowHallIsItsRowsHighAndFewerColumnsWide) {
  const int columnsFewer = hall_rules::kOutlines[kNarrowOutline].columnsFewer;
  for (const testing::HallSize& h : testing::kAllHallSizes) {
    if (h.outline != kNarrowOutline) continue;
    const HallGeneration g = OutlinedHall(h.size, kNarrowOutline);
    EXPECT_EQ(g.hallSize, h.size);
    EXPECT_EQ(g.grid, PictureOfHall(h.size, h.size - columnsFewer)) << "size " << h.size;
  }
}

TEST(HallOutline, OnlyAHallAsLargeAsTheGridLeavesNoEmptyCell) {
  EXPECT_EQ(testing::CountCode(OutlinedHall(kHallSide, kSquareOutline).grid, TILE_EMPTY), 0);
  for (const testing::HallSize& h : testing::kAllHallSizes) {
    const HallGeneration g = OutlinedHall(h.size, h.outline);
    if (h.outline == kSquareOutline && h.size == kHallSide) continue;
    for (int i = 0; i < kHallSide; ++i) {
      EXPECT_EQ(g.grid[i][kHallSide - 1], TILE_EMPTY) << h.outline << "/" << h.size << " row " << i;
      EXPECT_EQ(g.grid[kHallSide - 1][i], TILE_EMPTY) << h.outline << "/" << h.size << " column " << i;
    }
  }
}

}  // namespace
}  // namespace varnak
