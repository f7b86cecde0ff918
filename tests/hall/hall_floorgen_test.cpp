/*
 * Checks that the floor kind listed as "hall" gives, for the same seed and floor type, the bytes
 * MakeHallFloorFile writes to kHallFloorPath, and that it hands out the glyph table of HallGlyphs.
 */
#include <algorithm>
#include <limits>

#include <gtest/gtest.h>

#include "floor/floor_file.h"
#include "gen_hall/hall_driver.h"
#include "gen_hall/hall_map.h"
#include "test_support.h"
#include "plugins/dungeon_calls.h"
#include "tools/floor_kinds.h"

namespace varnak {
namespace {

const cli::FloorKind& HallKind() {
  const auto kinds = cli::FloorKinds();
  const auto it = std::find_if(kinds.begin(), kinds.end(), [](const cli::FloorKind& k) { return k.name == "hall"; });
  EXPECT_NE(it, kinds.end());
  return *it;
}

TEST(HallFloorgen, HallKindGivesTheBytesOfTheScriptCall) {
  const cli::FloorKind& kind = HallKind();
  EXPECT_TRUE(kind.takesFloorType);
  const testing::ScopedWorkingFolder folder;
  folder.CreateDataFolder();
  for (std::uint32_t seed : {0u, 9u, 4294967295u}) {
    for (std::int32_t floorType : {0, 1, 2, -1, std::numeric_limits<std::int32_t>::max(),
                                   std::numeric_limits<std::int32_t>::min()}) {
      SCOPED_TRACE(::testing::Message() << "seed " << seed << ", floor type " << floorType);
      const cli::FinishedFloor floor = kind.make(seed, floorType);
      HallGeneration g;
      // Ends the test on failure, because the path could still hold the previous case's file and
      // the comparison below would read that.
      ASSERT_EQ(MakeHallFloorFile(g, seed, floorType, kHallFloorPath), FloorResult::Written);
      EXPECT_EQ(FormatFloorFile(floor.cells, floor.side, floor.trailing),
                testing::ReadFileBytes(kHallFloorPath));
      // Compares addresses, not contents: an equal copy of the table would fail.
      EXPECT_EQ(floor.glyphs.data(), HallGlyphs().data());
    }
  }
}

}  // namespace
}  // namespace varnak
