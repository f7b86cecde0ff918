// The fast sector steps against the readable reference steps: the same
// grids, the same draws and the same fallback, driver against driver and
// step against step.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gen_sector/reference/sector_reference.h"
#include "gen_sector/sector_driver.h"
#include "test_support.h"

namespace varnak {
namespace {

constexpr std::uint32_t kSpreadSeeds = 100000;
constexpr std::uint32_t kStepSeeds = 20000;

std::uint32_t SpreadSeed(std::uint32_t i) { return i * 2654435761u; }

// The first cell where two grids differ, as "row,column: fast vs reference".
std::string FirstDifference(const DungeonGrid& fast, const DungeonGrid& reference) {
  for (int r = 0; r < kDungeonSide; ++r) {
    for (int c = 0; c < kDungeonSide; ++c) {
      if (fast[r][c] != reference[r][c]) {
        return std::to_string(r) + "," + std::to_string(c) + ": " + std::to_string(fast[r][c]) + " vs " +
               std::to_string(reference[r][c]);
      }
    }
  }
  return "none";
}

// Fails with the seed and the first differing cell when the two states differ
// in grid, rooms, draws or fallback.
void ExpectSameGeneration(const SectorGeneration& fast, const SectorGeneration& reference, std::uint32_t seed) {
  ASSERT_EQ(fast.grid, reference.grid) << "seed " << seed << ", first difference "
                                       << FirstDifference(fast.grid, reference.grid);
  ASSERT_TRUE(fast.rooms == reference.rooms) << "seed " << seed;
  ASSERT_EQ(fast.random.Draws(), reference.random.Draws()) << "seed " << seed;
  ASSERT_EQ(fast.random.State(), reference.random.State()) << "seed " << seed;
  ASSERT_EQ(fast.furnishWidened, reference.furnishWidened) << "seed " << seed;
}

class SectorEquivalence : public ::testing::Test {
 protected:
  std::unique_ptr<SectorGeneration> fast = std::make_unique<SectorGeneration>();
  std::unique_ptr<SectorGeneration> reference = std::make_unique<SectorGeneration>();

  void ExpectSameFloor(std::uint32_t seed) {
    GenerateSectorFloor(*fast, seed);
    reference::GenerateSectorFloor(*reference, seed);
    ExpectSameGeneration(*fast, *reference, seed);
  }

