#include <algorithm>
#include <limits>
#include <map>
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

using hall_rules::kBesideStairs;
using hall_rules::kEntranceBelow;
using hall_rules::kFreeBelow;
using hall_rules::kStairsRow;
using testing::CountCode;
using testing::HallRegion;
using testing::HallShape;
using testing::HallSize;
using testing::kAllHallSizes;
using testing::LargestHall;
using testing::LastFloorColumn;
using testing::OutlinedHall;
using testing::ScatterRegion;
using testing::ShapeOf;
using testing::SpreadSeed;
using testing::StationRegion;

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

// Replaces every floor cell of the region with code.
void FillFloor(HallGeneration& g, const HallRegion& region, std::int32_t code) {
  for (int r = region.top; r <= region.bottom; ++r) {
    for (int c = region.left; c <= region.right; ++c) {
      if (g.grid[r][c] == TILE_FLOOR) g.grid[r][c] = code;
    }
  }
}

int CountFloor(const HallGeneration& g, const HallRegion& region) {
  int count = 0;
  for (int r = region.top; r <= region.bottom; ++r) {
    for (int c = region.left; c <= region.right; ++c) count += g.grid[r][c] == TILE_FLOOR;
  }
  return count;
}

// The stairs with the cells beside them holding `beside`, and the entrance:
// what every floor type sets last.
void SetStairsAndEntrance(HallGrid& grid, int s, int m, std::int32_t beside) {
  grid[kStairsRow][m] = HALL_STAIRS;
  for (int d = 1; d <= kBesideStairs; ++d) grid[kStairsRow][m - d] = grid[kStairsRow][m + d] = beside;
  grid[s - kEntranceBelow][m] = HALL_ENTRANCE;
}

// The cells the centre piece of floor type 0 sets around column m, each with
// the code it keeps (a later piece overwrites an earlier one).
std::map<std::pair<int, int>, std::int32_t> CentrePieceCells(int m) {
  std::map<std::pair<int, int>, std::int32_t> cells;
  for (const hall_rules::FixedPiece& piece : hall_rules::kCentrePieceType0) {
    cells[{piece.row, m + piece.fromCentre}] = piece.code;
  }
  return cells;
}

// The cells floor type 0's centre piece and every floor type's fixed cells
// set, each with the code it keeps: the fixed cells are set last.
std::map<std::pair<int, int>, std::int32_t> FixedCells(int s, int m, std::int32_t floorType) {
  std::map<std::pair<int, int>, std::int32_t> cells;
  if (floorType == 0) cells = CentrePieceCells(m);
  cells[{kStairsRow, m}] = HALL_STAIRS;
  for (int d = 1; d <= kBesideStairs; ++d) {
    cells[{kStairsRow, m - d}] = cells[{kStairsRow, m + d}] = floorType == 2 ? TILE_FLOOR : HALL_TREASURE;
  }
  cells[{s - kFreeBelow, m}] = TILE_FLOOR;
  cells[{s - kEntranceBelow, m}] = HALL_ENTRANCE;
  return cells;
}

