// The three plug-ins' script calls, in this process: what each call writes,
// when it gives 1 or 2, and what a call leaves in its generation state.
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "floor/call_seed.h"
#include "floor/floor_file.h"
#include "plugin_floor_files.h"
#include "shell/clock_seed.h"
#include "test_support.h"

namespace varnak {
namespace {

using testing::MakeAreaFloorFile;
using testing::MakeHallFloorFile;
using testing::MakeSectorFloorFile;
using testing::ReadFileBytes;
using testing::ScopedWorkingFolder;

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

template <int N>
std::vector<std::int32_t> CellsOf(const TileGrid<N>& grid) {
  return {grid.cells.begin(), grid.cells.end()};
}

// One plug-in's generation state, driven through its Make...FloorFile.
class CallState {
 public:
  virtual ~CallState() = default;
  // One call with this seed; a is the hall's floor type, unused by the others.
  virtual FloorResult Make(std::uint32_t seed, std::int32_t a) = 0;
  virtual std::vector<std::int32_t> Cells() const = 0;
  // Rooms or areas still held; none for a hall, which keeps no such records.
  virtual std::optional<std::size_t> Records() const = 0;
};

class AreaState : public CallState {
 public:
  FloorResult Make(std::uint32_t seed, std::int32_t) override {
    return MakeAreaFloorFile(*g_, seed, kDungeonFloorPath);
  }
  std::vector<std::int32_t> Cells() const override { return CellsOf(g_->grid); }
  std::optional<std::size_t> Records() const override { return g_->areas.size(); }

 private:
  std::unique_ptr<AreaGeneration> g_ = std::make_unique<AreaGeneration>();
};

class SectorState : public CallState {
 public:
  FloorResult Make(std::uint32_t seed, std::int32_t) override {
    return MakeSectorFloorFile(*g_, seed, kDungeonFloorPath);
  }
  std::vector<std::int32_t> Cells() const override { return CellsOf(g_->grid); }
  std::optional<std::size_t> Records() const override { return g_->rooms.size(); }

 private:
  std::unique_ptr<SectorGeneration> g_ = std::make_unique<SectorGeneration>();
};

class HallState : public CallState {
 public:
  FloorResult Make(std::uint32_t seed, std::int32_t floorType) override {
    return MakeHallFloorFile(*g_, seed, floorType, kHallFloorPath);
  }
  std::vector<std::int32_t> Cells() const override { return CellsOf(g_->grid); }
  std::optional<std::size_t> Records() const override { return std::nullopt; }

