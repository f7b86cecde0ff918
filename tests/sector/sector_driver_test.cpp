#include <filesystem>
#include <iterator>

#include <gtest/gtest.h>

#include "plugins/varnak2/dungeon_call.h"
#include "test_support.h"

namespace varnak {
namespace {

using testing::ScopedWorkingFolder;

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
