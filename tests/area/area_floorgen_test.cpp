/*
 * Makes the area floor of each test seed in two ways, through the cli kind named "area" and
 * through MakeAreaFloorFile, and requires both to give the same file bytes.
 */
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "floor/floor_file.h"
#include "gen_area/area_driver.h"
#include "test_support.h"
#include "plugins/dungeon_calls.h"
#include "tools/floor_kinds.h"

namespace varnak {
namespace {

TEST(AreaFloorgen, AreaKindGivesTheBytesOfTheScriptCall) {
  const auto kinds = cli::FloorKinds();
  const auto kind = std::find_if(kinds.begin(), kinds.end(),
                                 [](const cli::FloorKind& k) { return k.name == "area"; });
  ASSERT_NE(kind, kinds.end());
  EXPECT_FALSE(kind->takesFloorType);
  const testing::ScopedWorkingFolder folder;
  folder.CreateDataFolder();
  for (std::uint32_t seed : {0u, 12345u, 4294967295u}) {
    const cli::FinishedFloor floor = kind->make(seed, 0);
    auto g = std::make_unique<AreaGeneration>();
    // ASSERT, not EXPECT: without a written file, the read below would compare against nothing or
    // the previous seed's bytes.
    ASSERT_EQ(MakeAreaFloorFile(*g, seed, kDungeonFloorPath), FloorResult::Written);
    EXPECT_EQ(FormatFloorFile(floor.cells, floor.side, floor.trailing),
              testing::ReadFileBytes(kDungeonFloorPath))
        << seed;
    // Compares addresses, not contents, so an equal copy of the table would fail.
    EXPECT_EQ(floor.glyphs.data(), DungeonGlyphs().data());
  }
}

}  // namespace
}  // namespace varnak
