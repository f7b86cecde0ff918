// The fast hall steps against their readable references: same cells, same
// draws, same hall size and station flag.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gen_hall/hall_driver.h"
#include "gen_hall/hall_generation.h"
#include "gen_hall/reference/hall_steps.h"
#include "hall_fixtures.h"
#include "test_support.h"

namespace varnak {
namespace {

void ExpectSameHall(const HallGeneration& fast, const HallGeneration& plain, const std::string& name) {
  ASSERT_EQ(fast.grid, plain.grid) << name;
  ASSERT_EQ(fast.random.Draws(), plain.random.Draws()) << name;
  ASSERT_EQ(fast.random.State(), plain.random.State()) << name;
  ASSERT_EQ(fast.hallSize, plain.hallSize) << name;
  ASSERT_EQ(fast.stationOnHiraO, plain.stationOnHiraO) << name;
}

// Floor types with a furnishing of their own and some without; 5 has no
// catalog file and runs on the spread seeds only.
TEST(HallEquivalence, DriverOnCatalogAndSpreadSeeds) {
  struct Type {
    std::int32_t floorType;
    bool inCatalog;
  };
  const Type types[] = {{-1, true}, {0, true}, {1, true}, {2, true}, {3, true}, {5, false}};
  HallGeneration fast, plain;
  for (const Type& type : types) {
    std::vector<std::uint32_t> seeds = type.inCatalog
                                           ? testing::CatalogSeeds(std::string(VARNAK_TEST_DATA) + "/hall_type" +
                                                                   std::to_string(type.floorType) + ".hashes")
                                           : std::vector<std::uint32_t>{};
    if (type.inCatalog) {
      ASSERT_GT(seeds.size(), 2000u) << "floor type " << type.floorType;
    }
    for (std::uint32_t i = 0; i < 100000; ++i) seeds.push_back(testing::SpreadSeed(i));
    for (std::uint32_t seed : seeds) {
      GenerateHallFloor(fast, seed, type.floorType);
      reference::GenerateHallFloor(plain, seed, type.floorType);
      ExpectSameHall(fast, plain, "floor type " + std::to_string(type.floorType) + " seed " + std::to_string(seed));
      if (HasFatalFailure()) return;
    }
  }
}

// Each furnishing step on its own, on every hall size.
TEST(HallEquivalence, FurnishingStepsOnEveryHallSize) {
  using Step = void (*)(HallGeneration&, int);
  struct Pair {
    const char* name;
    Step fast;
    Step plain;
  };
  const Pair pairs[] = {
      {"FurnishHallType0", [](HallGeneration& g, int outline) { fast::FurnishHallType0(g, outline); },
       [](HallGeneration& g, int outline) { reference::FurnishHallType0(g, outline); }},
      {"FurnishHallType1", [](HallGeneration& g, int) { fast::FurnishHallType1(g); },
       [](HallGeneration& g, int) { reference::FurnishHallType1(g); }},
      {"FurnishHallType2", [](HallGeneration& g, int) { fast::FurnishHallType2(g); },
       [](HallGeneration& g, int) { reference::FurnishHallType2(g); }},
      {"FurnishHall(2)", [](HallGeneration& g, int outline) { fast::FurnishHall(g, 2, outline); },
       [](HallGeneration& g, int outline) { reference::FurnishHall(g, 2, outline); }},
  };
  for (const Pair& pair : pairs) {
    for (const auto& h : testing::kAllHallSizes) {
      for (std::uint32_t i = 0; i < 3000; ++i) {
        HallGeneration fast = testing::OutlinedHall(h.size, h.outline);
        fast.random.Seed(testing::SpreadSeed(i));
        HallGeneration plain = fast;
        pair.fast(fast, h.outline);
        pair.plain(plain, h.outline);
        ExpectSameHall(fast, plain,
                       std::string(pair.name) + " size " + std::to_string(h.size) + " seed " + std::to_string(i));
        if (HasFatalFailure()) return;
      }
    }
  }
}

// Station regions full of HIRA_O with a few cells a station can take (so the
// list runs dry and the passes widen), and with nothing at all to stand on:
// the floor type 2 furnishing both ways. The last scatter row stays floor.
TEST(HallEquivalence, StationsOnCrowdedRegions) {
  enum Region { kFewFree, kNothingFree };
  for (const auto& h : testing::kAllHallSizes) {
    for (Region region : {kFewFree, kNothingFree}) {
      for (std::uint32_t i = 0; i < 300; ++i) {
        HallGeneration fast = testing::OutlinedHall(h.size, h.outline);
        const testing::HallRegion stations = testing::StationRegion(h.size);
        for (int r = stations.top; r <= stations.bottom; ++r) {
          for (int c = stations.left; c <= stations.right; ++c) {
            if (fast.grid[r][c] == TILE_FLOOR) {
              fast.grid[r][c] = region == kFewFree ? HALL_OBJECT_HIRA_O : HALL_STATION_SHOP;
            }
          }
        }
        if (region == kFewFree) {
          fast.grid[stations.top][stations.left] = TILE_FLOOR;
          fast.grid[stations.bottom][stations.left + 1] = HALL_OBJECT_KATA_O;
        }
        fast.random.Seed(testing::SpreadSeed(i));
        HallGeneration plain = fast;
        fast::FurnishHallType2(fast);
        reference::FurnishHallType2(plain);
        ExpectSameHall(
            fast, plain,
            "size " + std::to_string(h.size) + " region " + std::to_string(region) + " seed " + std::to_string(i));
        if (HasFatalFailure()) return;
      }
    }
  }
}

// The shape the generator reports for a seed is the hall it draws.
TEST(HallEquivalence, DrawnHallShapeIsTheGeneratedOutline) {
  HallGeneration g;
  for (std::uint32_t i = 0; i < 20000; ++i) {
    const std::uint32_t seed = testing::SpreadSeed(i);
    reference::GenerateHallFloor(g, seed, 3);
    const testing::HallShape read = testing::ShapeOf(g.grid);
    const HallShape drawn = DrawnHallShape(seed);
    ASSERT_EQ(drawn.rows, read.size) << seed;
    ASSERT_EQ(drawn.columns, read.right + 1) << seed;
  }
}

}  // namespace
}  // namespace varnak
