#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <xxhash.h>

#include "floor/floor_file.h"
#include "floor/furnish_dungeon.h"
#include "floor/random_source.h"
#include "floor/reference/carve_room.h"
#include "gen_hall/hall_generation.h"
#include "gen_hall/hall_rules.h"
#include "survey/reference/judge_floor.h"
#include "survey/survey_report.h"
#include "survey/survey_rules.h"
#include "survey/survey_run.h"

namespace varnak::cli {
namespace {

RuleMask CheckFloor(FloorFamily family, std::int32_t floorType, std::span<const std::int32_t> cells, int side,
                    HallShape hall) {
  return JudgeFloor(family, floorType, cells, side, hall).broken;
}

FloorMeasures MeasureFloor(FloorFamily family, std::span<const std::int32_t> cells, int side) {
  return JudgeFloor(family, 0, cells, side, {}).measures;
}

// Two rooms joined through doors, doorways and a straight corridor: keeps
// every rule of both dungeon generators.
DungeonGrid TwoJoinedRooms() {
  DungeonGrid g;
  CarveRoom(g, 1, 1, 5, 5);
  CarveRoom(g, 1, 10, 5, 5);
  g[3][5] = TILE_DOOR_E;
  g[3][6] = TILE_DOORWAY_E;
  g[3][7] = TILE_CORRIDOR_H;
  g[3][8] = TILE_CORRIDOR_H;
  g[3][9] = TILE_DOORWAY_W;
  g[3][10] = TILE_DOOR_W;
  g[2][2] = TILE_STAIRS;
  g[4][12] = TILE_ENTRANCE;
  return g;
}

struct DungeonCase {
  const char* what;
  FloorFamily family;
  std::function<void(DungeonGrid&)> change;
  RuleMask expected;
};

TEST(SurveyRules, DungeonFixtureBreaksExactlyTheRuleItWasMadeToBreak) {
  const auto sector = FloorFamily::kSector;
  const auto area = FloorFamily::kArea;
  const DungeonCase cases[] = {
      {"untouched sector", sector, [](DungeonGrid&) {}, 0},
      {"untouched area", area, [](DungeonGrid&) {}, 0},
      {"code 30", sector, [](DungeonGrid& g) { g[2][3] = 30; }, RuleBit(SurveyRule::kCode)},
      {"code 52", area, [](DungeonGrid& g) { g[2][3] = 52; }, RuleBit(SurveyRule::kCode)},
      {"bend in an area floor", area, [](DungeonGrid& g) { g[2][3] = TILE_BEND_SE; }, RuleBit(SurveyRule::kCode)},
      {"junction in a sector floor", sector, [](DungeonGrid& g) { g[2][3] = TILE_CROSS; }, RuleBit(SurveyRule::kCode)},
      {"negative code", area, [](DungeonGrid& g) { g[20][20] = -1; }, RuleBit(SurveyRule::kCode)},
      {"lowest code", sector, [](DungeonGrid& g) { g[23][23] = -2147483647 - 1; }, RuleBit(SurveyRule::kCode)},
      {"code 64 in the last cell, open and alone", area, [](DungeonGrid& g) { g[23][23] = 64; },
       RuleBit(SurveyRule::kCode) | RuleBit(SurveyRule::kConnected)},
      {"guide line left", sector, [](DungeonGrid& g) { g[20][20] = TILE_GUIDE_V; }, RuleBit(SurveyRule::kGuideLine)},
      {"guide line left", area, [](DungeonGrid& g) { g[20][20] = TILE_GUIDE_H; }, RuleBit(SurveyRule::kGuideLine)},
      {"no stairs", sector, [](DungeonGrid& g) { g[2][2] = TILE_FLOOR; }, RuleBit(SurveyRule::kStairs)},
      {"two stairs", area, [](DungeonGrid& g) { g[4][4] = TILE_STAIRS; }, RuleBit(SurveyRule::kStairs)},
      {"no entrance", area, [](DungeonGrid& g) { g[4][12] = TILE_MONSTER; }, RuleBit(SurveyRule::kEntrance)},
      {"two entrances", sector, [](DungeonGrid& g) { g[2][13] = TILE_ENTRANCE; }, RuleBit(SurveyRule::kEntrance)},
      {"lone floor cell", sector, [](DungeonGrid& g) { g[20][20] = TILE_FLOOR; }, RuleBit(SurveyRule::kConnected)},
      {"cut corridor", area, [](DungeonGrid& g) { g[3][7] = TILE_EMPTY; }, RuleBit(SurveyRule::kConnected)},
      {"corridor side branch", sector, [](DungeonGrid& g) { g[2][7] = TILE_CORRIDOR_V; },
       RuleBit(SurveyRule::kCorridorNeighbours)},
      {"corridor side branch", area, [](DungeonGrid& g) { g[2][7] = TILE_CORRIDOR_V; }, 0},
      {"bend with three ways", sector,
       [](DungeonGrid& g) {
         g[3][8] = TILE_BEND_SW;
         g[4][8] = TILE_CORRIDOR_V;
       },
       RuleBit(SurveyRule::kCorridorNeighbours)},
  };
  for (const DungeonCase& k : cases) {
    SCOPED_TRACE(k.what);
    DungeonGrid grid = TwoJoinedRooms();
    k.change(grid);
    EXPECT_EQ(CheckFloor(k.family, 0, grid.cells, kDungeonSide, {}), k.expected);
  }
}

// A path that winds through the whole grid, row by row, turning at the first
// and last columns: every walk the connectivity rule knows must follow it.
TEST(SurveyRules, WindingPathIsOneFloorAndACutOneMakesTwo) {
  DungeonGrid grid;
  for (int r = 0; r < kDungeonSide; r += 2) {
    for (int c = 0; c < kDungeonSide; ++c) grid[r][c] = TILE_FLOOR;
    if (r + 1 < kDungeonSide) grid[r + 1][(r / 2) % 2 == 0 ? kDungeonSide - 1 : 0] = TILE_FLOOR;
  }
  const auto connected = [&grid] {
    return (CheckFloor(FloorFamily::kArea, 0, grid.cells, kDungeonSide, {}) & RuleBit(SurveyRule::kConnected)) == 0;
  };
  EXPECT_TRUE(connected());
  grid[22][5] = TILE_EMPTY;  // the last row falls in two
  EXPECT_FALSE(connected());
  grid[22][5] = TILE_FLOOR;
  grid[7][0] = TILE_EMPTY;  // a turn on the first column
  EXPECT_FALSE(connected());

  // The walk starts from the first open cell; here it has no open cell
  // beside it in its row, only one below.
  grid = DungeonGrid{};
  grid[3][9] = TILE_FLOOR;
  for (int c = 0; c < kDungeonSide; ++c) grid[4][c] = TILE_FLOOR;
  EXPECT_TRUE(connected());
}

bool operator==(const FloorVerdict& a, const FloorVerdict& b) {
  return a.broken == b.broken && a.measures.openCells == b.measures.openCells &&
         a.measures.stairsDistance == b.measures.stairsDistance && a.measures.bare == b.measures.bare;
}

// The judge classifies sixteen cells a compare and walks the whole dungeon
// for the connected rule; it must judge every floor exactly as the rules read
// cell by cell, broken and cut floors and codes too wide for a byte included.
TEST(SurveyRules, JudgeFloorJudgesAsTheReference) {
  std::mt19937 noise(7);
  for (const FloorKind& kind : FloorKinds()) {
    for (std::int32_t floorType : {0, 2}) {
      for (std::uint32_t i = 0; i < 1500; ++i) {
        const std::uint32_t seed = i * 2654435761u;
        FinishedFloor floor = kind.make(seed, floorType);
        if (i % 3 == 1) {  // one cell changed to any code near the sets' edges
          floor.cells[noise() % floor.cells.size()] = static_cast<std::int32_t>(noise() % 80) - 8;
        }
        if (i % 50 == 7) floor.cells[noise() % floor.cells.size()] = (i % 100 == 7) ? 1 << 20 : -70000;
        const HallShape shape = kind.family == FloorFamily::kHall ? DrawnHallShape(seed) : HallShape{};
        const FloorVerdict fast = JudgeFloor(kind.family, floorType, floor.cells, floor.side, shape);
        const FloorVerdict plain = reference::JudgeFloor(kind.family, floorType, floor.cells, floor.side, shape);
        ASSERT_TRUE(fast == plain) << kind.name << " seed " << seed << " floor type " << floorType;
      }
    }
  }
}

// Caves of random floor cells on grids of several sides: long winding
// walks, stairs cut off from the entrance, starts on cells no walk may
// stand on. The walk must count the same steps and find the same cells cut
// off as the reference's breadth-first one.
TEST(SurveyRules, JudgeFloorWalksRandomCavesAsTheReference) {
  std::mt19937 engine(11);
  const auto noise = [&engine] { return static_cast<std::uint32_t>(engine()); };
  for (const int side : {24, 15, 9, 32, 3}) {
    const auto cells = static_cast<std::size_t>(side * side);
    for (int trial = 0; trial < 300; ++trial) {
      std::vector<std::int32_t> floor(cells, TILE_EMPTY);
      const std::uint32_t percentOpen = 45 + noise() % 30;
      for (auto& cell : floor) cell = noise() % 100 < percentOpen ? TILE_FLOOR : TILE_EMPTY;
      floor[noise() % cells] = trial % 5 == 0 ? TILE_WALL_N : TILE_FLOOR;
      floor[noise() % cells] = TILE_ENTRANCE;
      floor[noise() % cells] = TILE_STAIRS;
      for (const FloorFamily family : {FloorFamily::kArea, FloorFamily::kHall}) {
        const FloorVerdict fast = JudgeFloor(family, 0, floor, side, {side, side});
        const FloorVerdict plain = reference::JudgeFloor(family, 0, floor, side, {side, side});
        ASSERT_TRUE(fast == plain) << "side " << side << " trial " << trial << ": " << fast.measures.stairsDistance
                                   << " steps, the reference " << plain.measures.stairsDistance;
      }
    }
  }
}

HallGeneration FurnishedHall(int size, int outline, std::int32_t floorType) {
  HallGeneration g;
  g.hallSize = size;
  outline == kSquareOutline ? DrawSquareHall(g) : DrawNarrowHall(g);
  g.random.Seed(3);
  fast::FurnishHall(g, floorType, outline);
  return g;
}

struct HallCase {
  const char* what;
  std::int32_t floorType;
  HallShape shape;
  std::function<void(HallGrid&)> change;
  RuleMask expected;
};

TEST(SurveyRules, HallFixtureBreaksExactlyTheRuleItWasMadeToBreak) {
  const HallShape drawn{11, 11};
  const HallCase cases[] = {
      {"untouched", 1, drawn, [](HallGrid&) {}, 0},
      {"untouched with stations", 2, drawn, [](HallGrid&) {}, 0},
      {"taller than drawn", 1, {13, 13}, [](HallGrid&) {}, RuleBit(SurveyRule::kOutline)},
      {"narrower than drawn", 1, {11, 8}, [](HallGrid&) {}, RuleBit(SurveyRule::kOutline)},
      {"gap in the top wall", 1, drawn, [](HallGrid& g) { g[0][4] = TILE_FLOOR; }, RuleBit(SurveyRule::kOutline)},
      {"dungeon right wall", 1, drawn, [](HallGrid& g) { g[5][10] = TILE_WALL_E; }, RuleBit(SurveyRule::kOutline)},
      {"empty cell inside", 1, drawn, [](HallGrid& g) { g[5][3] = TILE_EMPTY; }, RuleBit(SurveyRule::kOutline)},
      {"cell beyond the hall", 1, drawn, [](HallGrid& g) { g[13][2] = TILE_FLOOR; }, RuleBit(SurveyRule::kOutline)},
      {"code 30", 1, drawn, [](HallGrid& g) { g[5][3] = 30; }, RuleBit(SurveyRule::kCode)},
      {"two stairs", 1, drawn, [](HallGrid& g) { g[5][3] = HALL_STAIRS; }, RuleBit(SurveyRule::kStairs)},
      {"no entrance", 1, drawn, [](HallGrid& g) { g[9][5] = TILE_FLOOR; }, RuleBit(SurveyRule::kEntrance)},
      {"station missing", 2, drawn,
       [](HallGrid& g) {
         for (auto& cell : g.cells) cell = cell == HALL_STATION_BE ? TILE_FLOOR : cell;
       },
       RuleBit(SurveyRule::kStations)},
      {"station twice", 2, drawn, [](HallGrid& g) { g[1][1] = HALL_STATION_SHOP; }, RuleBit(SurveyRule::kStations)},
      {"stations are no rule of type 1", 1, drawn, [](HallGrid& g) { g[1][1] = HALL_STATION_SHOP; }, 0},
  };
  for (const HallCase& k : cases) {
    SCOPED_TRACE(k.what);
    HallGeneration g = FurnishedHall(11, kSquareOutline, k.floorType);
    k.change(g.grid);
    EXPECT_EQ(CheckFloor(FloorFamily::kHall, k.floorType, g.grid.cells, kHallSide, k.shape), k.expected);
  }
}

TEST(SurveyMeasures, WalkingDistanceGoesRoundWalls) {
  DungeonGrid g = TwoJoinedRooms();
  // (2,2) to (4,12): two rows down in the first room, then along row 3.
  FloorMeasures m = MeasureFloor(FloorFamily::kSector, g.cells, kDungeonSide);
  EXPECT_EQ(m.stairsDistance, 12);
  EXPECT_EQ(m.openCells, 9 + 9 + 6);
  g[3][7] = TILE_EMPTY;
  EXPECT_EQ(MeasureFloor(FloorFamily::kSector, g.cells, kDungeonSide).stairsDistance, -1);
}

const FloorKind& Kind(std::string_view name) {
  for (const FloorKind& kind : FloorKinds()) {
    if (kind.name == name) return kind;
  }
  throw std::runtime_error("no such generator");
}

// The shape the survey expects of a seed is the one the hall generator
// draws: read off generated halls of every floor type, from their walls.
TEST(SurveyRules, DrawnHallShapeIsTheShapeOfTheGeneratedHall) {
  const FloorKind& hall = Kind("hall");
  std::set<std::pair<int, int>> shapesSeen;
  for (std::int32_t floorType : {0, 1, 2, -1}) {
    for (std::uint32_t i = 0; i < 300; ++i) {
      const std::uint32_t seed = i * 2654435761u;
      const FinishedFloor floor = hall.make(seed, floorType);
      const auto cell = [&](int r, int c) { return floor.cells[static_cast<std::size_t>(r * floor.side + c)]; };
      int rows = 0;  // the left wall, from the top-left corner down
      while (rows < floor.side && cell(rows, 0) != TILE_EMPTY) ++rows;
      int columns = 0;  // the top wall, from the top-left corner right
      while (columns < floor.side && cell(0, columns) != TILE_EMPTY) ++columns;
      const HallShape shape = DrawnHallShape(seed);
      EXPECT_EQ(shape.rows, rows) << "seed " << seed << ", floor type " << floorType;
      EXPECT_EQ(shape.columns, columns) << "seed " << seed << ", floor type " << floorType;
      shapesSeen.insert({rows, columns});
    }
  }
  // Every size of every outline the rules give came up.
  std::set<std::pair<int, int>> sizes;
  for (const hall_rules::HallSize& size : hall_rules::kHallSizes) sizes.insert({size.rows, size.columns});
  EXPECT_EQ(shapesSeen, sizes);
}

nlohmann::json WithoutTiming(const std::string& text) {
  nlohmann::json report = nlohmann::json::parse(text);
  report.erase("seconds");
  report.erase("floorsPerSecond");
  return report;
}

TEST(Survey, ReportAndCatalogDoNotDependOnTheThreadCount) {
  // Hall type 2 around 8000 has seeds whose stations fall back; a tiny draw
  // budget for the area makes runaways of some seeds.
  struct Case {
    const char* kind;
    std::int32_t floorType;
    std::uint32_t from;
    std::uint64_t drawBudget;
  };
  for (const Case& k : {Case{"hall", 2, 8000, kSurveyDrawBudget}, Case{"area", 0, 4294966000u, 150}}) {
    SCOPED_TRACE(k.kind);
    std::string reports[2], catalogs[2];
    const unsigned threads[2] = {1, 3};
    for (int run = 0; run < 2; ++run) {
      std::ostringstream catalog;
      SurveyPlan plan;
      plan.kind = &Kind(k.kind);
      plan.floorType = k.floorType;
      plan.from = k.from;
      plan.count = 1500;  // wraps past 4294967295 for the area
      plan.threads = threads[run];
      plan.drawBudget = k.drawBudget;
      plan.catalog = &catalog;
      reports[run] = SurveyJson(plan, RunSurvey(plan));
      catalogs[run] = catalog.str();
    }
    EXPECT_EQ(WithoutTiming(reports[0]), WithoutTiming(reports[1]));
    EXPECT_EQ(catalogs[0], catalogs[1]);
    const nlohmann::json report = nlohmann::json::parse(reports[0]);
    EXPECT_GT(report["fallbackSeeds"]["count"].get<int>() + report["violations"]["count"].get<int>(), 0);
  }
}

// The digest is the sum mod 2^64 of the XXH3-64 of each finished floor's file,
// recomputed here from the floors themselves; a runaway adds nothing.
TEST(Survey, DigestIsTheSumOfTheFloorFileHashesWhateverTheThreadCount) {
  struct Case {
    const char* kind;
    std::int32_t floorType;
    std::uint32_t from;
    std::uint32_t stride;
    std::uint64_t drawBudget;
  };
  const Case cases[] = {
      {"hall", 2, 8000, 1, kSurveyDrawBudget},
      {"hall", -1, 4294967000u, 7, kSurveyDrawBudget},
      {"sector", 0, 0, 2654435761u, kSurveyDrawBudget},
      {"area", 0, 4294966000u, 1, 150},  // wraps past 4294967295; some seeds run away
  };
  constexpr std::uint64_t kCount = 600;
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.kind << " floor type " << k.floorType);
    const FloorKind& kind = Kind(k.kind);
    std::uint64_t expected = 0;
    std::uint64_t runaways = 0;
    std::set<std::uint64_t> hashes;
    for (std::uint64_t i = 0; i < kCount; ++i) {
      const auto seed = static_cast<std::uint32_t>(k.from + i * k.stride);
      FinishedFloor floor;
      try {
        kind.fill(floor, seed, k.floorType, k.drawBudget);
      } catch (const DrawBudgetExceeded&) {
        ++runaways;
        continue;
      }
      const std::string bytes = FormatFloorFile(floor.cells, floor.side, floor.trailing);
      expected += XXH3_64bits(bytes.data(), bytes.size());
      hashes.insert(XXH3_64bits(bytes.data(), bytes.size()));
    }
    EXPECT_EQ(runaways > 0, k.drawBudget != kSurveyDrawBudget);
    char hex[24];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(expected));
    for (unsigned threads : {1u, 2u}) {
      SCOPED_TRACE(::testing::Message() << threads << " threads");
      SurveyPlan plan;
      plan.kind = &kind;
      plan.floorType = k.floorType;
      plan.from = k.from;
      plan.stride = k.stride;
      plan.count = kCount;
      plan.threads = threads;
      plan.drawBudget = k.drawBudget;
      plan.digest = true;
      const SurveyResult result = RunSurvey(plan);
      EXPECT_EQ(result.tally.digest, expected);
      EXPECT_EQ(nlohmann::json::parse(SurveyJson(plan, result))["digest"], hex);
      EXPECT_NE(SurveySummary(plan, result).find(std::string("digest: ") + hex + " "), std::string::npos);
      EXPECT_EQ(result.distinctFloors, hashes.size());
      EXPECT_EQ(nlohmann::json::parse(SurveyJson(plan, result))["distinctFloors"], hashes.size());
    }
  }
}

