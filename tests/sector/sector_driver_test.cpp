#include <filesystem>
#include <iterator>
#include <memory>

#include <gtest/gtest.h>

#include "floor/call_seed.h"
#include "floor/floor_file.h"
#include "gen_sector/sector_driver.h"
#include "test_support.h"
#include "plugins/dungeon_calls.h"
#include "shell/clock_seed.h"

namespace varnak {
namespace {

using testing::ReadFileBytes;
using testing::ScopedWorkingFolder;

std::string ExpectedFile(std::uint32_t seed) {
  auto g = std::make_unique<SectorGeneration>();
  GenerateSectorFloor(*g, seed);
  return FormatFloorFile(g->grid, 0);
}

TEST(SectorDriver, CallWritesTheFloorOfTimePlusArguments) {
  ScopedWorkingFolder folder;
  folder.CreateDataFolder();
  for (auto [a, b] : {std::pair{3, 4}, std::pair{-5, 2147483647}}) {
    for (int attempt = 0;; ++attempt) {
      const std::uint32_t before = CurrentTimeSeed();
      ASSERT_EQ(DungeonMakeData2(a, b), 2);
      if (CurrentTimeSeed() != before) {
        ASSERT_LT(attempt, 5) << "the clock keeps moving";
        continue;  // the second changed during the call: the seed is ambiguous
      }
      EXPECT_EQ(ReadFileBytes(kDungeonFloorPath), ExpectedFile(DungeonCallSeed(before, a, b)));
      break;
    }
  }
}

TEST(SectorDriver, MissingFolderGivesOneThenTwo) {
  ScopedWorkingFolder folder;
  EXPECT_EQ(DungeonMakeData2(0, 0), 1);
  EXPECT_FALSE(std::filesystem::exists(kDungeonFloorPath));
  folder.CreateDataFolder();
  EXPECT_EQ(DungeonMakeData2(0, 0), 2);
  EXPECT_TRUE(std::filesystem::exists(kDungeonFloorPath));
}

TEST(SectorDriver, StateAfterWrittenAndFailedCalls) {
  ScopedWorkingFolder folder;
  auto g = std::make_unique<SectorGeneration>();

  // Failed write: rooms emptied, the unwritten floor stays in the grid.
  ASSERT_EQ(MakeSectorFloorFile(*g, 77, kDungeonFloorPath), FloorResult::NotWritten);
  EXPECT_TRUE(g->rooms.empty());
  EXPECT_NE(g->grid, DungeonGrid{});

  // The next call makes a fresh floor of its own seed, with nothing left over.
  folder.CreateDataFolder();
  ASSERT_EQ(MakeSectorFloorFile(*g, 78, kDungeonFloorPath), FloorResult::Written);
  EXPECT_EQ(ReadFileBytes(kDungeonFloorPath), ExpectedFile(78));
  EXPECT_TRUE(g->rooms.empty());
  EXPECT_EQ(g->grid, DungeonGrid{});
}

TEST(SectorDriver, FailedReplacementGivesOneAndLeavesNoTemporaryFile) {
  ScopedWorkingFolder folder;
  folder.CreateDataFolder();
  // A folder at the floor file's name cannot be replaced by a file, even by root.
  std::filesystem::create_directories(std::filesystem::path(kDungeonFloorPath) / "inside");
  EXPECT_EQ(DungeonMakeData2(5, 6), 1);
  const auto data = std::filesystem::path(kDungeonFloorPath).parent_path();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data), std::filesystem::directory_iterator()), 1);
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(kDungeonFloorPath) / "inside"));
}

}  // namespace
}  // namespace varnak
