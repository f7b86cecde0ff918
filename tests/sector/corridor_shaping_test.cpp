#include <algorithm>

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

using sector_rules::kGuideLines;
using sector_rules::kTrimSegment;

SectorGeneration Lines() {
  SectorGeneration g;
  reference::DrawGuideLines(g);
  return g;
}

void Shape(SectorGeneration& g) {
  reference::TrimGuideLines(g);
  reference::ShapeBends(g);
}

bool IsGuideLine(int i) { return std::find(kGuideLines.begin(), kGuideLines.end(), i) != kGuideLines.end(); }

// The first cell along a line from `from` on such that it and the next
// `more` cells lie in one trimming segment and none of them on a guide line.
int FirstRunInOneSegment(int from, int more) {
  for (int i = from; i + more < kDungeonSide; ++i) {
    bool fits = (i + more) / kTrimSegment == i / kTrimSegment;
    for (int k = 0; k <= more; ++k) fits = fits && !IsGuideLine(i + k);
    if (fits) return i;
  }
  ADD_FAILURE() << "no run of " << more + 1 << " cells in one trimming segment from " << from;
  return from;
}

// Every cell of column `column` outside rows first..last is empty.
void ExpectColumnEmptyOutside(const SectorGeneration& g, int column, int first, int last) {
  for (int r = 0; r < kDungeonSide; ++r) {
    if (r < first || r > last) {
      EXPECT_EQ(g.grid[r][column], E) << "row " << r;
    }
  }
}

TEST(CorridorShaping, PairJoinedAlongTheLineWithTwoBends) {
  SectorGeneration g = Lines();
  // Upper corridor comes from the west, lower one two rows below from the east,
  // both in the first trimming segment.
  const int line = kGuideLines[0], upper = FirstRunInOneSegment(1, 2), lower = upper + 2;
  DrawCodes(g.grid, upper, line - 2, {{TILE_DOORWAY_E, H, H}});
  DrawCodes(g.grid, lower, line, {{H, H, TILE_DOORWAY_W}});
  Shape(g);
  EXPECT_EQ(g.grid[upper][line], TILE_BEND_SW);
  EXPECT_EQ(g.grid[upper + 1][line], V);
  EXPECT_EQ(g.grid[lower][line], TILE_BEND_NE);
  ExpectColumnEmptyOutside(g, line, upper, lower);
  EXPECT_EQ(g.grid[upper][line - 1], H);
  EXPECT_EQ(g.grid[lower][line + 1], H);
}

TEST(CorridorShaping, EndsOnOneCellStayStraight) {
  SectorGeneration g = Lines();
  const int line = kGuideLines[0], row = FirstRunInOneSegment(1, 0);
  DrawCodes(g.grid, row, line - 2, {{TILE_DOORWAY_E, H, H, H, TILE_DOORWAY_W}});
  Shape(g);
  EXPECT_EQ(g.grid[row][line], H);
  ExpectColumnEmptyOutside(g, line, row, row);
}

TEST(CorridorShaping, AdjacentEndsBecomeTwoBends) {
  SectorGeneration g = Lines();
  // Ends on neighbouring rows of a trimming segment past the first.
  const int line = kGuideLines[0], upper = FirstRunInOneSegment(kTrimSegment, 1);
  DrawCodes(g.grid, upper, line - 2, {{TILE_DOORWAY_E, H, H}});
  DrawCodes(g.grid, upper + 1, line, {{H, H, TILE_DOORWAY_W}});
  Shape(g);
  EXPECT_EQ(g.grid[upper][line], TILE_BEND_SW);
  EXPECT_EQ(g.grid[upper + 1][line], TILE_BEND_NE);
  ExpectColumnEmptyOutside(g, line, upper, upper + 1);
}

TEST(CorridorShaping, HorizontalLinePairAndOneCellCorridorAgainstDoorway) {
  SectorGeneration g = Lines();
  // A corridor from a bottom wall above the line and one from a top wall
  // below it, ends two columns apart in one segment between the vertical lines.
  const int line = kGuideLines[0], left = FirstRunInOneSegment(kGuideLines[0] + 1, 2), right = left + 2;
  DrawCodes(g.grid, line - 1, left, {{TILE_DOORWAY_S}, {V}});
  DrawCodes(g.grid, line, right, {{V}, {TILE_DOORWAY_N}});
  Shape(g);
  EXPECT_EQ(g.grid[line][left], TILE_BEND_NE);  // one-cell corridor: the doorway above counts as open
  EXPECT_EQ(g.grid[line][left + 1], H);
  EXPECT_EQ(g.grid[line][right], TILE_BEND_SW);
  for (int c = 0; c < kDungeonSide; ++c) {
    if (c < left || c > right) {
      EXPECT_EQ(g.grid[line][c], E) << "column " << c;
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
  const int line = kGuideLines[0];
  // Ends far apart: in the second row and in the last but one.
  DrawCodes(g.grid, 1, line - 2, {{TILE_DOORWAY_E, H, H}});
  DrawCodes(g.grid, kDungeonSide - 2, line, {{H, H, TILE_DOORWAY_W}});
  reference::TrimGuideLines(g);
  EXPECT_EQ(CountCode(g.grid, TILE_GUIDE_V) + CountCode(g.grid, TILE_GUIDE_H), 0);
  for (int row : kGuideLines) {
    for (int column : kGuideLines) EXPECT_EQ(g.grid[row][column], E);
  }
}

}  // namespace
}  // namespace varnak
