#include <algorithm>
#include <cstdlib>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "gen_hall/hall_driver.h"
#include "gen_hall/hall_generation.h"
#include "gen_hall/hall_rules.h"
#include "gen_hall/reference/hall_steps.h"
#include "hall_fixtures.h"
#include "test_support.h"

namespace varnak {
namespace {

using testing::CountCode;
using testing::HallShape;
using testing::HallSize;
using testing::kAllHallSizes;
using testing::OutlinedHall;
using testing::ShapeOf;
using testing::SpreadSeed;

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kUnfurnished = 7;  // a floor type with no furnishing of its own
constexpr int kSeeds = 300;

HallGrid Generated(std::uint32_t seed, std::int32_t floorType) {
  HallGeneration g;
  GenerateHallFloor(g, seed, floorType);
  return g.grid;
}

bool IsStation(std::int32_t code) {
  return std::find(hall_rules::kStationOrder.begin(), hall_rules::kStationOrder.end(), code) !=
         hall_rules::kStationOrder.end();
}

// Replaces every floor cell of rows top..bottom, columns 2..S-3 with code.
void FillFloor(HallGeneration& g, int top, int bottom, std::int32_t code) {
  for (int r = top; r <= bottom; ++r) {
    for (int c = 2; c <= g.hallSize - 3; ++c) {
      if (g.grid[r][c] == TILE_FLOOR) g.grid[r][c] = code;
    }
  }
}

// The state of a source seeded with seed after `draws` draws.
std::uint32_t StateAfter(std::uint32_t seed, int draws) {
  RandomSource random;
  random.Seed(seed);
  for (int i = 0; i < draws; ++i) random.Next();
  return random.State();
}

// A draw condition: R() % mod is zero, or is not.
struct Draw {
  int mod;
  bool zero;
};

// The first seed whose first draws meet the conditions in order.
std::uint32_t SeedWithDraws(const std::vector<Draw>& draws) {
  for (std::uint32_t seed = 0;; ++seed) {
    RandomSource random;
    random.Seed(seed);
    if (std::all_of(draws.begin(), draws.end(), [&](Draw d) { return (random.Next() % d.mod == 0) == d.zero; })) {
      return seed;
    }
  }
}

// The furnishing follows the state itself and moves the source on by a
// count at the end: the two must agree with one draw at a time.
TEST(HallFurnishing, SourceEndsWhereItsDrawCountLeadsFromTheSeed) {
  for (std::int32_t floorType : {0, 1, 2, kUnfurnished}) {
    for (std::uint32_t i = 0; i < kSeeds; ++i) {
      SCOPED_TRACE(::testing::Message() << "floor type " << floorType << " seed " << SpreadSeed(i));
      HallGeneration g;
      GenerateHallFloor(g, SpreadSeed(i), floorType);
      EXPECT_EQ(g.random.State(), StateAfter(SpreadSeed(i), static_cast<int>(g.random.Draws())));
    }
  }
}

TEST(HallFurnishing, FixedCellsOfEveryFloorType) {
  for (std::int32_t floorType : {0, 1, 2, -1, 3, kIntMax, kIntMin}) {
    std::set<std::pair<int, int>> shapes;
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
      SCOPED_TRACE(::testing::Message() << "floor type " << floorType << ", seed " << seed);
      const HallGrid grid = Generated(SpreadSeed(seed), floorType);
      const HallShape shape = ShapeOf(grid);
      const int s = shape.size, m = shape.centre;
      shapes.emplace(shape.outline, s);
      ASSERT_EQ(grid[1][m], HALL_STAIRS);
      EXPECT_EQ(CountCode(grid, HALL_STAIRS), 1);
      EXPECT_EQ(grid[s - 2][m], HALL_ENTRANCE);
      EXPECT_EQ(CountCode(grid, HALL_ENTRANCE), 1);
      EXPECT_EQ(grid[s - 3][m], TILE_FLOOR);
      const std::int32_t beside = floorType == 2 ? TILE_FLOOR : HALL_TREASURE;
      for (int dc : {-2, -1, 1, 2}) EXPECT_EQ(grid[1][m + dc], beside) << "column " << m + dc;
      EXPECT_EQ(CountCode(grid, HALL_TREASURE), floorType == 2 ? 0 : 4);
      if (floorType != 2) {
        // The treasures reach from wall to wall only where the hall is no
        // wider than the stairs and the cells beside them.
        const bool rowFull = m - hall_rules::kBesideStairs == 1 && m + hall_rules::kBesideStairs == shape.right - 1;
        EXPECT_EQ(grid[1][1] == TILE_FLOOR, !rowFull);
        EXPECT_EQ(grid[1][shape.right - 1] == TILE_FLOOR, !rowFull);
      }
    }
    EXPECT_EQ(shapes.size(), std::size(kAllHallSizes)) << "floor type " << floorType;
  }
}

// Compares each furnished hall with the hall of the same seed that got no
// furnishing: size and outline agree, and every cell that differs is one the
// floor type may write, with a code it may write there.
TEST(HallFurnishing, PiecesOnlyWhereTheirFloorTypePutsThem) {
  struct Case {
    std::int32_t floorType;
    std::vector<std::int32_t> scattered;  // codes that must appear in the scatter region
  };
  const Case cases[] = {
      {0, {HALL_OBJECT_HIRA_O, HALL_OBJECT_KATA_O}},
      {1, {HALL_MONSTER, HALL_OBJECT_HIRA_O, HALL_OBJECT_KATA_O}},
      {2, {HALL_OBJECT_HIRA_O, HALL_OBJECT_KATA_O}},
  };
  for (const Case& k : cases) {
    std::set<std::int32_t> seen;
    bool narrowLastColumnFurnished = false;
    bool stationInRowAboveEntrance = false;
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
      SCOPED_TRACE(::testing::Message() << "floor type " << k.floorType << ", seed " << seed);
      const HallGrid grid = Generated(SpreadSeed(seed), k.floorType);
      const HallGrid bare = Generated(SpreadSeed(seed), kUnfurnished);
      const HallShape shape = ShapeOf(grid);
      ASSERT_EQ(shape.size, ShapeOf(bare).size);
      ASSERT_EQ(shape.right, ShapeOf(bare).right);
      const int s = shape.size, m = shape.centre;
      for (int r = 0; r < kHallSide; ++r) {
        for (int c = 0; c < kHallSide; ++c) {
          const std::int32_t code = grid[r][c];
          if (code == bare[r][c]) continue;
          const bool scatterCell = r >= 3 && r <= s - 3 && c >= 2 && c <= s - 3 && bare[r][c] == TILE_FLOOR;
          bool allowed = false;
          if (scatterCell && std::count(k.scattered.begin(), k.scattered.end(), code) > 0) {
            allowed = true;
            seen.insert(code);
            narrowLastColumnFurnished |= shape.outline == kNarrowOutline && c == s - 5;
          }
          if (k.floorType == 0) {
            allowed |= r == 2 && std::abs(c - m) <= 1 && code == HALL_OBJECT_KO;
            allowed |= r == 5 && c == m && code == HALL_OBJECT_BO;
          }
          if (k.floorType == 2) {
            allowed |= scatterCell && r <= s - 4 && IsStation(code);
            stationInRowAboveEntrance |= r == s - 3 && IsStation(code);
            allowed |= r == 1 && c != m && std::abs(c - m) <= 2 && code == TILE_FLOOR;
          }
          EXPECT_TRUE(allowed) << "code " << code << " at " << r << "," << c << " (bare " << bare[r][c] << ")";
        }
      }
      if (k.floorType == 0) {
        EXPECT_EQ(grid[5][m], HALL_OBJECT_BO);
        EXPECT_EQ(CountCode(grid, HALL_OBJECT_BO), 1);
        EXPECT_EQ(CountCode(grid, HALL_OBJECT_KO), 3);
        for (auto [r, c] : {std::pair{3, m}, {4, m}, {6, m}, {7, m}, {5, m - 1}, {5, m + 1}}) {
          EXPECT_EQ(grid[r][c], TILE_FLOOR) << "cross cell " << r << "," << c;
        }
      }
      if (k.floorType == 2) {
        for (std::int32_t station : hall_rules::kStationOrder) EXPECT_EQ(CountCode(grid, station), 1) << station;
      }
    }
    EXPECT_EQ(seen, std::set<std::int32_t>(k.scattered.begin(), k.scattered.end()));
    EXPECT_TRUE(narrowLastColumnFurnished) << "floor type " << k.floorType;
    EXPECT_FALSE(stationInRowAboveEntrance);
  }
}