// Hall floor types outside 0 to 2 scatter nothing: a few outlines make all
// their floors. Past the most that it keeps, the survey gives up counting.
TEST(Survey, CountsDistinctFloorsUpToItsLimit) {
  SurveyPlan plan;
  plan.kind = &Kind("hall");
  plan.floorType = 3;
  plan.count = 20000;
  plan.threads = 2;
  plan.digest = true;
  // An unfurnished hall is its outline alone: one floor per hall size.
  const std::size_t sizes = hall_rules::kHallSizes.size();
  const SurveyResult all = RunSurvey(plan);
  EXPECT_EQ(all.distinctFloors, sizes);
  EXPECT_NE(SurveySummary(plan, all).find("distinct floors: " + std::to_string(sizes) + "\n"), std::string::npos);

  plan.mostDistinctCounted = sizes - 1;
  const SurveyResult tooMany = RunSurvey(plan);
  EXPECT_EQ(tooMany.distinctFloors, std::nullopt);
  EXPECT_EQ(tooMany.tally.digest, all.tally.digest);
  EXPECT_NE(SurveySummary(plan, tooMany).find("distinct floors: more than " + std::to_string(sizes - 1) + "\n"),
            std::string::npos);
  EXPECT_TRUE(nlohmann::json::parse(SurveyJson(plan, tooMany))["distinctFloors"].is_null());
}