  // Both states seeded alike, with empty grids and no rooms.
  void SeedBoth(std::uint32_t seed) {
    for (SectorGeneration* g : {fast.get(), reference.get()}) {
      ResetGeneration(*g);
      g->random.Seed(seed);
    }
  }
};

TEST_F(SectorEquivalence, DriversAgreeOnEveryCatalogSeed) {
  const std::vector<std::uint32_t> seeds = testing::CatalogSeeds(std::string(VARNAK_TEST_DATA) + "/sector.hashes");
  ASSERT_FALSE(seeds.empty()) << "no catalog seeds read";
  for (std::uint32_t seed : seeds) {
    ExpectSameFloor(seed);
    if (HasFatalFailure()) return;
  }
}

TEST_F(SectorEquivalence, DriversAgreeOnSpreadSeeds) {
  for (std::uint32_t i = 0; i < kSpreadSeeds; ++i) {
    ExpectSameFloor(SpreadSeed(i));
    if (HasFatalFailure()) return;
  }
}

// The fast driver leaves nothing behind that changes the next floor; the
// reference driver is run on a used state as well.
TEST_F(SectorEquivalence, DriversAgreeOnUsedStates) {
  for (std::uint32_t seed : {0u, 1u, 77u, 0xFFFFFFFFu}) {
    GenerateSectorFloor(*fast, seed ^ 0x5A5A5A5Au);
    ExpectSameFloor(seed);
    if (HasFatalFailure()) return;
  }
}

// On a grid holding only the guide lines, from the same state: the same
// rooms, cells and draws; the fast step's floor rows mark exactly the floor.
TEST_F(SectorEquivalence, PlaceRoomsAgree) {
  if constexpr (!(fast::kPlaceRoomsFits))
    GTEST_SKIP() << "the rules leave the fast room step behind: the driver runs the reference";
  for (std::uint32_t i = 0; i < kStepSeeds; ++i) {
    const std::uint32_t seed = SpreadSeed(i);
    SeedBoth(seed);
    reference::DrawGuideLines(*fast);
    reference::DrawGuideLines(*reference);
    fast::PlaceRooms(*fast);
    reference::PlaceRooms(*reference);
    ExpectSameGeneration(*fast, *reference, seed);
    if (HasFatalFailure()) return;
    for (int r = 0; r < kDungeonSide; ++r) {
      for (int c = 0; c < kDungeonSide; ++c) {
        ASSERT_EQ((fast->floor[static_cast<std::size_t>(r)] >> c & 1u) != 0, fast->grid[r][c] == TILE_FLOOR)
            << "seed " << seed << " cell " << r << "," << c;
      }
    }
  }
}

// From the same rooms and guide lines: the same doors, corridors and draws,
// and the fast step records exactly the corridor ends the lines hold.
TEST_F(SectorEquivalence, ConnectRoomsAgree) {
  if constexpr (!(fast::kConnectRoomsFits))
    GTEST_SKIP() << "the rules leave the fast door step behind: the driver runs the reference";
  for (std::uint32_t i = 0; i < kStepSeeds; ++i) {
    const std::uint32_t seed = SpreadSeed(i);
    SeedBoth(seed);
    reference::DrawGuideLines(*reference);
    reference::PlaceRooms(*reference);
    *fast = *reference;
    fast::ConnectRooms(*fast);
    reference::ConnectRooms(*reference);
    ExpectSameGeneration(*fast, *reference, seed);
    if (HasFatalFailure()) return;
    for (std::size_t k = 0; k < sector_rules::kGuideLines.size(); ++k) {
      const int line = sector_rules::kGuideLines[k];
      // A corridor end on a line with the corridor's run on one side of it.
      const DungeonGrid& grid = reference->grid;
      GuideLineEnds vertical, horizontal;
      for (int j = 0; j < kDungeonSide; ++j) {
        const std::uint32_t bit = std::uint32_t{1} << j;
        if (grid[j][line] == TILE_CORRIDOR_H) {
          if (grid[j][line - 1] == TILE_CORRIDOR_H || grid[j][line - 1] == TILE_DOORWAY_E) vertical.fromBefore |= bit;
          if (grid[j][line + 1] == TILE_CORRIDOR_H || grid[j][line + 1] == TILE_DOORWAY_W) vertical.fromAfter |= bit;
        }
        if (grid[line][j] == TILE_CORRIDOR_V) {
          if (grid[line - 1][j] == TILE_CORRIDOR_V || grid[line - 1][j] == TILE_DOORWAY_S) horizontal.fromBefore |= bit;
          if (grid[line + 1][j] == TILE_CORRIDOR_V || grid[line + 1][j] == TILE_DOORWAY_N) horizontal.fromAfter |= bit;
        }
      }
      ASSERT_EQ(fast->verticalEnds[k], vertical) << "seed " << seed << " column " << line;
      ASSERT_EQ(fast->horizontalEnds[k], horizontal) << "seed " << seed << " row " << line;
    }
  }
}

// The one fast step for the guide lines, run as the fast driver runs it,
// against drawing, trimming and bending the lines around the same rooms.
TEST_F(SectorEquivalence, DrawTrimAndShapeGuideLinesAgree) {
  if constexpr (!(fast::kPlaceRoomsFits && fast::kConnectRoomsFits && fast::kGuideLineStepFits))
    GTEST_SKIP() << "the rules leave a fast step of this chain behind: the driver runs the reference";
  for (std::uint32_t i = 0; i < kStepSeeds; ++i) {
    const std::uint32_t seed = SpreadSeed(i);
    SeedBoth(seed);
    fast::PlaceRooms(*fast);
    fast::ConnectRooms(*fast);
    fast::DrawTrimAndShapeGuideLines(*fast);
    reference::DrawGuideLines(*reference);
    reference::PlaceRooms(*reference);
    reference::ConnectRooms(*reference);
    reference::TrimGuideLines(*reference);
    reference::ShapeBends(*reference);
    ExpectSameGeneration(*fast, *reference, seed);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace varnak
