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

using area_rules::kMapSide;
using area_rules::kMinAreaSide;
using area_rules::kSplitDirectionModulus;
using area_rules::kSplittableSide;
using testing::DrawRemainderIs;

// Direction draws: a multiple of the direction modulus splits vertically,
// anything else horizontally.
constexpr DrawRemainderIs kVertical{kSplitDirectionModulus, 0};
constexpr DrawRemainderIs kHorizontal{kSplitDirectionModulus, 1};
constexpr DrawRemainderIs kAnyDraw{1, 0};

// How many places a line across `side` cells may take.
constexpr int LinePlaces(int side) { return side - 2 * kMinAreaSide; }

// The whole map, split in five leaves by draws chosen from the rules, depth
// first: the first part is split and its parts finished before the second.
TEST(SplitArea, WorkedExampleFromChosenDraws) {
  constexpr int K = kMinAreaSide, S = kMapSide;
  // The right part of the root is split once more across: it must hold two
  // smallest areas and a line.
  if constexpr (S - K - 1 < kSplittableSide) GTEST_SKIP() << "the map holds no three smallest areas across";
  // The second line of the right part goes halfway along the places it may
  // take, so that neither part is wide enough for a split.
  constexpr int half = LinePlaces(S - K - 1) / 2;
  auto g = std::make_unique<AreaGeneration>();
  g->random.Seed(testing::SeedForDrawRemainders({
      kVertical,
      {LinePlaces(S), 0},  // root: a line after the first K columns
      kHorizontal,
      {LinePlaces(S), 0},  // left part: a line after its first K rows
      kAnyDraw,            // its top, K by K: a leaf either way
      kVertical,           // its bottom, K wide: a leaf
      kHorizontal,
      {LinePlaces(S), LinePlaces(S) - 1},  // right part: its last K rows split off
      kVertical,
      {LinePlaces(S - K - 1), half},  // its top: a line across
      kVertical,
      kVertical,    // both parts too narrow: leaves
      kHorizontal,  // its bottom, K tall: a leaf
  }));
  const RandomSource before = g->random;
  reference::SplitArea(*g, testing::kWholeMap);

  EXPECT_EQ(DrawsBetween(before, g->random), 13);
  const int third = 2 * K + 1 + half;  // the column of the last line
  const std::vector<Area> leaves = {Leaf(0, 0, K, K), Leaf(0, K + 1, K, S - K - 1),
                                    Leaf(K + 1, 0, third - K - 1, S - K - 1),
                                    Leaf(third + 1, 0, S - third - 1, S - K - 1), Leaf(K + 1, S - K, S - K - 1, K)};
  EXPECT_EQ(std::vector<Area>(g->areas.begin(), g->areas.end()), leaves);
  EXPECT_EQ(
      g->grid,
      GridOfLines(
          {{true, K, 0, S - 1}, {false, K, 0, K - 1}, {false, S - K - 1, K + 1, S - 1}, {true, third, 0, S - K - 2}}));
}

TEST(SplitArea, LineAndHalvesForAPositionDraw) {
  constexpr int K = kMinAreaSide, S = kMapSide;
  struct Case {
    bool vertical;
    Area parent;
    int draw;
    Area first, second;
    Line line;
  };
  // An area four cells taller than the smallest splittable side: its line
  // has five places.
  constexpr Area kTaller = Leaf(3, 2, 10, kSplittableSide + 4);
  const Case cases[] = {
      // A multiple of the places a line may take puts it as far left as it may go.
      {true,
       testing::kWholeMap,
       LinePlaces(S) * 7,
       Leaf(0, 0, K, S),
       Leaf(K + 1, 0, S - K - 1, S),
       {true, K, 0, S - 1}},
      // The last place: as far right as it may go.
      {true,
       testing::kWholeMap,
       LinePlaces(S) - 1,
       Leaf(0, 0, S - K - 1, S),
       Leaf(S - K, 0, K, S),
       {true, S - K - 1, 0, S - 1}},
      // An area of the smallest splittable width has one place for the
      // line, whatever the draw: both halves are as narrow as an area may be.
      {true, Leaf(7, 8, kSplittableSide, K), 32767, Leaf(7, 8, K, K), Leaf(8 + K, 8, K, K), {true, 7 + K, 8, 7 + K}},
      {false,
       kTaller,
       2 * LinePlaces(kTaller.h) + 3,
       Leaf(3, 2, 10, K + 3),
       Leaf(3, K + 6, 10, kTaller.h - K - 4),
       {false, K + 5, 3, 12}},
      {false,
       testing::kWholeMap,
       2 * LinePlaces(S) - 1,
       Leaf(0, 0, S, S - K - 1),
       Leaf(0, S - K, S, K),
       {false, S - K - 1, 0, S - 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.parent));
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
  constexpr int K = kMinAreaSide;
  struct Case {
    Area area;
    int firstDraw;
    std::vector<Area> leaves;
    int draws;
  };
  const Case cases[] = {
      // The smallest splittable width splits into two halves as narrow as
      // an area may be, which cannot split again.
      {Leaf(0, 0, kSplittableSide, K), kVertical.remainder, {Leaf(0, 0, K, K), Leaf(K + 1, 0, K, K)}, 4},
      // Too narrow for the drawn direction: a leaf, even though it is as
      // tall as the map.
      {Leaf(0, 0, kSplittableSide - 1, kMapSide),
       kSplitDirectionModulus * 3,
       {Leaf(0, 0, kSplittableSide - 1, kMapSide)},
       1},
      {Leaf(0, 0, kMapSide, kSplittableSide - 1),
       kHorizontal.remainder,
       {Leaf(0, 0, kMapSide, kSplittableSide - 1)},
       1},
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
  // Areas at least kMinAreaSide wide with a line between two: no more than
  // this many side by side, nor above each other.
  constexpr int kMostAcross = (kMapSide + 1) / (kMinAreaSide + 1);
  auto g = std::make_unique<AreaGeneration>();
  for (std::uint32_t seed = 0; seed < 3000; ++seed) {
    testing::StartGeneration(*g, seed * 2654435761u);
    const RandomSource before = g->random;
    reference::SplitArea(*g, testing::kWholeMap);
    const int n = static_cast<int>(g->areas.size());
    ASSERT_GE(n, 2) << seed;
    ASSERT_LE(n, kMostAcross * kMostAcross) << seed;
    ASSERT_EQ(DrawsBetween(before, g->random), 3 * n - 2) << seed;

    // Every cell is covered exactly once, by a leaf or by a line cell.
    int cover[kDungeonSide][kDungeonSide] = {};
    for (int r = 0; r < kDungeonSide; ++r) {
      for (int c = 0; c < kDungeonSide; ++c) cover[r][c] = g->grid[r][c] != TILE_EMPTY;
    }
    for (const Area& a : g->areas) {
      ASSERT_GE(a.w, kMinAreaSide) << seed;
      ASSERT_GE(a.h, kMinAreaSide) << seed;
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