 private:
  std::unique_ptr<HallGeneration> g_ = std::make_unique<HallGeneration>();
};

// A fresh generation's cells and floor file for a seed (and the hall's floor type).
struct FreshFloor {
  std::vector<std::int32_t> cells;
  std::string file;
};

FreshFloor FreshArea(std::uint32_t seed, std::int32_t) {
  auto g = std::make_unique<AreaGeneration>();
  GenerateAreaFloor(*g, seed);
  return {CellsOf(g->grid), FormatFloorFile(g->grid, 0)};
}

FreshFloor FreshSector(std::uint32_t seed, std::int32_t) {
  auto g = std::make_unique<SectorGeneration>();
  GenerateSectorFloor(*g, seed);
  return {CellsOf(g->grid), FormatFloorFile(g->grid, 0)};
}

FreshFloor FreshHall(std::uint32_t seed, std::int32_t floorType) {
  auto g = std::make_unique<HallGeneration>();
  GenerateHallFloor(*g, seed, floorType);
  return {CellsOf(g->grid), FormatFloorFile(g->grid, HallTrailingValue(floorType))};
}

std::uint32_t TimePlusArguments(std::uint32_t time, std::int32_t a, std::int32_t b) {
  return DungeonCallSeed(time, a, b);
}
std::uint32_t TimeAlone(std::uint32_t time, std::int32_t, std::int32_t) { return time; }

struct PluginCall {
  const char* name;
  std::int32_t (*scriptCall)(std::int32_t a, std::int32_t b, FloorFailureReport report);
  const char* floorPath;
  std::unique_ptr<CallState> (*newState)();
  FreshFloor (*fresh)(std::uint32_t seed, std::int32_t a);
  // The seed of a call at this clock seed with arguments a and b.
  std::uint32_t (*seedOfCall)(std::uint32_t time, std::int32_t a, std::int32_t b);
  std::vector<std::pair<std::int32_t, std::int32_t>> arguments;  // a, b of the calls to check
};

template <class State>
std::unique_ptr<CallState> New() {
  return std::make_unique<State>();
}

// The files the game reads, spelled out: the hall's is Floore.json.
constexpr const char* kFloorJson = "Data/SKSE/Plugins/DungeonData/Floor.json";
constexpr const char* kFlooreJson = "Data/SKSE/Plugins/DungeonData/Floore.json";

const PluginCall kCalls[] = {
    {"varnak",
     DungeonMakeData,
     kFloorJson,
     New<AreaState>,
     FreshArea,
     TimePlusArguments,
     {{kIntMin, kIntMax}, {3, 4}}},  // the first pair wraps to time - 1
    {"varnak2",
     DungeonMakeData2,
     kFloorJson,
     New<SectorState>,
     FreshSector,
     TimePlusArguments,
     {{3, 4}, {-5, kIntMax}}},
    // The hall's a is its floor type; b is not used.
    {"varnak3",
     DungeonMakeData3,
     kFlooreJson,
     New<HallState>,
     FreshHall,
     TimeAlone,
     {{0, 0}, {2, 0}, {-1, 0}, {0, 12345}, {2, 12345}, {-1, 12345}, {0, -7}, {2, -7}, {-1, -7}}},
};

// What the calls told their report, one "path: reason" each.
std::vector<std::string> gReported;
void RecordFailure(const char* path, const char* reason) { gReported.push_back(std::string(path) + ": " + reason); }

TEST(DungeonCall, MissingDataFolderGivesOneThenTheNextCallTwo) {
  for (const PluginCall& call : kCalls) {
    SCOPED_TRACE(call.name);
    const ScopedWorkingFolder folder;
    gReported.clear();
    EXPECT_EQ(call.scriptCall(1, 2, RecordFailure), 1);
    EXPECT_FALSE(std::filesystem::exists(call.floorPath));
    EXPECT_EQ(gReported, std::vector<std::string>{std::string(call.floorPath) + ": " + std::strerror(ENOENT)});
    folder.CreateDataFolder();
    EXPECT_EQ(call.scriptCall(1, 2, RecordFailure), 2);
    EXPECT_TRUE(std::filesystem::exists(call.floorPath));
    EXPECT_EQ(gReported.size(), 1u) << "a written floor was reported as a failure";
    // Without a report a failure is only the result.
    std::filesystem::remove_all("Data");
    EXPECT_EQ(call.scriptCall(1, 2, nullptr), 1);
  }
}

// The file is the floor of the call's seed at one of the clock's seconds
// read before and after the call.
TEST(DungeonCall, WritesTheFloorOfTheSeedAtTheCallsTime) {
  for (const PluginCall& call : kCalls) {
    const ScopedWorkingFolder folder;
    folder.CreateDataFolder();
    for (const auto& [a, b] : call.arguments) {
      SCOPED_TRACE(::testing::Message() << call.name << "(" << a << ", " << b << ")");
      const std::uint32_t before = CurrentTimeSeed();
      ASSERT_EQ(call.scriptCall(a, b, nullptr), 2);
      const std::uint32_t after = CurrentTimeSeed();
      ASSERT_LE(after - before, 60u) << "the clock went back or jumped during the call";
      std::set<std::string> floors;
      for (std::uint32_t t = before; t != after + 1; ++t) floors.insert(call.fresh(call.seedOfCall(t, a, b), a).file);
      EXPECT_TRUE(floors.contains(ReadFileBytes(call.floorPath)))
          << "the file matches no floor of the call's seed between clock seeds " << before << " and " << after;
    }
  }
}

// A failed write gives 1 and keeps the unwritten floor in the grid (records
// emptied); the next call clears it, and after a written floor the state is
// empty.
TEST(DungeonCall, FailedWriteKeepsTheFloorUntilTheNextCallAndAWrittenOneLeavesNothing) {
  for (const PluginCall& call : kCalls) {
    SCOPED_TRACE(call.name);
    const ScopedWorkingFolder folder;
    const auto state = call.newState();
    const std::int32_t floorType = 1;

    EXPECT_EQ(state->Make(777, floorType), FloorResult::NotWritten);
    EXPECT_FALSE(std::filesystem::exists(call.floorPath));
    EXPECT_EQ(state->Cells(), call.fresh(777, floorType).cells) << "the floor that could not be written stays";
    if (const auto records = state->Records()) {
      EXPECT_EQ(*records, 0u);
    }

    folder.CreateDataFolder();
    EXPECT_EQ(state->Make(12345, floorType), FloorResult::Written);
    EXPECT_EQ(ReadFileBytes(call.floorPath), call.fresh(12345, floorType).file);
    const std::vector<std::int32_t> cells = state->Cells();
    EXPECT_EQ(cells, std::vector<std::int32_t>(cells.size(), TILE_EMPTY));
    if (const auto records = state->Records()) {
      EXPECT_EQ(*records, 0u);
    }
  }
}

}  // namespace
}  // namespace varnak
