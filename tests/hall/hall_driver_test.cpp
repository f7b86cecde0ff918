/*
 * Runs the hall generator from seed to written file and checks what a caller can rely on. The
 * bytes must depend on seed and floor type alone, not on what the reused state held before. The
 * floor type must leave size and outline unchanged, and it must come out as the last number of the
 * file, plus one.
 */
#include "gen_hall/hall_driver.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "floor/floor_file.h"
#include "hall_fixtures.h"
#include "plugin_floor_files.h"
#include "test_support.h"

namespace varnak {
namespace {

using testing::MakeHallFloorFile;
using testing::ReadFileBytes;
using testing::ScopedWorkingFolder;

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

// The floor file one complete call on state g writes for this seed and floor type.
std::string HallFileBytes(HallGeneration& g, std::uint32_t seed, std::int32_t floorType) {
  EXPECT_EQ(MakeHallFloorFile(g, seed, floorType, kHallFloorPath), FloorResult::Written);
  return ReadFileBytes(kHallFloorPath);
}

// Works in a folder and a state of its own. The file is read back before the folder object goes
// out of scope.
std::string HallFileBytes(std::uint32_t seed, std::int32_t floorType) {
  const ScopedWorkingFolder folder;
  folder.CreateDataFolder();
  HallGeneration g;
  return HallFileBytes(g, seed, floorType);
}

// A state that made another hall before, left as a failed write leaves it,
// gives the bytes of a fresh one.
TEST(HallDriver, SameSeedAndFloorTypeGiveTheSameBytesWhateverTheStateHeldBefore) {
  const ScopedWorkingFolder folder;
  folder.CreateDataFolder();
  HallGeneration used;
  for (std::uint32_t seed : {0u, 1u, 77u, 4294967295u}) {
    for (std::int32_t floorType : {0, 1, 2, -1}) {
      SCOPED_TRACE(::testing::Message() << "seed " << seed << ", floor type " << floorType);
      HallGeneration fresh;
      const std::string bytes = HallFileBytes(fresh, seed, floorType);
      // Both inputs differ from the case under test: the seed is inverted, and the types -1, 0, 1,
      // 2 become 2, 3, 0, 1.
      GenerateHallFloor(used, ~seed, (floorType + 3) % 4);  // another hall in the grid
      EXPECT_EQ(HallFileBytes(used, seed, floorType), bytes);
      HallGeneration g;
      GenerateHallFloor(g, seed, floorType);
      // Formatting the grid directly must give the same bytes as the file, with the trailing value
      // passed in already raised by one.
      EXPECT_EQ(FormatFloorFile(g.grid, floorType + 1), bytes);
    }
  }
}

TEST(HallDriver, FloorTypeChangesNeitherSizeNorOutline) {
  for (std::uint32_t seed = 0; seed < 100; ++seed) {
    HallGeneration first, second;
    GenerateHallFloor(first, testing::SpreadSeed(seed), 0);
    GenerateHallFloor(second, testing::SpreadSeed(seed), 2);
    const testing::HallShape a = testing::ShapeOf(first.grid), b = testing::ShapeOf(second.grid);
    EXPECT_EQ(a.size, b.size) << seed;
    EXPECT_EQ(a.right, b.right) << seed;
    EXPECT_EQ(first.hallSize, a.size) << seed;
  }
}

TEST(HallDriver, TrailingValueIsFloorTypePlusOneWrapping) {
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      {0, 1}, {2, 3}, {-1, 0}, {-2, -1}, {kIntMax, kIntMin}, {kIntMin, kIntMin + 1},
  };
  for (const auto& [floorType, trailing] : cases) {
    SCOPED_TRACE(::testing::Message() << "floor type " << floorType);
    const std::string bytes = HallFileBytes(5, floorType);
    const auto values = nlohmann::json::parse(bytes).at("intList").at("dungeonvalue");
    // The 15 x 15 cells and the trailing value.
    ASSERT_EQ(values.size(), 226u);
    // Read as 64 bits, so that 2147483648 in place of the wrapped -2147483648 would show.
    EXPECT_EQ(values.back().get<std::int64_t>(), trailing);
    // Parsing ignores white space, so the tabs and line ends around the last value are checked on
    // the raw text.
    EXPECT_NE(bytes.find("\t\t\t" + std::to_string(trailing) + "\r\n\t\t]"), std::string::npos);
  }
}

}  // namespace
}  // namespace varnak