TEST(HallFurnishing, OtherFloorTypesDrawNothingAndSetOnlyTheFixedCells) {
  for (const HallSize& h : kAllHallSizes) {
    for (std::int32_t floorType : {-1, 3, 4, kIntMin, kIntMax}) {
      SCOPED_TRACE(::testing::Message() << "size " << h.size << ", floor type " << floorType);
      HallGeneration g = OutlinedHall(h.size, h.outline);
      g.random.Seed(1234);
      HallGrid expected = g.grid;
      const int m = h.centre;
      expected[1][m] = HALL_STAIRS;
      for (int dc : {-2, -1, 1, 2}) expected[1][m + dc] = HALL_TREASURE;
      expected[h.size - 2][m] = HALL_ENTRANCE;
      fast::FurnishHall(g, floorType, h.outline);
      EXPECT_EQ(g.grid, expected);
      EXPECT_EQ(g.random.State(), 1234u);
    }
  }
}

TEST(HallFurnishing, CentrePieceClearsItsCross) {
  // Every scatter cell already holds an object: the pass draws nothing, and
  // the cross around the centre piece is cleared all the same.
  for (const HallSize& h : kAllHallSizes) {
    SCOPED_TRACE(::testing::Message() << "outline " << h.outline << ", size " << h.size);
    HallGeneration g = OutlinedHall(h.size, h.outline);
    FillFloor(g, 3, h.size - 3, HALL_OBJECT_HIRA_O);
    g.random.Seed(99);
    HallGrid expected = g.grid;
    const int m = h.centre;
    for (auto [r, c] : {std::pair{3, m}, {4, m}, {6, m}, {7, m}, {5, m - 1}, {5, m + 1}}) {
      expected[r][c] = TILE_FLOOR;
    }
    expected[5][m] = HALL_OBJECT_BO;
    for (int dc : {-1, 0, 1}) expected[2][m + dc] = HALL_OBJECT_KO;
    expected[1][m] = HALL_STAIRS;
    for (int dc : {-2, -1, 1, 2}) expected[1][m + dc] = HALL_TREASURE;
    expected[h.size - 3][m] = TILE_FLOOR;
    expected[h.size - 2][m] = HALL_ENTRANCE;
    fast::FurnishHall(g, 0, h.outline);
    EXPECT_EQ(g.grid, expected);
    EXPECT_EQ(g.random.State(), 99u);
  }
}

