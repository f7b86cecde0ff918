#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "area_test_support.h"
#include "test_support.h"

namespace varnak {
namespace {

using area_rules::kCrossing;
using area_rules::kDown;
using area_rules::kHorizontalLineCorridor;
using area_rules::kJunctionRules;
using area_rules::kLeft;
using area_rules::kRight;
using area_rules::kUp;
using area_rules::kVerticalLineCorridor;

// The code of the junction rule for exactly the open neighbours `open`, or
// of the crossing for all four.
std::int32_t JunctionCode(unsigned open) {
  if (open == (kUp | kDown | kLeft | kRight)) return kCrossing.code;
  for (const area_rules::JunctionRule& rule : kJunctionRules) {
    if (rule.open == open) return rule.code;
  }
  ADD_FAILURE() << "no junction rule for the open neighbours " << open;
  return TILE_EMPTY;
}

void RunLineSteps(AreaGeneration& g) {
  reference::TrimLineStubs(g);
  reference::LinesToCorridors(g);
  reference::ShapeJunctions(g);
}

TEST(LineSteps, VerticalLineFromTheTopEdgeIsCutBackToItsFirstRunEnd) {
  auto g = std::make_unique<AreaGeneration>();
  // Column 10, rows 0 to 14; the west run of the area to the right ends on
  // it in row 9, and nothing comes from the left in that row.
  for (int r = 0; r <= 14; ++r) g->grid[r][10] = TILE_GUIDE_V;
  testing::DrawCodes(g->grid, 9, 10, {{TILE_CORRIDOR_H, TILE_DOORWAY_W, TILE_DOOR_W}});
  RunLineSteps(*g);
  for (int r = 0; r <= 7; ++r) EXPECT_EQ(g->grid[r][10], TILE_EMPTY) << r;
  EXPECT_EQ(g->grid[8][10], area_rules::kStubFromTop);
  EXPECT_EQ(g->grid[9][10], JunctionCode(kUp | kDown | kRight));
  for (int r = 10; r <= 14; ++r) EXPECT_EQ(g->grid[r][10], kVerticalLineCorridor) << r;
  EXPECT_EQ(g->grid[15][10], TILE_EMPTY);
  EXPECT_EQ(g->grid[9][11], TILE_DOORWAY_W);
}

TEST(LineSteps, LineAcrossTheWholeMapIsCutBackFromBothEnds) {
  auto g = std::make_unique<AreaGeneration>();
  for (int c = 0; c < kDungeonSide; ++c) g->grid[5][c] = TILE_GUIDE_H;
  // A north run from below ends in column 4, a south run from above in column 19.
  testing::DrawCodes(g->grid, 5, 4, {{TILE_CORRIDOR_V}, {TILE_DOORWAY_N}, {TILE_DOOR_N}});
  testing::DrawCodes(g->grid, 3, 19, {{TILE_DOOR_S}, {TILE_DOORWAY_S}, {TILE_CORRIDOR_V}});
  RunLineSteps(*g);
  std::vector<std::int32_t> row(&g->grid[5][0], &g->grid[5][0] + kDungeonSide);
  std::vector<std::int32_t> expected = {0, 0, 0, area_rules::kStubFromLeft, JunctionCode(kDown | kLeft | kRight)};
  expected.resize(19, kHorizontalLineCorridor);
  expected.insert(expected.end(), {JunctionCode(kUp | kLeft | kRight), area_rules::kStubFromRight, 0, 0, 0});
  EXPECT_EQ(row, expected);
}

TEST(LineSteps, LineFromTheBottomAndRightEdgesLeavesSouthAndEastStubs) {
  auto g = std::make_unique<AreaGeneration>();
  for (int r = 12; r < kDungeonSide; ++r) g->grid[r][3] = TILE_GUIDE_V;
  g->grid[20][3] = TILE_CORRIDOR_H;
  for (int c = 10; c < kDungeonSide; ++c) g->grid[8][c] = TILE_GUIDE_H;
  g->grid[8][15] = TILE_CORRIDOR_V;
  reference::TrimLineStubs(*g);
  EXPECT_EQ(g->grid[21][3], area_rules::kStubFromBottom);
  EXPECT_EQ(g->grid[22][3], TILE_EMPTY);
  EXPECT_EQ(g->grid[23][3], TILE_EMPTY);
  EXPECT_EQ(g->grid[19][3], TILE_GUIDE_V);  // beyond the first run end: untouched
  EXPECT_EQ(g->grid[12][3], TILE_GUIDE_V);
  EXPECT_EQ(g->grid[8][16], area_rules::kStubFromRight);
  for (int c = 17; c < kDungeonSide; ++c) EXPECT_EQ(g->grid[8][c], TILE_EMPTY) << c;
  EXPECT_EQ(g->grid[8][10], TILE_GUIDE_H);
}

TEST(ShapeJunctions, CodeForEachSetOfOpenNeighbours) {
  // Open neighbours hold the lowest open code, closed ones the highest
  // closed code, so the threshold is tested on both sides.
  constexpr std::int32_t kOpen = area_rules::kLowestOpenCode;
  constexpr std::int32_t kClosed = area_rules::kLowestOpenCode - 1;
  constexpr std::int32_t kKeep = -1;  // the cell keeps its own code
  struct Case {
    unsigned open;
    std::int32_t code;
  };
  std::vector<Case> cases = {{0, kKeep},           {kUp | kDown, kKeep},    {kLeft | kRight, kKeep},
                             {kUp | kLeft, kKeep}, {kDown | kRight, kKeep}, {kUp, kKeep}};
  for (const area_rules::JunctionRule& rule : kJunctionRules) cases.push_back({rule.open, rule.code});
  cases.push_back({kUp | kDown | kLeft | kRight, kCrossing.code});
  for (std::int32_t own : {TILE_CORRIDOR_V, TILE_CORRIDOR_H}) {
    for (const Case& c : cases) {
      auto g = std::make_unique<AreaGeneration>();
      auto side = [](unsigned open) { return open != 0 ? kOpen : kClosed; };
      testing::DrawCodes(g->grid, 4, 4,
                         {{0, side(c.open & kUp), 0},
                          {side(c.open & kLeft), own, side(c.open & kRight)},
                          {0, side(c.open & kDown), 0}});
      reference::ShapeJunctions(*g);
      EXPECT_EQ(g->grid[5][5], c.code == kKeep ? own : c.code) << own << " open " << c.open;
    }
  }
}

TEST(ShapeJunctions, ReshapedNeighboursStayOpenAndOtherCodesAreKept) {
  auto g = std::make_unique<AreaGeneration>();
  // Cells reshaped earlier in the pass (the row of 17) still count as open for
  // the cell below them; doorways, stubs and doors keep their codes whatever
  // their neighbours.
  testing::DrawCodes(g->grid, 2, 2,
                     {{0, 0, TILE_STUB_N, 0, 0},
                      {0, TILE_DOOR_E, TILE_DOORWAY_E, TILE_CORRIDOR_V, 0},
                      {0, 0, TILE_CORRIDOR_V, 0, 0},
                      {TILE_CORRIDOR_H, TILE_CORRIDOR_H, TILE_CORRIDOR_H, TILE_CORRIDOR_H, TILE_CORRIDOR_H},
                      {0, TILE_DOORWAY_N, TILE_CORRIDOR_V, TILE_DOORWAY_S, 0}});
  reference::ShapeJunctions(*g);
  DungeonGrid expected;
  testing::DrawCodes(
      expected, 2, 2,
      {{0, 0, TILE_STUB_N, 0, 0},
       {0, TILE_DOOR_E, TILE_DOORWAY_E, TILE_CORRIDOR_V, 0},
       {0, 0, TILE_CORRIDOR_V, 0, 0},
       {TILE_CORRIDOR_H, JunctionCode(kDown | kLeft | kRight), JunctionCode(kUp | kDown | kLeft | kRight),
        JunctionCode(kDown | kLeft | kRight), TILE_CORRIDOR_H},
       {0, TILE_DOORWAY_N, JunctionCode(kUp | kLeft | kRight), TILE_DOORWAY_S, 0}});
  EXPECT_EQ(g->grid, expected);
}

// On whole floors: the lines become corridors, cut back from the map edges
// to stubs, and every cell where a run ends on a line becomes a junction.
TEST(LineSteps, LinesBecomeCorridorsStubsAndJunctionsForManySeeds) {
  const auto isStub = [](std::int32_t code) {
    return code == area_rules::kStubFromTop || code == area_rules::kStubFromBottom ||
           code == area_rules::kStubFromLeft || code == area_rules::kStubFromRight;
  };
  const auto isJunction = [](std::int32_t code) {
    for (const area_rules::JunctionRule& rule : kJunctionRules) {
      if (code == rule.code) return true;
    }
    return code == kCrossing.code;
  };
  auto g = std::make_unique<AreaGeneration>();
  for (std::uint32_t seed = 0; seed < 2000; ++seed) {
    testing::StartGeneration(*g, seed * 2654435761u + 99u);
    reference::SplitArea(*g, testing::kWholeMap);
    reference::PlaceAreaRooms(*g);
    reference::DigCorridors(*g);
    const DungeonGrid before = g->grid;
    const RandomSource random = g->random;
    RunLineSteps(*g);
    ASSERT_EQ(g->random.State(), random.State()) << "no draws, seed " << seed;
    for (std::size_t k = 0; k < g->grid.cells.size(); ++k) {
      const std::int32_t was = before.cells[k], now = g->grid.cells[k];
      if (was == TILE_GUIDE_V) {
        ASSERT_TRUE(now == TILE_EMPTY || now == kVerticalLineCorridor || isStub(now) || isJunction(now))
            << seed << " cell " << k << ": " << now;
      } else if (was == TILE_GUIDE_H) {
        ASSERT_TRUE(now == TILE_EMPTY || now == kHorizontalLineCorridor || isStub(now) || isJunction(now))
            << seed << " cell " << k << ": " << now;
      } else if (was != TILE_CORRIDOR_V && was != TILE_CORRIDOR_H) {
        ASSERT_EQ(now, was) << seed << " cell " << k;  // rooms, doors, doorways
      }
    }
    for (std::size_t e = 0; e < g->runEndCount; ++e) {
      const std::int32_t end = g->grid.cells[g->runEndCells[e]];
      ASSERT_TRUE(isJunction(end)) << seed << " run end at cell " << g->runEndCells[e] << ": " << end;
    }
    // Each cut-back line end is a stub next to what is left of the line.
    for (const GridLine& line : g->lines) {
      const auto cell = [&](int k) { return line.vertical ? g->grid[k][line.at] : g->grid[line.at][k]; };
      if (line.first == 0) {
        ASSERT_TRUE(isStub(cell(0)) || cell(0) == TILE_EMPTY) << seed;
      }
      if (line.last == kDungeonSide - 1) {
        ASSERT_TRUE(isStub(cell(line.last)) || cell(line.last) == TILE_EMPTY) << seed;
      }
    }
  }
}

}  // namespace
}  // namespace varnak
