// floorgen's generators against the plug-ins' script calls: each kind makes
// the floor whose file the call writes.
#include "tools/floor_kinds.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "floor/floor_file.h"
#include "floor/map_render.h"
#include "gen_hall/hall_map.h"
#include "plugin_floor_files.h"
#include "test_support.h"

namespace varnak {
namespace {

// The floor type is ignored; the parameter is there so that the function fits
// KindUnderTest::scriptCall.
FloorResult AreaCall(std::uint32_t seed, std::int32_t) {
  auto g = std::make_unique<AreaGeneration>();
  return testing::MakeAreaFloorFile(*g, seed, kDungeonFloorPath);
}

FloorResult SectorCall(std::uint32_t seed, std::int32_t) {
  auto g = std::make_unique<SectorGeneration>();
  return testing::MakeSectorFloorFile(*g, seed, kDungeonFloorPath);
}

FloorResult HallCall(std::uint32_t seed, std::int32_t floorType) {
  HallGeneration g;
  return testing::MakeHallFloorFile(g, seed, floorType, kHallFloorPath);
}

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

struct KindUnderTest {
  const char* name;
  // Must equal the flag floorgen gives for the kind; where it is false, floorTypes holds the
  // single value 0.
  bool takesFloorType;
  // The plug-in's call with this seed and floor type, writing floorPath.
  FloorResult (*scriptCall)(std::uint32_t seed, std::int32_t floorType);
  const char* floorPath;
  GlyphTable (*glyphs)();
  std::vector<std::uint32_t> seeds;
  std::vector<std::int32_t> floorTypes;
};

// The seeds include both ends of the 32-bit range, and the hall's floor types include a negative
// value and both ends of int.
const KindUnderTest kKinds[] = {
    {"area", false, AreaCall, kDungeonFloorPath, DungeonGlyphs, {0u, 12345u, 4294967295u}, {0}},
    {"sector", false, SectorCall, kDungeonFloorPath, DungeonGlyphs, {0u, 12345u, 4294967295u}, {0}},
    {"hall", true, HallCall, kHallFloorPath, HallGlyphs, {0u, 9u, 4294967295u}, {0, 1, 2, -1, kIntMax, kIntMin}},
};

TEST(FloorgenKind, GivesTheBytesOfTheScriptCall) {
  const auto kinds = cli::FloorKinds();
  const testing::ScopedWorkingFolder folder;
  folder.CreateDataFolder();
  for (const KindUnderTest& expected : kKinds) {
    SCOPED_TRACE(expected.name);
    const auto kind =
        std::find_if(kinds.begin(), kinds.end(), [&](const cli::FloorKind& k) { return k.name == expected.name; });
    // Has to stop the test here, as kind is dereferenced below and end() points at nothing.
    ASSERT_NE(kind, kinds.end()) << "floorgen has no generator '" << expected.name << "'";
    EXPECT_EQ(kind->takesFloorType, expected.takesFloorType);
    for (std::uint32_t seed : expected.seeds) {
      for (std::int32_t floorType : expected.floorTypes) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed << ", floor type " << floorType);
        const cli::FinishedFloor floor = kind->make(seed, floorType);
        // Runs before the comparison because it writes the file read there. The path is the same
        // for each seed, so a failed call must stop the test, or the previous seed's file would be
        // compared.
        ASSERT_EQ(expected.scriptCall(seed, floorType), FloorResult::Written);
        EXPECT_EQ(FormatFloorFile(floor.cells, floor.side, floor.trailing), testing::ReadFileBytes(expected.floorPath));
        // Compares addresses, not contents: the floor has to refer to the very table the kind is
        // expected to use.
        EXPECT_EQ(floor.glyphs.data(), expected.glyphs().data());
      }
    }
  }
}

// Seeds s and s + 2^31 differ only in the bit that the random source never
// lets reach a draw, so every generator writes the same bytes for both.
TEST(FloorgenKind, SeedsThatDifferInBit31GiveTheSameFloorFile) {
  const std::int32_t hallTypes[] = {-1, 0, 1, 2, 3};
  const std::int32_t noType[] = {0};
  for (const cli::FloorKind& kind : cli::FloorKinds()) {
    // The two arrays differ in length and so in type; as spans they can be the two results of one
    // conditional.
    for (std::int32_t floorType :
         kind.takesFloorType ? std::span<const std::int32_t>(hallTypes) : std::span<const std::int32_t>(noType)) {
      // Spread seeds of both halves, and the ends of each half.
      std::vector<std::uint32_t> seeds = {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
      // The product wraps modulo 2^32, and the odd multiplier keeps the 2000 values distinct. For
      // i = 1 it is 2654435761, in the upper half; for i = 2 it is 5308871522 - 4294967296 =
      // 1013904226, in the lower.
      for (std::uint32_t i = 0; i < 2000; ++i) seeds.push_back(i * 2654435761u);
      for (std::uint32_t seed : seeds) {
        const cli::FinishedFloor floor = kind.make(seed, floorType);
        // Flipping bit 31 works from either half: 1 becomes 2147483649, and 0xFFFFFFFF becomes
        // 0x7FFFFFFF.
        const cli::FinishedFloor twin = kind.make(seed ^ 0x80000000u, floorType);
        // Stops at the first pair that differs, so one broken rule does not report thousands of
        // seeds.
        ASSERT_EQ(FormatFloorFile(floor.cells, floor.side, floor.trailing),
                  FormatFloorFile(twin.cells, twin.side, twin.trailing))
            << kind.name << ", floor type " << floorType << ", seed " << seed;
      }
    }
  }
}

}  // namespace
}  // namespace varnak