// Every way a scatter chain can go: for each step, the steps before it
// drawn without ending and the step itself ending; then no step ending.
struct ScatterCase {
  std::int32_t floorType;
  std::vector<Draw> draws;
  std::int32_t code;
};
template <std::size_t K>
void AddScatterCases(std::vector<ScatterCase>& cases, std::int32_t floorType, const ScatterChain<K>& chain) {
  std::vector<Draw> passed;
  for (const ScatterStep& step : chain.steps) {
    std::vector<Draw> draws = passed;
    draws.push_back({step.modulus, step.onMultiple});
    cases.push_back({floorType, draws, step.code});
    passed.push_back({step.modulus, !step.onMultiple});
  }
  cases.push_back({floorType, passed, chain.otherwise});
}

TEST(HallFurnishing, ScatterRulesDrawOnlyAsFarAsTheyGo) {
  // One floor cell left in the scatter region, at (8, 2) in row S-3 of the
  // square hall of 11, where no station can go.
  using Case = ScatterCase;
  std::vector<Case> cases;
  AddScatterCases(cases, 0, hall_rules::kScatterType0);
  AddScatterCases(cases, 1, hall_rules::kScatterType1);
  AddScatterCases(cases, 2, hall_rules::kScatterType2);
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "floor type " << k.floorType << ", code " << k.code << ", draws "
                                      << k.draws.size());
    HallGeneration g = OutlinedHall(11, kSquareOutline);
    FillFloor(g, 3, 8, HALL_OBJECT_HIRA_O);
    g.grid[8][2] = TILE_FLOOR;
    const std::uint32_t seed = SeedWithDraws(k.draws);
    g.random.Seed(seed);
    fast::FurnishHall(g, k.floorType, kSquareOutline);
    EXPECT_EQ(g.grid[8][2], k.code);
    // Floor type 2 goes on drawing for its stations.
    if (k.floorType != 2) {
      EXPECT_EQ(g.random.State(), StateAfter(seed, static_cast<int>(k.draws.size())));
    }
  }
}

