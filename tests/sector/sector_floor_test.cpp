/*
 * Runs the sector generator on many seeds and checks the structure of the finished floors, then
 * checks that a reused generation holds nothing over. Small predicates sort tile codes by range,
 * and a flood fill over the walkable ones tells whether a floor hangs together. The first test
 * keeps one generation and resets it after each seed; the second runs a used generation without a
 * reset against a fresh one.
 */
#include <array>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "floor/floor_file.h"
#include "gen_sector/sector_driver.h"
#include "test_support.h"

namespace varnak {
namespace {

using testing::CountCode;

bool AllowedInSectorFloor(std::int32_t code) {
  // The ranges rest on the numeric order of the tile codes; a code added inside one is let through
  // here without a change.
  return code == TILE_EMPTY || (code >= TILE_FLOOR && code <= TILE_DOORWAY_W) ||
         (code >= TILE_MONSTER && code <= TILE_ENTRANCE);
}

bool Walkable(std::int32_t code) {
  return code == TILE_FLOOR || (code >= TILE_DOOR_N && code <= TILE_DOORWAY_W) || code >= TILE_MONSTER;
}

bool Passage(std::int32_t code) { return code >= TILE_CORRIDOR_V && code <= TILE_DOORWAY_W; }

// Number of walkable cells reachable from the first one through side neighbours.
int ReachableWalkable(const DungeonGrid& grid, int& total) {
  total = 0;
  int start = -1;
  for (int i = 0; i < 576; ++i) {
    if (Walkable(grid.cells[static_cast<std::size_t>(i)])) {
      ++total;
      if (start < 0) start = i;
    }
  }
  if (start < 0) return 0;
  std::array<bool, 576> seen{};
  std::vector<int> stack{start};
  // Cells are marked when pushed, not when popped, so none is stacked or counted twice.
  seen[static_cast<std::size_t>(start)] = true;
  int reached = 0;
  while (!stack.empty()) {
    const int i = stack.back();
    stack.pop_back();
    ++reached;
    const int r = i / 24, c = i % 24;
    const int neighbours[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
    for (const auto& n : neighbours) {
      // Must come before flattening: the right neighbour of row 2, column 23 would give 2 * 24 +
      // 24 = 72, which is row 3, column 0.
      if (n[0] < 0 || n[0] > 23 || n[1] < 0 || n[1] > 23) continue;
      const int j = n[0] * 24 + n[1];
      if (!seen[static_cast<std::size_t>(j)] && Walkable(grid[n[0]][n[1]])) {
        seen[static_cast<std::size_t>(j)] = true;
        stack.push_back(j);
      }
    }
  }
  return reached;
}

TEST(SectorFloor, InvariantsOverManySeeds) {
  auto g = std::make_unique<SectorGeneration>();
  for (std::uint32_t seed = 0; seed < 20000; ++seed) {
    // The odd multiplier wraps modulo 2^32, so the seeds spread out and stay distinct: 2 becomes
    // 1013904226.
    GenerateSectorFloor(*g, seed * 2654435761u);
    const DungeonGrid& grid = g->grid;
    ASSERT_EQ(CountCode(grid, TILE_STAIRS), 1) << seed;
    ASSERT_EQ(CountCode(grid, TILE_ENTRANCE), 1) << seed;
    for (std::int32_t code : grid.cells) ASSERT_TRUE(AllowedInSectorFloor(code)) << "code " << code;
    int total = 0;
    // total is bound by reference and read only after the call has filled it.
    ASSERT_EQ(ReachableWalkable(grid, total), total) << "disconnected floor, seed " << seed;
    for (int r = 0; r < 24; ++r) {
      for (int c = 0; c < 24; ++c) {
        if (grid[r][c] < TILE_CORRIDOR_V || grid[r][c] > TILE_BEND_NE) continue;
        // Keeps the four neighbour reads below inside the grid.
        ASSERT_TRUE(r > 0 && r < 23 && c > 0 && c < 23);
        const int open = Passage(grid[r - 1][c]) + Passage(grid[r + 1][c]) + Passage(grid[r][c - 1]) +
                         Passage(grid[r][c + 1]);
        // One would be a dead end and three a junction.
        ASSERT_EQ(open, 2) << "corridor cell " << r << "," << c << " seed " << seed;
      }
    }
    ResetGeneration(*g);
  }
}

// A generation that made other floors before, with no reset between, gives
// the floor and the records of a fresh one.
TEST(SectorFloor, SameSeedSameFloorWhateverTheStateHeldBefore) {
  auto used = std::make_unique<SectorGeneration>();
  const std::uint32_t seeds[] = {0u, 1u, 12345u, 0xFFFFFFFFu, 99u};
  for (std::uint32_t seed : seeds) {
    SCOPED_TRACE(seed);
    auto fresh = std::make_unique<SectorGeneration>();
    GenerateSectorFloor(*fresh, seed);
    GenerateSectorFloor(*used, seed ^ 0x5A5A5A5Au);  // leaves a floor, rooms and corridor ends behind
    GenerateSectorFloor(*used, seed);
    EXPECT_EQ(FormatFloorFile(used->grid, 0), FormatFloorFile(fresh->grid, 0));
    EXPECT_EQ(used->grid, fresh->grid);
    EXPECT_TRUE(used->rooms == fresh->rooms);
    EXPECT_TRUE(used->floor == fresh->floor);
    EXPECT_TRUE(used->verticalEnds == fresh->verticalEnds);
    EXPECT_TRUE(used->horizontalEnds == fresh->horizontalEnds);
    EXPECT_EQ(used->furnishWidened, fresh->furnishWidened);
  }
}

}  // namespace
}  // namespace varnak
