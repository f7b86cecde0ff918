#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "area_test_support.h"
#include "test_support.h"

namespace varnak {
namespace {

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
  EXPECT_EQ(g->grid[8][10], TILE_STUB_N);
  EXPECT_EQ(g->grid[9][10], TILE_TEE_NO_W);
  for (int r = 10; r <= 14; ++r) EXPECT_EQ(g->grid[r][10], TILE_CORRIDOR_V) << r;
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
  std::vector<std::int32_t> expected = {0, 0, 0, TILE_STUB_W, TILE_TEE_NO_N};
  expected.resize(19, TILE_CORRIDOR_H);
  expected.insert(expected.end(), {TILE_TEE_NO_S, TILE_STUB_E, 0, 0, 0});
  EXPECT_EQ(row, expected);
}

TEST(LineSteps, LineFromTheBottomAndRightEdgesLeavesSouthAndEastStubs) {
  auto g = std::make_unique<AreaGeneration>();
  for (int r = 12; r < kDungeonSide; ++r) g->grid[r][3] = TILE_GUIDE_V;
  g->grid[20][3] = TILE_CORRIDOR_H;
  for (int c = 10; c < kDungeonSide; ++c) g->grid[8][c] = TILE_GUIDE_H;
  g->grid[8][15] = TILE_CORRIDOR_V;
  reference::TrimLineStubs(*g);
  EXPECT_EQ(g->grid[21][3], TILE_STUB_S);
  EXPECT_EQ(g->grid[22][3], TILE_EMPTY);
  EXPECT_EQ(g->grid[23][3], TILE_EMPTY);
  EXPECT_EQ(g->grid[19][3], TILE_GUIDE_V);  // beyond the first run end: untouched
  EXPECT_EQ(g->grid[12][3], TILE_GUIDE_V);
  EXPECT_EQ(g->grid[8][16], TILE_STUB_E);
  for (int c = 17; c < kDungeonSide; ++c) EXPECT_EQ(g->grid[8][c], TILE_EMPTY) << c;
  EXPECT_EQ(g->grid[8][10], TILE_GUIDE_H);
}

TEST(ShapeJunctions, CodeForEachSetOfOpenNeighbours) {
  // Open neighbours hold the lowest open code, closed ones the highest
  // closed code, so the threshold is tested on both sides.
  constexpr std::int32_t kOpen = TILE_CORRIDOR_V;
  constexpr std::int32_t kClosed = TILE_DOOR_W;
  struct Case {
    bool up, down, left, right;
    std::int32_t code;  // kKeep: the cell keeps its own code
  };
  constexpr std::int32_t kKeep = -1;
  const Case cases[] = {
      {false, false, false, false, kKeep},      {true, true, false, false, kKeep},
      {false, false, true, true, kKeep},        {true, false, true, false, kKeep},
      {false, true, false, true, kKeep},        {true, false, false, false, kKeep},
      {true, true, true, false, TILE_TEE_NO_E}, {true, true, false, true, TILE_TEE_NO_W},
      {true, false, true, true, TILE_TEE_NO_S}, {false, true, true, true, TILE_TEE_NO_N},
      {true, true, true, true, TILE_CROSS},
  };
  for (std::int32_t own : {TILE_CORRIDOR_V, TILE_CORRIDOR_H}) {
    for (const Case& c : cases) {
      auto g = std::make_unique<AreaGeneration>();
      auto side = [](bool open) { return open ? kOpen : kClosed; };
      testing::DrawCodes(g->grid, 4, 4, {{0, side(c.up), 0}, {side(c.left), own, side(c.right)}, {0, side(c.down), 0}});
      reference::ShapeJunctions(*g);
      EXPECT_EQ(g->grid[5][5], c.code == kKeep ? own : c.code)
          << own << " up " << c.up << " down " << c.down << " left " << c.left << " right " << c.right;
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
  testing::DrawCodes(expected, 2, 2,
                     {{0, 0, TILE_STUB_N, 0, 0},
                      {0, TILE_DOOR_E, TILE_DOORWAY_E, TILE_CORRIDOR_V, 0},
                      {0, 0, TILE_CORRIDOR_V, 0, 0},
                      {TILE_CORRIDOR_H, TILE_TEE_NO_N, TILE_CROSS, TILE_TEE_NO_N, TILE_CORRIDOR_H},
                      {0, TILE_DOORWAY_N, TILE_TEE_NO_S, TILE_DOORWAY_S, 0}});
  EXPECT_EQ(g->grid, expected);
}

TEST(LineSteps, WorkedExampleSeed12345) {
  auto g = std::make_unique<AreaGeneration>();
  testing::StartGeneration(*g, 12345);
  reference::SplitArea(*g, testing::kWholeMap);
  fast::PlaceAreaRooms(*g);
  fast::DigCorridors(*g);
  const RandomSource before = g->random;
  RunLineSteps(*g);
  EXPECT_EQ(before.State(), g->random.State());  // no draws

  std::vector<std::int32_t> column6(kDungeonSide, TILE_CORRIDOR_V);
  const std::pair<int, std::int32_t> special6[] = {{0, 0},   {1, 26},  {2, 43},  {7, 43},  {9, 41},  {11, 43},
                                                   {14, 43}, {15, 41}, {18, 43}, {21, 41}, {22, 28}, {23, 0}};
  for (auto [r, code] : special6) column6[static_cast<std::size_t>(r)] = code;
  for (int r = 0; r < kDungeonSide; ++r) {
    EXPECT_EQ(g->grid[r][6], column6[static_cast<std::size_t>(r)]) << "row " << r;
  }
  struct Cell {
    int r, c;
    std::int32_t code;
  };
  const Cell cells[] = {{0, 17, 0}, {1, 17, 0},  {2, 17, 26}, {3, 17, 44}, {7, 21, 42}, {7, 22, 27}, {7, 23, 0},
                        {15, 0, 0}, {15, 1, 29}, {15, 2, 40}, {15, 3, 42}, {7, 9, 40},  {7, 10, 42}};
  for (const Cell& cell : cells) {
    EXPECT_EQ(g->grid[cell.r][cell.c], cell.code) << cell.r << "," << cell.c;
  }
}

}  // namespace
}  // namespace varnak