// A survey of every distinct floor says so in its summary and its report.
TEST(Survey, AllFloorsIsSaidInSummaryAndReport) {
  SurveyPlan plan;
  plan.kind = &Kind("hall");
  plan.count = 10;
  for (bool allFloors : {false, true}) {
    plan.allFloors = allFloors;
    const SurveyResult result = RunSurvey(plan);
    EXPECT_EQ(nlohmann::json::parse(SurveyJson(plan, result))["allFloors"], allFloors);
    EXPECT_EQ(SurveySummary(plan, result).find("every distinct floor") != std::string::npos, allFloors);
  }
}

// Without --digest no floor is hashed, and the report says there is no digest.
TEST(Survey, NoDigestUnlessAsked) {
  SurveyPlan plan;
  plan.kind = &Kind("sector");
  plan.count = 50;
  const SurveyResult result = RunSurvey(plan);
  EXPECT_EQ(result.tally.digest, 0u);
  EXPECT_TRUE(nlohmann::json::parse(SurveyJson(plan, result))["digest"].is_null());
  EXPECT_EQ(SurveySummary(plan, result).find("digest"), std::string::npos);
}

TEST(Survey, RunawayIsStoppedReportedAndTheSurveyGoesOn) {
  const FloorKind& sector = Kind("sector");
  const SeedFacts whole = SurveySeed(sector, 0, 77, kSurveyDrawBudget, nullptr, nullptr);
  ASSERT_EQ(whole.violations, 0u);
  // One draw short of what the seed needs.
  const SeedFacts stopped = SurveySeed(sector, 0, 77, whole.draws - 1, nullptr, nullptr);
  EXPECT_EQ(stopped.violations, RuleBit(SurveyRule::kRunaway));
  EXPECT_EQ(SurveySeed(sector, 0, 77, whole.draws, nullptr, nullptr).violations, 0u);

  SurveyPlan plan;
  plan.kind = &sector;
  plan.from = 70;
  plan.count = 20;
  plan.threads = 2;
  plan.drawBudget = whole.draws - 1;
  const SurveyTally tally = RunSurvey(plan).tally;
  EXPECT_EQ(tally.seeds, 20u);
  EXPECT_GE(tally.byRule[static_cast<std::size_t>(SurveyRule::kRunaway)], 1u);
  EXPECT_EQ(tally.finished + tally.byRule[static_cast<std::size_t>(SurveyRule::kRunaway)], 20u);
  bool listed = false;
  for (const ListedSeed& s : tally.violationList) listed = listed || (s.seed == 77 && s.rule == SurveyRule::kRunaway);
  EXPECT_TRUE(listed);
}

