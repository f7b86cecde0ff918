#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "child_process.h"
#include "floor/floor_file.h"
#include "floor/map_render.h"
#include "gen_sector/sector_driver.h"
#include "test_support.h"
#include "usage_error.h"

namespace varnak {
namespace {

using testing::ChildResult;

ChildResult Floorgen(const std::vector<std::string>& args) {
  return testing::RunChild(testing::CommandLine(VARNAK_FLOORGEN_LAUNCHER, VARNAK_FLOORGEN, args));
}

std::unique_ptr<SectorGeneration> SectorFloor(std::uint32_t seed) {
  auto g = std::make_unique<SectorGeneration>();
  GenerateSectorFloor(*g, seed);
  return g;
}

TEST(Floorgen, GenerateWritesTheDriversBytes) {
  const testing::ScopedWorkingFolder folder;
  for (std::uint32_t seed : {0u, 12345u, 4294967295u}) {
    const std::string expected = FormatFloorFile(SectorFloor(seed)->grid, 0);
    const ChildResult to_stdout = Floorgen({"generate", "sector", "--seed", std::to_string(seed), "--out", "-"});
    EXPECT_EQ(to_stdout.exitCode, 0) << to_stdout.err;
    EXPECT_EQ(to_stdout.out, expected);
    const ChildResult to_file = Floorgen({"generate", "sector", "--seed", std::to_string(seed), "--out", "f.json"});
    EXPECT_EQ(to_file.exitCode, 0) << to_file.err;
    EXPECT_EQ(testing::ReadFileBytes("f.json"), expected);
  }
}

TEST(Floorgen, MapInBothEncodings) {
  const auto g = SectorFloor(777);
  const ChildResult cp932 = Floorgen({"map", "sector", "--seed", "777", "--encoding", "cp932"});
  EXPECT_EQ(cp932.exitCode, 0);
  EXPECT_EQ(cp932.out, RenderDungeonMap(g->grid, MapEncoding::kCp932));
  const ChildResult utf8 = Floorgen({"map", "sector", "--seed", "777"});
  EXPECT_EQ(utf8.exitCode, 0);
  EXPECT_EQ(utf8.out, RenderDungeonMap(g->grid, MapEncoding::kUtf8));
}

TEST(Floorgen, WithoutSeedTheClockSeedIsReported) {
  const ChildResult run = Floorgen({"generate", "sector", "--out", "-"});
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.err.rfind("seed: ", 0), 0u) << run.err;
  const std::uint32_t seed = static_cast<std::uint32_t>(std::stoul(run.err.substr(6)));
  EXPECT_EQ(run.out, FormatFloorFile(SectorFloor(seed)->grid, 0));
}

// --out goes through the plug-ins' writer: a failed write names the system's
// reason and leaves the previous file as it was.
TEST(Floorgen, FailedOutKeepsThePreviousFileAndSaysWhy) {
  const testing::ScopedWorkingFolder folder;
  const ChildResult missing = Floorgen({"generate", "sector", "--seed", "1", "--out", "missing/floor.json"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, "floorgen: cannot write the floor file to 'missing/floor.json': No such file or directory\n");

  std::filesystem::create_directories("taken/floor.json/inside");
  const ChildResult taken = Floorgen({"generate", "sector", "--seed", "1", "--out", "taken/floor.json"});
  EXPECT_EQ(taken.exitCode, 1);
  EXPECT_EQ(taken.err, "floorgen: cannot write the floor file to 'taken/floor.json': Is a directory\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("taken"), std::filesystem::directory_iterator()), 1);

  ASSERT_EQ(Floorgen({"generate", "sector", "--seed", "1", "--out", "f.json"}).exitCode, 0);
  std::filesystem::create_symlink("f.json", "link.json");
  ASSERT_EQ(Floorgen({"generate", "sector", "--seed", "2", "--out", "link.json"}).exitCode, 0);
  EXPECT_EQ(testing::ReadFileBytes("f.json"), FormatFloorFile(SectorFloor(1)->grid, 0)) << "written through the link";
  EXPECT_EQ(testing::ReadFileBytes("link.json"), FormatFloorFile(SectorFloor(2)->grid, 0));
}

TEST(Floorgen, BadInputGetsOneLineAndItsExitCode) {
  const testing::ScopedWorkingFolder folder;
  const std::vector<std::pair<std::vector<std::string>, int>> cases = {
      {{}, testing::kUnparsedCommandLine},
      {{"map"}, testing::kUnparsedCommandLine},
      {{"draw", "sector"}, testing::kUnparsedCommandLine},
      {{"map", "dungeon", "--seed", "1"}, testing::kBadRequest},
      {{"map", "sector", "--seed", "-1"}, testing::kBadRequest},
      {{"map", "sector", "--seed", "+5"}, testing::kBadRequest},
      {{"map", "sector", "--seed", "4294967296"}, testing::kBadRequest},
      {{"map", "sector", "--seed", "12x"}, testing::kBadRequest},
      {{"map", "sector", "--seed", ""}, testing::kBadRequest},
      {{"map", "sector", "--seed", "1", "--encoding", "latin1"}, testing::kUnparsedCommandLine},
      {{"map", "sector", "--seed", "1", "--floor-type", "2"}, testing::kBadRequest},
      {{"map", "hall", "--seed", "1", "--floor-type", "2147483648"}, testing::kBadRequest},
      {{"map", "hall", "--seed", "1", "--floor-type", "two"}, testing::kBadRequest},
      {{"generate", "sector", "--seed", "1"}, testing::kUnparsedCommandLine},
      {{"generate", "sector", "--seed", "1", "--out", "missing/folder/floor.json"}, testing::kBadRequest},
      {{"survey", "dungeon", "--count", "5"}, testing::kBadRequest},
      {{"survey", "sector", "--floor-type", "1", "--count", "5"}, testing::kBadRequest},
      {{"survey", "hall", "--floor-type", "x", "--count", "5"}, testing::kBadRequest},
      {{"survey", "area", "--count", "0"}, testing::kBadRequest},
      {{"survey", "area", "--count", "4294967297"}, testing::kBadRequest},
      {{"survey", "area", "--count", "5", "--all"}, testing::kUnparsedCommandLine},
      {{"survey", "area", "--from", "4294967296", "--count", "5"}, testing::kBadRequest},
      {{"survey", "area", "--count", "5", "--threads", "0"}, testing::kBadRequest},
      {{"survey", "area", "--count", "5", "--step", "0"}, testing::kBadRequest},
      {{"survey", "area", "--count", "5", "--draw-budget", "0"}, testing::kBadRequest},
      {{"survey", "area", "--count", "5", "--report", "missing/folder/r.json"}, testing::kBadRequest},
      {{"survey", "area", "--count", "5", "--catalog", "missing/folder/c.txt"}, testing::kBadRequest},
  };
  for (const auto& [args, exitCode] : cases) {
    const ChildResult run = Floorgen(args);
    const std::string shown = ::testing::PrintToString(args);
    testing::ExpectUsageError(run, shown, exitCode);
  }
}

TEST(FloorgenSurvey, ExitCodeGatesOnViolationsAndTheReportHasItsKeys) {
  const testing::ScopedWorkingFolder folder;
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::size_t count;
  };
  const Case cases[] = {
      {{"survey", "hall", "--floor-type", "2", "--from", "8000", "--count", "300", "--threads", "2"}, 0, 300},
      {{"survey", "sector", "--count", "40", "--threads", "1"}, 0, 40},
      {{"survey", "area", "--count", "40", "--draw-budget", "100"}, 3, 40},  // runaways
  };
  for (const Case& k : cases) {
    std::vector<std::string> args = k.args;
    args.insert(args.end(), {"--report", "r.json", "--catalog", "c.txt"});
    const ChildResult run = Floorgen(args);
    const std::string shown = ::testing::PrintToString(args);
    ASSERT_EQ(run.exitCode, k.exitCode) << shown << run.err;
    EXPECT_EQ(run.err, "") << shown << ": no progress line when standard error is not a terminal";
    EXPECT_NE(run.out.find("violations: "), std::string::npos) << run.out;
    const nlohmann::json report = nlohmann::json::parse(testing::ReadFileBytes("r.json"));
    for (const char* key : {"kind", "floorType", "from", "count", "seconds", "floorsPerSecond", "violations",
                            "fallbackSeeds", "draws", "rooms", "floorCells", "stairsDistance"}) {
      EXPECT_TRUE(report.contains(key)) << shown << ": " << key;
    }
    for (const char* key : {"mean", "min", "minSeed", "max", "maxSeed"}) EXPECT_TRUE(report["draws"].contains(key));
    EXPECT_EQ(report["violations"]["count"].get<int>() == 0, k.exitCode == 0) << shown;
    EXPECT_EQ(report["violations"]["list"].size(), report["violations"]["count"].get<std::size_t>());
    EXPECT_EQ(report["count"].get<std::size_t>(), k.count);
    // One catalog line per seed, from the first seed on.
    const std::string catalog = testing::ReadFileBytes("c.txt");
    const std::string first = std::to_string(report["from"].get<std::uint32_t>()) + " ";
    EXPECT_EQ(catalog.rfind(first, 0), 0u) << catalog.substr(0, 40);
    EXPECT_EQ(static_cast<std::size_t>(std::count(catalog.begin(), catalog.end(), '\n')), k.count);
  }
}

}  // namespace
}  // namespace varnak
