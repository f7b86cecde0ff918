#include <gtest/gtest.h>

#include "gen_sector/reference/sector_reference.h"
#include "test_support.h"

namespace varnak {
namespace {

using testing::CountCode;
using testing::DrawCodes;

constexpr std::int32_t E = TILE_EMPTY;
constexpr std::int32_t H = TILE_CORRIDOR_H;
constexpr std::int32_t V = TILE_CORRIDOR_V;

SectorGeneration Lines() {
  SectorGeneration g;
  reference::DrawGuideLines(g);
  return g;
}

void Shape(SectorGeneration& g) {
  reference::TrimGuideLines(g);
  reference::ShapeBends(g);
}

TEST(CorridorShaping, PairJoinedAlongColumnSevenWithTwoBends) {
  SectorGeneration g = Lines();
  // Upper corridor comes from the west on row 2, lower one from the east on row 4.
  DrawCodes(g.grid, 2, 5, {{TILE_DOORWAY_E, H, H}});
  DrawCodes(g.grid, 4, 7, {{H, H, TILE_DOORWAY_W}});
  Shape(g);
  EXPECT_EQ(g.grid[2][7], TILE_BEND_SW);
  EXPECT_EQ(g.grid[3][7], V);
  EXPECT_EQ(g.grid[4][7], TILE_BEND_NE);
  for (int r : {0, 1, 5, 6, 7}) EXPECT_EQ(g.grid[r][7], E) << "row " << r;
  EXPECT_EQ(g.grid[2][6], H);
  EXPECT_EQ(g.grid[4][8], H);
}

TEST(CorridorShaping, EndsOnOneCellStayStraight) {
  SectorGeneration g = Lines();
  DrawCodes(g.grid, 3, 5, {{TILE_DOORWAY_E, H, H, H, TILE_DOORWAY_W}});
  Shape(g);
  EXPECT_EQ(g.grid[3][7], H);
  for (int r = 0; r < 9; ++r) {
    if (r != 3) {
      EXPECT_EQ(g.grid[r][7], E) << "row " << r;
    }
  }
}

TEST(CorridorShaping, AdjacentEndsBecomeTwoBends) {
  SectorGeneration g = Lines();
  // A pair of sectors 4 and 5 meeting column 7 on rows 11 and 12.
  DrawCodes(g.grid, 11, 5, {{TILE_DOORWAY_E, H, H}});
  DrawCodes(g.grid, 12, 7, {{H, H, TILE_DOORWAY_W}});
  Shape(g);
  EXPECT_EQ(g.grid[11][7], TILE_BEND_SW);
  EXPECT_EQ(g.grid[12][7], TILE_BEND_NE);
  for (int r = 0; r < 24; ++r) {
    if (r != 11 && r != 12) {
      EXPECT_EQ(g.grid[r][7], E) << "row " << r;
    }
  }
}

TEST(CorridorShaping, HorizontalLinePairAndOneCellCorridorAgainstDoorway) {
  SectorGeneration g = Lines();
  // Sector 2 (bottom wall on row 5) and sector 5 (top wall on row 9), ends at columns 11 and 13.
  DrawCodes(g.grid, 6, 11, {{TILE_DOORWAY_S}, {V}});
  DrawCodes(g.grid, 7, 13, {{V}, {TILE_DOORWAY_N}});
  Shape(g);
  EXPECT_EQ(g.grid[7][11], TILE_BEND_NE);  // one-cell corridor: the doorway above counts as open
  EXPECT_EQ(g.grid[7][12], H);
  EXPECT_EQ(g.grid[7][13], TILE_BEND_SW);
  for (int c = 0; c < 24; ++c) {
    if (c < 11 || c > 13) {
      EXPECT_EQ(g.grid[7][c], E) << "column " << c;
    }
  }
}

TEST(CorridorShaping, LinesWithoutPairsVanish) {
  SectorGeneration g = Lines();
  Shape(g);
  EXPECT_EQ(g.grid, DungeonGrid{});
}

TEST(CorridorShaping, NoGuideCodeRemainsAndCrossingsAreErased) {
  SectorGeneration g = Lines();
  DrawCodes(g.grid, 2, 5, {{TILE_DOORWAY_E, H, H}});
  DrawCodes(g.grid, 21, 7, {{H, H, TILE_DOORWAY_W}});  // ends far apart in different segments
  reference::TrimGuideLines(g);
  EXPECT_EQ(CountCode(g.grid, TILE_GUIDE_V) + CountCode(g.grid, TILE_GUIDE_H), 0);
  for (int line : {7, 16}) {
    EXPECT_EQ(g.grid[7][line], E);
    EXPECT_EQ(g.grid[16][line], E);
  }
}

}  // namespace
}  // namespace varnak