// The codes a scatter chain leaves on a cell other than floor.
template <std::size_t K>
std::vector<std::int32_t> ScatteredCodes(const ScatterChain<K>& chain) {
  std::set<std::int32_t> codes{chain.otherwise};
  for (const ScatterStep& step : chain.steps) codes.insert(step.code);
  codes.erase(TILE_FLOOR);
  return {codes.begin(), codes.end()};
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
      ASSERT_EQ(grid[kStairsRow][m], HALL_STAIRS);
      EXPECT_EQ(CountCode(grid, HALL_STAIRS), 1);
      EXPECT_EQ(grid[s - kEntranceBelow][m], HALL_ENTRANCE);
      EXPECT_EQ(CountCode(grid, HALL_ENTRANCE), 1);
      EXPECT_EQ(grid[s - kFreeBelow][m], TILE_FLOOR);
      const std::int32_t beside = floorType == 2 ? TILE_FLOOR : HALL_TREASURE;
      for (int c = m - kBesideStairs; c <= m + kBesideStairs; ++c) {
        if (c != m) {
          EXPECT_EQ(grid[kStairsRow][c], beside) << "column " << c;
        }
      }
      EXPECT_EQ(CountCode(grid, HALL_TREASURE), floorType == 2 ? 0 : 2 * kBesideStairs);
      if (floorType != 2) {
        // The treasures reach from wall to wall only where the hall is no
        // wider than the stairs and the cells beside them.
        const bool rowFull = m - kBesideStairs == 1 && m + kBesideStairs == shape.right - 1;
        EXPECT_EQ(grid[kStairsRow][1] == TILE_FLOOR, !rowFull);
        EXPECT_EQ(grid[kStairsRow][shape.right - 1] == TILE_FLOOR, !rowFull);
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
      {0, ScatteredCodes(hall_rules::kScatterType0)},
      {1, ScatteredCodes(hall_rules::kScatterType1)},
      {2, ScatteredCodes(hall_rules::kScatterType2)},
  };
  for (const Case& k : cases) {
    std::set<std::int32_t> seen;
    bool narrowLastColumnFurnished = false;
    bool stationBelowItsRegion = false;
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
      SCOPED_TRACE(::testing::Message() << "floor type " << k.floorType << ", seed " << seed);
      const HallGrid grid = Generated(SpreadSeed(seed), k.floorType);
      const HallGrid bare = Generated(SpreadSeed(seed), kUnfurnished);
      const HallShape shape = ShapeOf(grid);
      ASSERT_EQ(shape.size, ShapeOf(bare).size);
      ASSERT_EQ(shape.right, ShapeOf(bare).right);
      const int s = shape.size, m = shape.centre;
      const HallRegion scatter = ScatterRegion(s), stations = StationRegion(s);
      const int lastColumn = std::min(LastFloorColumn(s, kNarrowOutline), scatter.right);
      const auto fixedCells = FixedCells(s, m, k.floorType);
      for (int r = 0; r < kHallSide; ++r) {
        for (int c = 0; c < kHallSide; ++c) {
          const std::int32_t code = grid[r][c];
          if (code == bare[r][c]) continue;
          const bool scatterCell = scatter.Holds(r, c) && bare[r][c] == TILE_FLOOR;
          bool allowed = false;
          if (scatterCell && std::count(k.scattered.begin(), k.scattered.end(), code) > 0) {
            allowed = true;
            seen.insert(code);
            narrowLastColumnFurnished |= shape.outline == kNarrowOutline && c == lastColumn;
          }
          const auto fixed = fixedCells.find({r, c});
          allowed |= fixed != fixedCells.end() && fixed->second == code;
          if (k.floorType == 2) {
            allowed |= scatterCell && stations.Holds(r, c) && IsStation(code);
            stationBelowItsRegion |= r > stations.bottom && IsStation(code);
          }
          EXPECT_TRUE(allowed) << "code " << code << " at " << r << "," << c << " (bare " << bare[r][c] << ")";
        }
      }
      std::map<std::int32_t, int> pieces;
      for (const auto& [cell, code] : fixedCells) {
        EXPECT_EQ(grid[cell.first][cell.second], code) << "fixed cell " << cell.first << "," << cell.second;
        ++pieces[code];
      }
      if (k.floorType == 0) {
        for (const auto& [code, count] : pieces) {
          if (!hall_rules::kScatterType0.Leaves(code)) {
            EXPECT_EQ(CountCode(grid, code), count) << "code " << code;
          }
        }
      }
      if (k.floorType == 2) {
        for (std::int32_t station : hall_rules::kStationOrder) EXPECT_EQ(CountCode(grid, station), 1) << station;
      }
    }
    EXPECT_EQ(seen, std::set<std::int32_t>(k.scattered.begin(), k.scattered.end()));
    EXPECT_TRUE(narrowLastColumnFurnished) << "floor type " << k.floorType;
    EXPECT_FALSE(stationBelowItsRegion);
  }
}

