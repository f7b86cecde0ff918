#include "floor/tile_grid.h"

#include <gtest/gtest.h>

#include "floor/dungeon_grid.h"
#include "floor/fixed_list.h"

namespace varnak {
namespace {

// Reads cell (r, c) through the grid's own indexing.
std::int32_t Read(const DungeonGrid& grid, int r, int c) { return grid[r][c]; }

TEST(TileGridBounds, IndicesOutsideTheSquareStopDebugAndSanitizerBuilds) {
  if (!VARNAK_CHECK_GRID_BOUNDS) GTEST_SKIP() << "indices are checked in debug and sanitizer builds only";
  const DungeonGrid grid;
  // Past the last column would read the next row's first cell, past the last
  // row whatever follows the grid.
  EXPECT_DEATH(Read(grid, 3, 24), "column index 24 outside 0..23");
  EXPECT_DEATH(Read(grid, 3, -1), "column index -1");
  EXPECT_DEATH(Read(grid, 24, 0), "row index 24 outside 0..23");
  EXPECT_DEATH(Read(grid, -1, 5), "row index -1");
  EXPECT_EQ(Read(grid, 23, 23), TILE_EMPTY);
}

TEST(FixedList, KeepsOrderAndStopsBeyondItsCapacity) {
  FixedList<int, 3> list = {4, 5};
  list.push_back(6);
  EXPECT_EQ(list, (FixedList<int, 3>{4, 5, 6}));
  EXPECT_NE(list, (FixedList<int, 3>{4, 5}));
  EXPECT_DEATH(list.push_back(7), "fixed list full");
  list.clear();
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace varnak