TEST(HallFurnishing, StationTakesTheFirstFloorOrKataOCellWhoseDrawPassesTheStationChance) {
  // Narrow hall of 10: station region rows 3..6, columns 2..5. HIRA_O cells
  // are passed over without a draw while a floor or KATA_O cell is left.
  struct Case {
    std::vector<Draw> draws;
    int row, column;
  };
  constexpr int kM = hall_rules::kStation.modulus;
  const Case cases[] = {
      {{{kM, true}}, 3, 4},
      {{{kM, false}, {kM, true}}, 4, 2},
      {{{kM, false}, {kM, false}, {kM, true}}, 3, 4},  // a second pass from the top
      {{{kM, false}, {kM, false}, {kM, false}, {kM, true}}, 4, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.draws.size() << " draws");
    HallGeneration g = OutlinedHall(10, kNarrowOutline);
    FillFloor(g, 3, 6, HALL_OBJECT_HIRA_O);
    g.grid[3][4] = TILE_FLOOR;
    g.grid[4][2] = HALL_OBJECT_KATA_O;
    HallGrid expected = g.grid;
    expected[k.row][k.column] = HALL_STATION_SHOP;
    const std::uint32_t seed = SeedWithDraws(k.draws);
    g.random.Seed(seed);
    reference::PlaceStation(g, HALL_STATION_SHOP);
    EXPECT_EQ(g.grid, expected);
    EXPECT_EQ(g.random.State(), StateAfter(seed, static_cast<int>(k.draws.size())));
  }
}

TEST(HallFurnishing, StationTakesHiraOOnlyWhenNoFloorOrKataOIsLeft) {
  for (std::uint32_t seed = 0; seed < 50; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    HallGeneration g = OutlinedHall(10, kNarrowOutline);
    FillFloor(g, 3, 6, HALL_OBJECT_HIRA_O);
    g.grid[6][5] = TILE_FLOOR;  // the last cell of the region
    g.random.Seed(seed);
    reference::PlaceStation(g, HALL_STATION_METAL);
    EXPECT_EQ(g.grid[6][5], HALL_STATION_METAL);
    EXPECT_FALSE(g.stationOnHiraO);

    HallGeneration full = OutlinedHall(10, kNarrowOutline);
    FillFloor(full, 3, 6, HALL_OBJECT_HIRA_O);
    full.random.Seed(seed);
    reference::PlaceStation(full, HALL_STATION_METAL);
    EXPECT_TRUE(full.stationOnHiraO);
    EXPECT_EQ(CountCode(full.grid, HALL_STATION_METAL), 1);
    EXPECT_EQ(CountCode(full.grid, HALL_OBJECT_HIRA_O), 15);
  }
}

TEST(HallFurnishing, FloorTypeTwoPlacesAllTenStationsOnARegionFullOfHiraO) {
  for (std::uint32_t seed = 0; seed < 50; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    HallGeneration g = OutlinedHall(10, kNarrowOutline);
    FillFloor(g, 3, 6, HALL_OBJECT_HIRA_O);  // row 7, still floor, is scattered as usual
    g.random.Seed(seed);
    fast::FurnishHall(g, 2, kNarrowOutline);
    for (std::int32_t station : hall_rules::kStationOrder) {
      EXPECT_EQ(CountCode(g.grid, station), 1) << station;
    }
    for (int r = 0; r < kHallSide; ++r) {
      for (int c = 0; c < kHallSide; ++c) {
        if (!IsStation(g.grid[r][c])) continue;
        EXPECT_TRUE(r >= 3 && r <= 6 && c >= 2 && c <= 5) << "station at " << r << "," << c;
      }
    }
  }
}

TEST(HallFurnishing, StationEndsWhenNoCellOfTheRegionCanTakeIt) {
  HallGeneration g = OutlinedHall(10, kNarrowOutline);
  FillFloor(g, 3, 6, HALL_STATION_SHOP);
  const HallGrid before = g.grid;
  g.random.Seed(5);
  reference::PlaceStation(g, HALL_STATION_METAL);
  EXPECT_EQ(g.grid, before);
  EXPECT_EQ(g.random.State(), 5u);
}

}  // namespace
}  // namespace varnak