TEST(HallFurnishing, OtherFloorTypesDrawNothingAndSetOnlyTheFixedCells) {
  for (const HallSize& h : kAllHallSizes) {
    for (std::int32_t floorType : {-1, 3, 4, kIntMin, kIntMax}) {
      SCOPED_TRACE(::testing::Message() << "size " << h.size << ", floor type " << floorType);
      HallGeneration g = OutlinedHall(h.size, h.outline);
      g.random.Seed(1234);
      HallGrid expected = g.grid;
      SetStairsAndEntrance(expected, h.size, h.centre, HALL_TREASURE);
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
    FillFloor(g, ScatterRegion(h.size), HALL_OBJECT_HIRA_O);
    g.random.Seed(99);
    HallGrid expected = g.grid;
    for (const auto& [cell, code] : CentrePieceCells(h.centre)) expected[cell.first][cell.second] = code;
    expected[h.size - kFreeBelow][h.centre] = TILE_FLOOR;
    SetStairsAndEntrance(expected, h.size, h.centre, HALL_TREASURE);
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
  // One floor cell left in the scatter region of the largest square hall: the
  // first cell of its last row, below the station region where the rules
  // leave a row below it, so that no station can go there.
  using Case = ScatterCase;
  std::vector<Case> cases;
  AddScatterCases(cases, 0, hall_rules::kScatterType0);
  AddScatterCases(cases, 1, hall_rules::kScatterType1);
  const HallSize h = LargestHall(kSquareOutline);
  const HallRegion scatter = ScatterRegion(h.size);
  const int row = scatter.bottom, column = scatter.left;
  if (row > StationRegion(h.size).bottom) AddScatterCases(cases, 2, hall_rules::kScatterType2);
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "floor type " << k.floorType << ", code " << k.code << ", draws "
                                      << k.draws.size());
    HallGeneration g = OutlinedHall(h.size, kSquareOutline);
    FillFloor(g, scatter, HALL_OBJECT_HIRA_O);
    g.grid[row][column] = TILE_FLOOR;
    const std::uint32_t seed = SeedWithDraws(k.draws);
    g.random.Seed(seed);
    fast::FurnishHall(g, k.floorType, kSquareOutline);
    EXPECT_EQ(g.grid[row][column], k.code);
    // Floor type 2 goes on drawing for its stations.
    if (k.floorType != 2) {
      EXPECT_EQ(g.random.State(), StateAfter(seed, static_cast<int>(k.draws.size())));
    }
  }
}

// The station cases run on the largest narrow hall, its station region
// filled as each case needs.
HallGeneration NarrowHallWithStationRegion(std::int32_t code) {
  const HallSize h = LargestHall(kNarrowOutline);
  HallGeneration g = OutlinedHall(h.size, kNarrowOutline);
  FillFloor(g, StationRegion(h.size), code);
  return g;
}

