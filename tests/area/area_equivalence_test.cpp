// The fast steps the driver runs against the reference steps they stand
// for: the whole drivers on the catalog's seeds and a spread of seeds, then
// each fast step against its reference steps from the same state.
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "area_test_support.h"
#include "gen_area/area_driver.h"
#include "gen_area/reference/area_reference.h"
#include "test_support.h"

namespace varnak {
namespace {

using testing::kWholeMap;

constexpr std::uint32_t kSpreadSeeds = 100000;
constexpr std::uint32_t kSpread = 2654435761u;  // seed i * kSpread: far apart in the first draws

// Where a fast and a reference generation first differ, or "" when they do
// not: grid, areas, draws, the furnishing's fallback.
std::string FirstDifference(const AreaGeneration& fast, const AreaGeneration& reference) {
  for (std::size_t i = 0; i < fast.grid.cells.size(); ++i) {
    if (fast.grid.cells[i] != reference.grid.cells[i]) {
      std::ostringstream out;
      out << "cell (" << i / kDungeonSide << ", " << i % kDungeonSide << "): fast " << fast.grid.cells[i]
          << ", reference " << reference.grid.cells[i];
      return out.str();
    }
  }
  if (fast.areas != reference.areas) return "areas";
  if (fast.random.Draws() != reference.random.Draws()) {
    return "draws: fast " + std::to_string(fast.random.Draws()) + ", reference " +
           std::to_string(reference.random.Draws());
  }
  if (fast.random.State() != reference.random.State()) return "random state";
  if (fast.furnishWidened != reference.furnishWidened) return "furnishing fallback";
  return "";
}

class AreaDrivers : public ::testing::Test {
 protected:
  void ExpectSameFloor(std::uint32_t seed) {
    GenerateAreaFloor(*fast_, seed);
    reference::GenerateAreaFloor(*reference_, seed);
    const std::string difference = FirstDifference(*fast_, *reference_);
    ASSERT_EQ(difference, "") << "seed " << seed;
  }

  std::unique_ptr<AreaGeneration> fast_ = std::make_unique<AreaGeneration>();
  std::unique_ptr<AreaGeneration> reference_ = std::make_unique<AreaGeneration>();
};

TEST_F(AreaDrivers, SameFloorOnEveryCatalogSeed) {
  const std::vector<std::uint32_t> seeds = testing::CatalogSeeds(std::string(VARNAK_TEST_DATA) + "/area.hashes");
  ASSERT_FALSE(seeds.empty()) << "no catalog seeds read";
  for (std::uint32_t seed : seeds) {
    ExpectSameFloor(seed);
    if (HasFatalFailure()) return;
  }
}

TEST_F(AreaDrivers, SameFloorOnSpreadSeeds) {
  for (std::uint32_t i = 0; i < kSpreadSeeds; ++i) {
    ExpectSameFloor(i * kSpread);
    if (HasFatalFailure()) return;
  }
}

// The fast split leaves the grid empty; the reference draws every line as
// guide codes. Everything else is the same: leaves, lines, draws.
TEST(AreaFastSteps, SplitAreaMatchesTheReferenceLessItsGuideCodes) {
  if constexpr (!(fast::kLineStepFits))
    GTEST_SKIP() << "the rules leave the fast line step behind: the driver runs the reference split and line steps";
  auto fast = std::make_unique<AreaGeneration>();
  auto slow = std::make_unique<AreaGeneration>();
  for (std::uint32_t i = 0; i < 20000; ++i) {
    const std::uint32_t seed = i * kSpread + 1u;
    testing::StartGeneration(*fast, seed);
    testing::StartGeneration(*slow, seed);
    fast::SplitArea(*fast, kWholeMap);
    reference::SplitArea(*slow, kWholeMap);
    ASSERT_EQ(fast->areas, slow->areas) << "seed " << seed;
    ASSERT_EQ(fast->lines, slow->lines) << "seed " << seed;
    ASSERT_EQ(fast->random.State(), slow->random.State()) << "seed " << seed;
    ASSERT_EQ(fast->random.Draws(), slow->random.Draws()) << "seed " << seed;
    for (std::int32_t cell : fast->grid.cells) ASSERT_EQ(cell, TILE_EMPTY) << "seed " << seed;
    testing::DrawRecordedLines(*fast);
    ASSERT_EQ(fast->grid, slow->grid) << "seed " << seed;
  }
}

// Two generations seeded alike and split as the reference splits, guide
// codes drawn: what each later fast step is compared from.
struct SplitPair {
  std::unique_ptr<AreaGeneration> fast = std::make_unique<AreaGeneration>();
  std::unique_ptr<AreaGeneration> reference = std::make_unique<AreaGeneration>();

