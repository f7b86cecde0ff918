/*
 * Generates whole area floors from seeds and checks the finished grids. One test holds every cell
 * to the allowed codes, then compares the number of walkable cells with the number a flood fill
 * reaches from the first of them. The other generates one seed in a fresh and in a used
 * AreaGeneration and expects equal grids and area lists.
 */
#include <array>
#include <memory>
#include <queue>
#include <utility>

#include <gtest/gtest.h>

#include "area_test_support.h"
#include "gen_area/area_driver.h"
#include "test_support.h"

namespace varnak {
namespace {

using testing::CountCode;

// The ranges include both ends and rest on the numeric order of the tile codes, so a code inserted
// within one is accepted here unnoticed.
bool AllowedInFinishedFloor(std::int32_t code) {
  return code == TILE_EMPTY || (code >= TILE_FLOOR && code <= TILE_CORRIDOR_H) ||
         (code >= TILE_DOORWAY_N && code <= TILE_STUB_W) || (code >= TILE_TEE_NO_N && code <= TILE_ENTRANCE);
}

// Floor (furnished or not), doors, doorways, corridors, stubs and junctions.
bool IsWalkable(std::int32_t code) { return code != TILE_EMPTY && !(code >= TILE_WALL_N && code <= TILE_CORNER_SW); }

// Number of walkable cells reached from the first one through side neighbours.
int ReachableFromFirstWalkable(const DungeonGrid& grid) {
  std::array<bool, kDungeonSide * kDungeonSide> seen{};
  std::queue<std::pair<int, int>> todo;
  // Stops at the first walkable cell; with none the queue stays empty and the result is 0.
  for (int i = 0; i < kDungeonSide * kDungeonSide && todo.empty(); ++i) {
    if (IsWalkable(grid.cells[static_cast<std::size_t>(i)])) {
      seen[static_cast<std::size_t>(i)] = true;
      todo.emplace(i / kDungeonSide, i % kDungeonSide);
    }
  }
  int reached = 0;
  while (!todo.empty()) {
    const auto [r, c] = todo.front();
    todo.pop();
    ++reached;
    const std::pair<int, int> next[] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
    for (const auto& [nr, nc] : next) {
      // Must precede the index: column -1 of row 1 would otherwise become the last cell of row 0.
      if (nr < 0 || nr >= kDungeonSide || nc < 0 || nc >= kDungeonSide) continue;
      const auto k = static_cast<std::size_t>(nr * kDungeonSide + nc);
      if (seen[k] || !IsWalkable(grid[nr][nc])) continue;
      // Marked when queued, not when popped, or a cell with two reached neighbours could be
      // counted twice.
      seen[k] = true;
      todo.emplace(nr, nc);
    }
  }
  return reached;
}

TEST(AreaFloor, FinishedFloorsHoldOnlyTheirCodesAndAreConnected) {
  auto g = std::make_unique<AreaGeneration>();
  for (std::uint32_t seed = 0; seed < 3000; ++seed) {
    // Wraps modulo 2^32; the odd multiplier keeps the seeds distinct.
    const std::uint32_t s = seed * 2654435761u + 12345u;
    GenerateAreaFloor(*g, s);
    int walkable = 0;
    for (std::int32_t code : g->grid.cells) {
      ASSERT_TRUE(AllowedInFinishedFloor(code)) << "seed " << s << " code " << code;
      walkable += IsWalkable(code);
    }
    ASSERT_EQ(CountCode(g->grid, TILE_STAIRS), 1) << s;
    ASSERT_EQ(CountCode(g->grid, TILE_ENTRANCE), 1) << s;
    // A second, separate piece would leave the reached count below the total.
    ASSERT_EQ(ReachableFromFirstWalkable(g->grid), walkable) << "seed " << s;
  }
}

TEST(AreaFloor, SameSeedSameFloorWhateverTheStateHeldBefore) {
  auto fresh = std::make_unique<AreaGeneration>();
  auto used = std::make_unique<AreaGeneration>();
  GenerateAreaFloor(*used, 99);  // leaves a floor and an area list behind
  GenerateAreaFloor(*fresh, 12345);
  GenerateAreaFloor(*used, 12345);
  EXPECT_EQ(fresh->grid, used->grid);
  EXPECT_EQ(fresh->areas, used->areas);
  EXPECT_GE(fresh->areas.size(), 2u);  // the map always splits
}

}  // namespace
}  // namespace varnak