TEST(HallFurnishing, StationTakesTheFirstFloorOrKataOCellWhoseDrawPassesTheStationChance) {
  // A station region of HIRA_O with one floor cell in its first row and one
  // KATA_O cell first in its second: HIRA_O cells are passed over without a
  // draw while a floor or KATA_O cell is left.
  const HallRegion region = StationRegion(LargestHall(kNarrowOutline).size);
  const std::pair<int, int> floorCell{region.top, region.left + 2}, kataOCell{region.top + 1, region.left};
  struct Case {
    std::vector<Draw> draws;
    std::pair<int, int> cell;
  };
  constexpr int kM = hall_rules::kStation.modulus;
  const Case cases[] = {
      {{{kM, true}}, floorCell},
      {{{kM, false}, {kM, true}}, kataOCell},
      {{{kM, false}, {kM, false}, {kM, true}}, floorCell},  // a second pass from the top
      {{{kM, false}, {kM, false}, {kM, false}, {kM, true}}, kataOCell},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.draws.size() << " draws");
    HallGeneration g = NarrowHallWithStationRegion(HALL_OBJECT_HIRA_O);
    g.grid[floorCell.first][floorCell.second] = TILE_FLOOR;
    g.grid[kataOCell.first][kataOCell.second] = HALL_OBJECT_KATA_O;
    HallGrid expected = g.grid;
    expected[k.cell.first][k.cell.second] = HALL_STATION_SHOP;
    const std::uint32_t seed = SeedWithDraws(k.draws);
    g.random.Seed(seed);
    reference::PlaceStation(g, HALL_STATION_SHOP);
    EXPECT_EQ(g.grid, expected);
    EXPECT_EQ(g.random.State(), StateAfter(seed, static_cast<int>(k.draws.size())));
  }
}

TEST(HallFurnishing, StationTakesHiraOOnlyWhenNoFloorOrKataOIsLeft) {
  const HallSize h = LargestHall(kNarrowOutline);
  const HallRegion region = StationRegion(h.size);
  // The last floor cell of the region.
  const int lastRow = region.bottom, lastColumn = std::min(region.right, LastFloorColumn(h.size, kNarrowOutline));
  const int regionFloor = CountFloor(OutlinedHall(h.size, kNarrowOutline), region);
  for (std::uint32_t seed = 0; seed < 50; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    HallGeneration g = NarrowHallWithStationRegion(HALL_OBJECT_HIRA_O);
    g.grid[lastRow][lastColumn] = TILE_FLOOR;
    g.random.Seed(seed);
    reference::PlaceStation(g, HALL_STATION_METAL);
    EXPECT_EQ(g.grid[lastRow][lastColumn], HALL_STATION_METAL);
    EXPECT_FALSE(g.stationOnHiraO);

    HallGeneration full = NarrowHallWithStationRegion(HALL_OBJECT_HIRA_O);
    full.random.Seed(seed);
    reference::PlaceStation(full, HALL_STATION_METAL);
    EXPECT_TRUE(full.stationOnHiraO);
    EXPECT_EQ(CountCode(full.grid, HALL_STATION_METAL), 1);
    EXPECT_EQ(CountCode(full.grid, HALL_OBJECT_HIRA_O), regionFloor - 1);
  }
}

TEST(HallFurnishing, FloorTypeTwoPlacesEveryStationOnARegionFullOfHiraO) {
  const HallSize h = LargestHall(kNarrowOutline);
  const HallRegion region = StationRegion(h.size);
  for (std::uint32_t seed = 0; seed < 50; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    // The scatter rows below the station region, still floor, are scattered as usual.
    HallGeneration g = NarrowHallWithStationRegion(HALL_OBJECT_HIRA_O);
    g.random.Seed(seed);
    fast::FurnishHall(g, 2, kNarrowOutline);
    for (std::int32_t station : hall_rules::kStationOrder) {
      EXPECT_EQ(CountCode(g.grid, station), 1) << station;
    }
    for (int r = 0; r < kHallSide; ++r) {
      for (int c = 0; c < kHallSide; ++c) {
        if (!IsStation(g.grid[r][c])) continue;
        EXPECT_TRUE(region.Holds(r, c)) << "station at " << r << "," << c;
      }
    }
  }
}

TEST(HallFurnishing, StationEndsWhenNoCellOfTheRegionCanTakeIt) {
  HallGeneration g = NarrowHallWithStationRegion(HALL_STATION_SHOP);
  const HallGrid before = g.grid;
  g.random.Seed(5);
  reference::PlaceStation(g, HALL_STATION_METAL);
  EXPECT_EQ(g.grid, before);
  EXPECT_EQ(g.random.State(), 5u);
}

}  // namespace
}  // namespace varnak