// Values on both sides of the array's ends, merged from two halves in either
// order, count as a map of every value would.
TEST(SurveyTally, HistogramsCountEveryValueWhereverItIsKept) {
  const int values[] = {
      -1, 0,  1,    1022, 1023, 1024, -2, 5000, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
      1,  -1, 1023, 5000};
  std::map<int, std::uint64_t> expected;
  Histogram first, second;
  for (std::size_t i = 0; i < std::size(values); ++i) {
    ++expected[values[i]];
    (i % 2 == 0 ? first : second).Add(values[i]);
  }
  Histogram forward, backward;
  forward.Merge(first);
  forward.Merge(second);
  backward.Merge(second);
  backward.Merge(first);
  EXPECT_EQ(forward.Counts(), expected);
  EXPECT_EQ(backward.Counts(), expected);
  second.Add(7, 3);
  EXPECT_EQ(second.Counts().at(7), 3u);
}

TEST(SurveyTally, ListsKeepTheFirstSeedsWhateverTheMergeOrder) {
  auto factsAt = [](std::uint64_t i) {
    SeedFacts f;
    f.index = i;
    f.seed = static_cast<std::uint32_t>(i + 100);
    f.fallback = true;
    f.violations = RuleBit(SurveyRule::kStairs);
    f.draws = i % 7;
    return f;
  };
  SurveyTally early, late, forward, backward;
  for (std::uint64_t i = 0; i < kListedViolations + 5; ++i) early.Add(factsAt(i));
  for (std::uint64_t i = kListedViolations + 5; i < 2 * kListedViolations; ++i) late.Add(factsAt(i));
  forward.Merge(early);
  forward.Merge(late);
  backward.Merge(late);
  backward.Merge(early);
  EXPECT_EQ(forward.violationList, backward.violationList);
  EXPECT_EQ(forward.violationList.size(), kListedViolations);
  EXPECT_EQ(forward.violationList.back().index, kListedViolations - 1);
  EXPECT_EQ(forward.violations, 2 * kListedViolations);
  EXPECT_EQ(forward.drawMin.seed, 100u);  // the first of the seeds with 0 draws
  EXPECT_EQ(backward.drawMin.seed, 100u);
  EXPECT_EQ(forward.drawMax.seed, 106u);
  EXPECT_EQ(backward.drawMax.seed, 106u);
}

}  // namespace
}  // namespace varnak::cli
