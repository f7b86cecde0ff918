/*
 * Pins the exact text of the floor file and how it reaches the disk. FormatFloorFile is held
 * against literal text, text rebuilt line by line and a JSON parse; WriteFloorFile is then held
 * against FormatFloorFile, so its check rests on the earlier ones. Cells come column by column
 * from the left, each column from its bottom row up, and the extra number passed in closes the
 * list.
 */
#include "floor/floor_file.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "test_support.h"

namespace varnak {
namespace {

using testing::ReadFileBytes;
using testing::ScopedWorkingFolder;

// Inside the folder that ScopedWorkingFolder::CreateDataFolder makes.
constexpr const char* kDungeonFloorPath = "Data/SKSE/Plugins/DungeonData/Floor.json";

TEST(FloorFile, WorkedExampleOfSideTwo) {
  TileGrid<2> grid;
  // In file order the left column reads 3, 1 and the right one 4, 2; the closing 0 follows.
  grid[0][0] = 1, grid[0][1] = 2, grid[1][0] = 3, grid[1][1] = 4;
  EXPECT_EQ(FormatFloorFile(grid, 0),
            "\r\n{\r\n\t\"intList\" : \r\n\t{\r\n\t\t\"dungeonvalue\" : \r\n\t\t[\r\n"
            "\t\t\t3,\r\n\t\t\t1,\r\n\t\t\t4,\r\n\t\t\t2,\r\n\t\t\t0\r\n\t\t]\r\n\t}\r\n}\r\n");
}

TEST(FloorFile, FullGridLayoutParsesAsJson) {
  TileGrid<24> grid;
  // No two cells share a value (-1000 to 1323), so a wrong order shows.
  for (int r = 0; r < 24; ++r)
    for (int c = 0; c < 24; ++c) grid[r][c] = r * 100 + c - 1000;  // negatives too
  const std::string text = FormatFloorFile(grid, -2147483647 - 1);

  std::size_t lines = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++lines;
      ASSERT_GT(i, 0u);
      ASSERT_EQ(text[i - 1], '\r') << "bare LF at byte " << i;
    }
  }
  // 577 value lines (24 * 24 cells and the closing number), 6 line ends up to the opening bracket
  // and 3 from the closing one on.
  EXPECT_EQ(lines, 586u);
  EXPECT_EQ(text.substr(0, 2), "\r\n");
  EXPECT_EQ(text.substr(text.size() - 3), "}\r\n");

  const auto json = nlohmann::json::parse(text);
  const auto& values = json.at("intList").at("dungeonvalue");
  ASSERT_EQ(values.size(), 577u);
  for (int k = 0; k < 576; ++k)
    EXPECT_EQ(values[static_cast<std::size_t>(k)].get<int>(), grid[23 - k % 24][k / 24]) << k;
  EXPECT_EQ(values[576].get<std::int64_t>(), -2147483648LL);
}

// Codes below 100 take a table, others the general path: both sides of each
// border give the value's own decimal text.
TEST(FloorFile, EveryValueAroundTheTabledCodesIsItsDecimalText) {
  TileGrid<11> grid;  // 121 cells: -10 ... 110
  // Row r, column c is written at place c * 11 + (10 - r), so the values rise by one along the
  // file: grid[10][0] is -10, grid[0][10] is 110.
  for (int r = 0; r < 11; ++r)
    for (int c = 0; c < 11; ++c) grid[r][c] = c * 11 + (10 - r) - 10;
  std::string expected;
  for (int value = -10; value <= 110; ++value) expected += "\t\t\t" + std::to_string(value) + ",\r\n";
  const std::string text = FormatFloorFile(grid, 7);
  EXPECT_NE(text.find("[\r\n" + expected + "\t\t\t7\r\n\t\t]"), std::string::npos) << text;
}

TEST(FloorFile, AllZeroGridWritesZeroLines) {
  const std::string text = FormatFloorFile(TileGrid<15>{}, 0);
  std::string expected_cells;
  for (int i = 0; i < 225; ++i) expected_cells += "\t\t\t0,\r\n";
  EXPECT_NE(text.find("[\r\n" + expected_cells + "\t\t\t0\r\n\t\t]"), std::string::npos);
}

TEST(WriteFloorFile, WritesAndTruncatesLongerFile) {
  ScopedWorkingFolder folder;
  folder.CreateDataFolder();
  {
    // Longer than the new text, so leftover bytes would show; the block closes the stream before
    // the write under test.
    std::ofstream old(kDungeonFloorPath, std::ios::binary);
    old << std::string(20000, 'x');
  }
  TileGrid<24> grid;
  grid[5][5] = 7;
  ASSERT_TRUE(WriteFloorFile(grid, kDungeonFloorPath, 0).written);
  EXPECT_EQ(ReadFileBytes(kDungeonFloorPath), FormatFloorFile(grid, 0));
}

TEST(WriteFloorFile, MissingFolderFailsWithTheReasonAndCreatesNothing) {
  ScopedWorkingFolder folder;
  const FileWriteOutcome outcome = WriteFloorFile(TileGrid<24>{}, kDungeonFloorPath, 0);
  EXPECT_FALSE(outcome.written);
  EXPECT_EQ(outcome.reason, "No such file or directory");
  EXPECT_FALSE(std::filesystem::exists("Data"));
}

}  // namespace
}  // namespace varnak