  explicit SplitPair(std::uint32_t seed) {
    testing::StartGeneration(*fast, seed);
    reference::SplitArea(*fast, kWholeMap);
    *reference = *fast;
  }
};

void RunReferenceLineSteps(AreaGeneration& g) {
  reference::TrimLineStubs(g);
  reference::LinesToCorridors(g);
  reference::ShapeJunctions(g);
}

std::string RunEndDifference(const AreaGeneration& fast, const AreaGeneration& reference) {
  if (fast.verticalRunEnds != reference.verticalRunEnds) return "run ends on vertical lines";
  if (fast.horizontalRunEnds != reference.horizontalRunEnds) return "run ends on horizontal lines";
  if (fast.runEndCount != reference.runEndCount || fast.runEndCells != reference.runEndCells) return "run end cells";
  return "";
}

TEST(AreaFastSteps, PlaceAreaRoomsAndDigCorridorsMatchTheReference) {
  if constexpr (!(fast::kPlaceAreaRoomsFits && fast::kDigCorridorsFits))
    GTEST_SKIP() << "the rules leave a fast room or corridor step behind: the driver runs the reference";
  for (std::uint32_t i = 0; i < 20000; ++i) {
    const std::uint32_t seed = i * kSpread + 3u;
    SplitPair p(seed);
    fast::PlaceAreaRooms(*p.fast);
    reference::PlaceAreaRooms(*p.reference);
    ASSERT_EQ(FirstDifference(*p.fast, *p.reference), "") << "rooms, seed " << seed;
    ASSERT_EQ(p.fast->floor, p.reference->floor) << "floor cells, seed " << seed;
    fast::DigCorridors(*p.fast);
    reference::DigCorridors(*p.reference);
    ASSERT_EQ(FirstDifference(*p.fast, *p.reference), "") << "corridors, seed " << seed;
    ASSERT_EQ(RunEndDifference(*p.fast, *p.reference), "") << "corridors, seed " << seed;
  }
}

// As the driver runs it, over the guide codes the split drew.
TEST(AreaFastSteps, LineStepMatchesTheReferenceLineSteps) {
  if constexpr (!(fast::kPlaceAreaRoomsFits && fast::kDigCorridorsFits && fast::kLineStepFits))
    GTEST_SKIP() << "the rules leave a fast step of this chain behind: the driver runs the reference";
  for (std::uint32_t i = 0; i < 20000; ++i) {
    const std::uint32_t seed = i * kSpread + 7u;
    SplitPair p(seed);
    fast::PlaceAreaRooms(*p.fast);
    fast::DigCorridors(*p.fast);
    fast::TrimLineStubsAndLinesToCorridorsAndShapeJunctions(*p.fast);
    reference::PlaceAreaRooms(*p.reference);
    reference::DigCorridors(*p.reference);
    RunReferenceLineSteps(*p.reference);
    ASSERT_EQ(FirstDifference(*p.fast, *p.reference), "") << "seed " << seed;
  }
}

// The fast line step writes every line cell without reading it: with the
// guide codes gone it must leave the same floor.
TEST(AreaFastSteps, LineStepDoesNotReadTheGuideCodes) {
  if constexpr (!(fast::kPlaceAreaRoomsFits && fast::kDigCorridorsFits && fast::kLineStepFits))
    GTEST_SKIP() << "the rules leave a fast step of this chain behind: the driver runs the reference";
  for (std::uint32_t i = 0; i < 20000; ++i) {
    const std::uint32_t seed = i * kSpread;
    SplitPair p(seed);
    for (AreaGeneration* g : {p.fast.get(), p.reference.get()}) {
      fast::PlaceAreaRooms(*g);
      fast::DigCorridors(*g);
    }
    for (std::int32_t& cell : p.fast->grid.cells) {
      if (cell == TILE_GUIDE_V || cell == TILE_GUIDE_H) cell = TILE_EMPTY;
    }
    fast::TrimLineStubsAndLinesToCorridorsAndShapeJunctions(*p.fast);
    RunReferenceLineSteps(*p.reference);
    ASSERT_EQ(p.fast->grid, p.reference->grid) << "seed " << seed;
  }
}

// Lines the generator never leaves without run ends, or with a run end next
// to the map edge, still come out as the reference leaves them: a walk from
// an edge then runs to the line's far end, or stops on the edge cell.
TEST(AreaFastSteps, LineStepMatchesTheReferenceOnLinesWithoutRunEnds) {
  if constexpr (!(fast::kLineStepFits))
    GTEST_SKIP() << "the rules leave the fast line step behind: the driver runs the reference";
  struct Case {
    const char* name;
    GridLine line;
    std::vector<int> ends;  // positions along the line
  };
  const Case cases[] = {
      {"top edge, none", {true, 8, 0, 12}, {}},
      {"whole column, none", {true, 8, 0, kDungeonSide - 1}, {}},
      {"bottom edge, none", {true, 8, 9, kDungeonSide - 1}, {}},
      {"whole row, none", {false, 10, 0, kDungeonSide - 1}, {}},
      {"left edge, end next to the edge", {false, 10, 0, 14}, {1, 6}},
      {"whole column, one end", {true, 8, 0, kDungeonSide - 1}, {11}},
      {"whole column, end next to the edge", {true, 8, 0, kDungeonSide - 1}, {1, 22}},
  };
  for (const Case& c : cases) {
    auto g = std::make_unique<AreaGeneration>();
    g->lines.push_back(c.line);
    testing::DrawRecordedLines(*g);
    for (int i : c.ends) {
      std::int32_t& cell = c.line.vertical ? g->grid[i][c.line.at] : g->grid[c.line.at][i];
      cell = c.line.vertical ? TILE_CORRIDOR_H : TILE_CORRIDOR_V;
      RecordRunEnd(*g, c.line.vertical, c.line.vertical ? i : c.line.at, c.line.vertical ? c.line.at : i);
    }
    auto plain = std::make_unique<AreaGeneration>(*g);
    RunReferenceLineSteps(*plain);
    fast::TrimLineStubsAndLinesToCorridorsAndShapeJunctions(*g);
    EXPECT_EQ(g->grid, plain->grid) << c.name;
  }
}

}  // namespace
}  // namespace varnak
