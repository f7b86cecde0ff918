#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "area_test_support.h"
#include "test_support.h"

namespace varnak {
namespace {

using testing::DrawsBetween;
using testing::Leaf;

struct Line {
  bool vertical;
  int at;        // column of a vertical line, row of a horizontal one
  int from, to;  // rows (or columns) it spans, inclusive
};

DungeonGrid GridOfLines(std::initializer_list<Line> lines) {
  DungeonGrid grid;
  for (const Line& l : lines) {
    for (int i = l.from; i <= l.to; ++i) {
      if (l.vertical) grid[i][l.at] = TILE_GUIDE_V;
      else grid[l.at][i] = TILE_GUIDE_H;
    }
  }
  return grid;
}

TEST(SplitArea, WorkedExampleSeed12345) {
  auto g = std::make_unique<AreaGeneration>();
  testing::StartGeneration(*g, 12345);
  const RandomSource before = g->random;
  reference::SplitArea(*g, testing::kWholeMap);

  EXPECT_EQ(DrawsBetween(before, g->random), 19);
  const std::vector<Area> leaves = {Leaf(0, 0, 6, 15), Leaf(0, 16, 6, 8), Leaf(7, 0, 10, 7), Leaf(18, 0, 6, 7),
                                    Leaf(7, 8, 7, 6),  Leaf(15, 8, 9, 6), Leaf(7, 15, 17, 9)};
  EXPECT_EQ(std::vector<Area>(g->areas.begin(), g->areas.end()), leaves);
  EXPECT_EQ(g->grid, GridOfLines({{true, 6, 0, 23},
                                  {false, 15, 0, 5},
                                  {false, 7, 7, 23},
                                  {true, 17, 0, 6},
                                  {false, 14, 7, 23},
                                  {true, 14, 8, 13}}));
}

TEST(SplitArea, LineAndHalvesForAPositionDraw) {
  struct Case {
    bool vertical;
    Area parent;
    int draw;
    Area first, second;
    Line line;
  };
  const Case cases[] = {
      // A multiple of 12 puts the root's line as far left as it may go.
      {true, Leaf(0, 0, 24, 24), 12 * 7, Leaf(0, 0, 6, 24), Leaf(7, 0, 17, 24), {true, 6, 0, 23}},
      {true, Leaf(0, 0, 24, 24), 11, Leaf(0, 0, 17, 24), Leaf(18, 0, 6, 24), {true, 17, 0, 23}},
      // 13 wide: R() % 1 is always 0 and both halves are 6 wide.
      {true, Leaf(7, 8, 13, 6), 32767, Leaf(7, 8, 6, 6), Leaf(14, 8, 6, 6), {true, 13, 8, 13}},
      {false, Leaf(3, 5, 10, 13), 5, Leaf(3, 5, 10, 6), Leaf(3, 12, 10, 6), {false, 11, 3, 12}},
      {false, Leaf(0, 0, 24, 24), 23, Leaf(0, 0, 24, 17), Leaf(0, 18, 24, 6), {false, 17, 0, 23}},
  };
  for (const Case& c : cases) {
    auto g = std::make_unique<AreaGeneration>();
    g->random.Seed(testing::SeedForNextDraw(c.draw));
    const RandomSource before = g->random;
    Area first, second;
    if (c.vertical) reference::SplitVertical(*g, c.parent, first, second);
    else reference::SplitHorizontal(*g, c.parent, first, second);
    EXPECT_EQ(DrawsBetween(before, g->random), 1);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
    EXPECT_EQ(g->grid, GridOfLines({c.line}));
  }
}

TEST(SplitArea, DrawnDirectionDecidesWhetherAnAreaSplits) {
  struct Case {
    Area area;
    int firstDraw;  // even: vertical, odd: horizontal
    std::vector<Area> leaves;
    int draws;
  };
  const Case cases[] = {
      // 13 wide splits into two 6-wide halves, which cannot split again.
      {Leaf(0, 0, 13, 6), 0, {Leaf(0, 0, 6, 6), Leaf(7, 0, 6, 6)}, 4},
      // Too narrow for the drawn direction: a leaf, even though it is 24 tall.
      {Leaf(0, 0, 12, 24), 2, {Leaf(0, 0, 12, 24)}, 1},
      {Leaf(0, 0, 24, 12), 1, {Leaf(0, 0, 24, 12)}, 1},
  };
  for (const Case& c : cases) {
    auto g = std::make_unique<AreaGeneration>();
    g->random.Seed(testing::SeedForNextDraw(c.firstDraw));
    const RandomSource before = g->random;
    reference::SplitArea(*g, c.area);
    EXPECT_EQ(std::vector<Area>(g->areas.begin(), g->areas.end()), c.leaves);
    EXPECT_EQ(DrawsBetween(before, g->random), c.draws);
  }
}

TEST(SplitArea, LeavesAndLinesTileTheMapForManySeeds) {
  auto g = std::make_unique<AreaGeneration>();
  for (std::uint32_t seed = 0; seed < 3000; ++seed) {
    testing::StartGeneration(*g, seed * 2654435761u);
    const RandomSource before = g->random;
    reference::SplitArea(*g, testing::kWholeMap);
    const int n = static_cast<int>(g->areas.size());
    ASSERT_GE(n, 2) << seed;
    ASSERT_LE(n, 9) << seed;
    ASSERT_EQ(DrawsBetween(before, g->random), 3 * n - 2) << seed;

    // Every cell is covered exactly once, by a leaf or by a line cell.
    int cover[kDungeonSide][kDungeonSide] = {};
    for (int r = 0; r < kDungeonSide; ++r) {
      for (int c = 0; c < kDungeonSide; ++c) cover[r][c] = g->grid[r][c] != TILE_EMPTY;
    }
    for (const Area& a : g->areas) {
      ASSERT_GE(a.w, 6) << seed;
      ASSERT_GE(a.h, 6) << seed;
      for (int r = a.y; r < a.y + a.h; ++r) {
        for (int c = a.x; c < a.x + a.w; ++c) ++cover[r][c];
      }
      // Lines flank every side that is not on the map edge, along its whole length.
      for (int r = a.y; r < a.y + a.h; ++r) {
        const bool west = a.x == 0 || g->grid[r][a.x - 1] == TILE_GUIDE_V;
        const bool east = a.x + a.w == kDungeonSide || g->grid[r][a.x + a.w] == TILE_GUIDE_V;
        ASSERT_TRUE(west && east) << seed << " row " << r;
      }
      for (int c = a.x; c < a.x + a.w; ++c) {
        const bool north = a.y == 0 || g->grid[a.y - 1][c] == TILE_GUIDE_H;
        const bool south = a.y + a.h == kDungeonSide || g->grid[a.y + a.h][c] == TILE_GUIDE_H;
        ASSERT_TRUE(north && south) << seed << " column " << c;
      }
    }
    for (int r = 0; r < kDungeonSide; ++r) {
      for (int c = 0; c < kDungeonSide; ++c) ASSERT_EQ(cover[r][c], 1) << seed << " " << r << "," << c;
    }
  }
}

// The line step works from the recorded lines: they must be exactly the
// lines drawn.
TEST(SplitArea, RecordsEveryDivisionLineItDraws) {
  for (std::uint32_t i = 0; i < 3000; ++i) {
    auto g = std::make_unique<AreaGeneration>();
    testing::StartGeneration(*g, i * 2654435761u);
    reference::SplitArea(*g, testing::kWholeMap);
    auto recorded = std::make_unique<AreaGeneration>();
    recorded->lines = g->lines;
    testing::DrawRecordedLines(*recorded);
    ASSERT_EQ(recorded->grid, g->grid) << "seed " << i * 2654435761u;
  }
}

}  // namespace
}  // namespace varnak
