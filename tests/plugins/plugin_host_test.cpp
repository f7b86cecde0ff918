// End to end: the real plug-in libraries loaded by the real plugin-host, in a
// temporary working folder.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "child_process.h"
#include "floor/call_seed.h"
#include "floor/floor_file.h"
#include "gen_area/area_driver.h"
#include "gen_hall/hall_driver.h"
#include "gen_sector/sector_driver.h"
#include "plugins/host_run.h"
#include "test_support.h"

extern char** environ;
#include "shell/clock_seed.h"
#include "shell/floor_call.h"

namespace varnak {
namespace {

namespace fs = std::filesystem;
using HostResult = testing::ChildResult;
using testing::Describe;
using testing::kTwoLineLog;
using testing::ReadFileBytes;
using testing::RunHost;
using testing::ScopedWorkingFolder;

// plugin-host (behind its emulator in a foreign build) as a child process.
// Runs command with its standard output (and error) on the named file, or
// closed when null, and gives its exit code.
int RunWithDescriptors(const std::vector<std::string>& command, const char* out, const char* err) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (auto [fd, path] : {std::pair{1, out}, std::pair{2, err}}) {
    if (path != nullptr) {
      posix_spawn_file_actions_addopen(&actions, fd, path, O_WRONLY, 0);
    } else {
      posix_spawn_file_actions_addclose(&actions, fd);
    }
  }
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class HostSession : public testing::ChildSession {
 public:
  explicit HostSession(const std::vector<std::string>& args)
      : ChildSession(testing::CommandLine(VARNAK_HOST_LAUNCHER, VARNAK_PLUGIN_HOST, args)) {}
};

const std::string kVarnak = VARNAK_PLUGIN;
const std::string kVarnak2 = VARNAK2_PLUGIN;
const std::string kVarnak3 = VARNAK3_PLUGIN;
const std::string kDescriptor = "infoVersion=1 name=\"ExampleAddFunctionBySKSE Plugin\" version=1";

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The registered functions that `list` printed.
std::vector<std::string> ListedFunctions(const HostResult& run) {
  std::vector<std::string> functions;
  for (const std::string& line : Lines(run.out)) {
    if (Contains(line, " object=")) functions.push_back(line);
  }
  return functions;
}

// The floor files that the drivers write for a call at time with arguments a and b.
std::string AreaFloorText(std::uint32_t time, std::int32_t a, std::int32_t b) {
  auto g = std::make_unique<AreaGeneration>();
  GenerateAreaFloor(*g, DungeonCallSeed(time, a, b));
  return FormatFloorFile(g->grid, 0);
}

std::string SectorFloorText(std::uint32_t time, std::int32_t a, std::int32_t b) {
  auto g = std::make_unique<SectorGeneration>();
  GenerateSectorFloor(*g, DungeonCallSeed(time, a, b));
  return FormatFloorFile(g->grid, 0);
}

std::string HallFloorText(std::uint32_t time, std::int32_t floorType, std::int32_t /*b*/) {
  auto g = std::make_unique<HallGeneration>();
  GenerateHallFloor(*g, time, floorType);
  return FormatFloorFile(g->grid, HallTrailingValue(floorType));
}

struct PluginUnderTest {
  std::string file;
  std::string function;  // CLASS.FUNCTION
  const char* floorPath;
  std::string (*floorText)(std::uint32_t time, std::int32_t a, std::int32_t b);
};

const PluginUnderTest kPlugins[] = {
    {kVarnak, "varnak.DungeonMakeData", kDungeonFloorPath, AreaFloorText},
    {kVarnak2, "varnak2.DungeonMakeData2", kDungeonFloorPath, SectorFloorText},
    {kVarnak3, "varnak3.DungeonMakeData3", kHallFloorPath, HallFloorText},
};
const PluginUnderTest& kSectorPlugin = kPlugins[1];

// Every floor file that a call with arguments a and b may have written
// between the clock readings before and after.
std::set<std::string> FloorsBetween(const PluginUnderTest& plugin, std::uint32_t before, std::uint32_t after,
                                    std::int32_t a, std::int32_t b) {
  std::set<std::string> floors;
  for (std::uint32_t t = before; t != after + 1; ++t) floors.insert(plugin.floorText(t, a, b));
  return floors;
}

struct Clock {
  std::uint32_t before;
  std::uint32_t after;
};

std::optional<Clock> PrintedClock(const std::string& err) {
  static const std::regex before("clock before=(\\d+)");
  static const std::regex after("clock after=(\\d+)");
  std::smatch b;
  std::smatch a;
  if (!std::regex_search(err, b, before) || !std::regex_search(err, a, after)) return std::nullopt;
  return Clock{static_cast<std::uint32_t>(std::stoull(b[1])), static_cast<std::uint32_t>(std::stoull(a[1]))};
}

// --- Handshake ---------------------------------------------------------------

TEST(PluginHandshake, NormalStartLogsTwoLinesAndRegisters) {
  ScopedWorkingFolder folder;
  std::ofstream(folder.path() / "skse_example_plugin.log", std::ios::binary)
      << std::string(300, 'x') << "\r\nan older, longer log\r\n";

  const HostResult run = RunHost({"--plugins", kVarnak2, "list"});
  ASSERT_EQ(run.exitCode, 0) << Describe(run);
  EXPECT_EQ(ReadFileBytes(folder.path() / "skse_example_plugin.log"), kTwoLineLog);
  EXPECT_FALSE(fs::exists(folder.path() / "skse_example_plugin.log0"));
  EXPECT_TRUE(run.out.starts_with("skse_example_plugin\nload\n")) << "log lines echoed on the standard output";
  EXPECT_TRUE(Contains(run.err, "varnak2.so: query=true " + kDescriptor + " handleRequests=1 interfaces=1\n"))
      << run.err;
  EXPECT_TRUE(Contains(run.err, "varnak2.so: load=true\n")) << run.err;
  EXPECT_TRUE(Contains(run.err, "varnak2.so: registration \"DungeonMakeData2\" callback=true\n")) << run.err;
  const auto functions = ListedFunctions(run);
  ASSERT_EQ(functions.size(), 1u) << run.out;
  EXPECT_TRUE(functions[0].starts_with("varnak2.DungeonMakeData2 static Int(Int, Int) object=")) << functions[0];
}

TEST(PluginHandshake, RefusedQueryLogsOneLineAndFails) {
  const struct {
    std::vector<std::string> options;
    std::string message;
    std::string interfacesAsked;
  } cases[] = {
      {{"--editor"}, "loaded in editor, marking as incompatible", "none"},
      // In the editor the runtime version is not looked at.
      {{"--editor", "--runtime-version", "1"}, "loaded in editor, marking as incompatible", "none"},
      {{"--runtime-version", "09200001"}, "unsupported runtime version 09200001", "none"},
      {{"--runtime-version", "0x1a"}, "unsupported runtime version 0000001A", "none"},
      {{"--runtime-version", "FFFFFFFF"}, "unsupported runtime version FFFFFFFF", "none"},
      {{"--no-menu-interface"}, "couldn't get scaleform interface", "1"},
      {{"--menu-version", "0"}, "scaleform interface too old (0 expected 1)", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message + " from " + c.options.front());
    ScopedWorkingFolder folder;
    const HostResult run = RunHost(Concat(Concat({"--plugins", kVarnak2}, c.options), {"list"}));
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_EQ(ReadFileBytes(folder.path() / "skse_example_plugin.log"), "skse_example_plugin\r\n" + c.message + "\r\n");
    // The descriptor is filled even though the query fails.
    EXPECT_TRUE(Contains(
        run.err, "varnak2.so: query=false " + kDescriptor + " handleRequests=1 interfaces=" + c.interfacesAsked + "\n"))
        << run.err;
    EXPECT_FALSE(Contains(run.err, "load=")) << "load called after a refused query";
    EXPECT_TRUE(ListedFunctions(run).empty()) << run.out;
  }
}

TEST(PluginHandshake, MenuVersionOneAndHigherAccepted) {
  // The version is unsigned: 2^31 and above are new, not negative.
  for (const char* version : {"1", "2", "2147483648", "4294967295"}) {
    SCOPED_TRACE(version);
    ScopedWorkingFolder folder;
    const HostResult run = RunHost({"--plugins", kVarnak2, "--menu-version", version, "list"});
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_EQ(ReadFileBytes(folder.path() / "skse_example_plugin.log"), kTwoLineLog);
    EXPECT_TRUE(Contains(run.err, "varnak2.so: query=true " + kDescriptor)) << run.err;
    EXPECT_EQ(ListedFunctions(run).size(), 1u) << run.out;
  }
}

// --- Log ---------------------------------------------------------------------

TEST(PluginLog, ThreePluginsInOneProcessTakeTheNextFreeNames) {
  ScopedWorkingFolder folder;
  folder.CreateDataFolder();
  // The folder loads in name order: varnak, varnak2, varnak3.
  HostSession host({"--plugins", VARNAK_PLUGIN_FOLDER, "console"});
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(host.ReadLine(), "skse_example_plugin");
    EXPECT_EQ(host.ReadLine(), "load");
  }
  // Each plug-in keeps its own state: their calls interleave in one process.
  const std::uint32_t before = CurrentTimeSeed();
  for (const char* call :
       {"varnak3.DungeonMakeData3 1 0", "varnak2.DungeonMakeData2 5 6", "varnak.DungeonMakeData 5 6"}) {
    host.WriteLine(call);
    EXPECT_EQ(host.ReadLine(), "2") << call;
  }
  const std::uint32_t after = CurrentTimeSeed();
  EXPECT_EQ(host.Finish(), 0);

  for (const char* name : {"skse_example_plugin.log", "skse_example_plugin.log0", "skse_example_plugin.log1"}) {
    EXPECT_EQ(ReadFileBytes(folder.path() / name), kTwoLineLog) << name;
  }
  EXPECT_FALSE(fs::exists(folder.path() / "skse_example_plugin.log2"));
  // varnak ran last of the two that share Floor.json.
  EXPECT_TRUE(FloorsBetween(kPlugins[0], before, after, 5, 6).contains(ReadFileBytes(kDungeonFloorPath)));
  EXPECT_TRUE(FloorsBetween(kPlugins[2], before, after, 1, 0).contains(ReadFileBytes(kHallFloorPath)));
}

TEST(PluginLog, NamesThatCannotBeOpenedAreSkipped) {
  ScopedWorkingFolder folder;
  // Folders in the way of the base name and the first fallback.
  fs::create_directory(folder.path() / "skse_example_plugin.log");
  fs::create_directory(folder.path() / "skse_example_plugin.log0");
  const HostResult run = RunHost({"--plugins", kVarnak2});
  ASSERT_EQ(run.exitCode, 0) << Describe(run);
  EXPECT_EQ(ReadFileBytes(folder.path() / "skse_example_plugin.log1"), kTwoLineLog);
  EXPECT_FALSE(fs::exists(folder.path() / "skse_example_plugin.log2"));
}

TEST(PluginLog, WithNoNameLeftLinesReachOnlyTheStandardOutput) {
  ScopedWorkingFolder folder;
  std::vector<std::string> names = {"skse_example_plugin.log"};
  for (int i = 0; i < 5; ++i) names.push_back("skse_example_plugin.log" + std::to_string(i));
  for (const std::string& name : names) fs::create_directory(folder.path() / name);

  const HostResult run = RunHost({"--plugins", kVarnak2, "list"});
  ASSERT_EQ(run.exitCode, 0) << Describe(run);
  EXPECT_TRUE(run.out.starts_with("skse_example_plugin\nload\n")) << run.out;
  EXPECT_EQ(ListedFunctions(run).size(), 1u) << run.out;
  EXPECT_FALSE(fs::exists(folder.path() / "skse_example_plugin.log5"));
  for (const std::string& name : names) EXPECT_TRUE(fs::is_directory(folder.path() / name)) << name;
}

// --- Registration --------------------------------------------------------------

TEST(ScriptRegistration, EveryCallbackInvocationRegistersAFreshObject) {
  for (int rounds : {0, 1, 3}) {
    SCOPED_TRACE(rounds);
    ScopedWorkingFolder folder;
    const HostResult run = RunHost({"--plugins", kVarnak2, "--registration-rounds", std::to_string(rounds), "list"});
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    const auto functions = ListedFunctions(run);
    ASSERT_EQ(functions.size(), static_cast<std::size_t>(rounds)) << run.out;
    std::set<std::string> objects;
    for (const std::string& line : functions) {
      EXPECT_TRUE(line.starts_with("varnak2.DungeonMakeData2 static Int(Int, Int) object=")) << line;
      objects.insert(line.substr(line.find("object=")));
    }
    EXPECT_EQ(objects.size(), functions.size()) << "objects reused";
    EXPECT_EQ(ReadFileBytes(folder.path() / "skse_example_plugin.log"), kTwoLineLog);
  }
}

TEST(ScriptRegistration, HeapWithoutMemorySkipsTheRegistration) {
  ScopedWorkingFolder folder;
  folder.CreateDataFolder();
  const HostResult listed = RunHost({"--plugins", kVarnak2, "--failing-heap", "list"});
  ASSERT_EQ(listed.exitCode, 0) << Describe(listed);
  EXPECT_TRUE(Contains(listed.err, "registration \"DungeonMakeData2\" callback=true")) << listed.err;
  EXPECT_FALSE(Contains(listed.err, "without a native function object")) << listed.err;
  EXPECT_TRUE(ListedFunctions(listed).empty()) << listed.out;

  const HostResult called =
      RunHost({"--plugins", kVarnak2, "--failing-heap", "call", "varnak2.DungeonMakeData2", "1", "2"});
  EXPECT_EQ(called.exitCode, 1) << Describe(called);
  EXPECT_TRUE(Contains(called.err, "no script function varnak2.DungeonMakeData2 is registered")) << called.err;
  EXPECT_FALSE(fs::exists(kDungeonFloorPath));
}

TEST(ScriptRegistration, SkippedRegistrationIsLoggedWithItsReason) {
  const struct {
    std::string option;
    std::string line;
  } cases[] = {
      {"--failing-heap", "varnak2.DungeonMakeData2 not registered: the game heap supplied no memory\r\n"},
      {"--no-script-machine", "varnak2.DungeonMakeData2 not registered: the process offers no script machine\r\n"},
      {"--no-class-registry", "varnak2.DungeonMakeData2 not registered: the process offers no class registry\r\n"},
      {"--no-game-heap", "varnak2.DungeonMakeData2 not registered: the process offers no game heap\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    ScopedWorkingFolder folder;
    const HostResult run = RunHost({"--plugins", kVarnak2, c.option, "list"});
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_TRUE(ListedFunctions(run).empty()) << run.out;
    EXPECT_EQ(ReadFileBytes(folder.path() / "skse_example_plugin.log"), kTwoLineLog + c.line);
  }
}

// The extender lets a registration callback hand over another one while the
// menus run the callbacks; the host must survive it.
TEST(ScriptRegistration, CallbackThatHandsOverCallbacksWhileTheyRun) {
  ScopedWorkingFolder folder;
  const HostResult run = RunHost({"--plugins", VARNAK_REENTRANT_PLUGIN, "--registration-rounds", "4", "list"});
  ASSERT_EQ(run.exitCode, 0) << Describe(run);
  std::size_t invoked = 0;
  for (const std::string& line : Lines(run.err)) invoked += Contains(line, "registration \"Reentrant\" callback=true");
  // Each round runs the callbacks present at its start, each handing over one more: 1 + 2 + 4 + 8.
  EXPECT_EQ(invoked, 15u) << run.err;
}

// --- Script calls --------------------------------------------------------------

// Calls the plug-in's function with the argument texts and expects result 2
// and the floor file that the driver writes for the arguments a and b at the
// call's time. Tries again when the clock's second changed during the call.
void ExpectFloorOfCall(const PluginUnderTest& plugin, const std::string& aText, const std::string& bText,
                       std::int32_t a, std::int32_t b) {
  SCOPED_TRACE(plugin.function + " " + aText + " " + bText);
  for (int attempt = 0; attempt < 5; ++attempt) {
    const HostResult run = RunHost({"--plugins", plugin.file, "--print-time", "call", plugin.function, aText, bText});
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    ASSERT_EQ(Lines(run.out).back(), "2") << run.out;
    const auto clock = PrintedClock(run.err);
    ASSERT_TRUE(clock) << run.err;
    if (clock->before != clock->after) continue;
    EXPECT_EQ(ReadFileBytes(plugin.floorPath), plugin.floorText(clock->before, a, b));
    return;
  }
  FAIL() << "the clock's second changed during every call";
}

TEST(ScriptCall, WritesTheFloorOfTheCallsSeed) {
  ScopedWorkingFolder folder;
  folder.CreateDataFolder();
  for (const PluginUnderTest& plugin : kPlugins) {
    ExpectFloorOfCall(plugin, "3", "4", 3, 4);
    ExpectFloorOfCall(plugin, "-7", "2147483647", -7, 2147483647);
    ExpectFloorOfCall(plugin, "-2147483648", "-1", -2147483647 - 1, -1);  // the seed wraps
  }
}

TEST(ScriptCall, ArgumentsOfOtherKindsArriveAsInts) {
  ScopedWorkingFolder folder;
  folder.CreateDataFolder();
  const struct {
    const char* aText;
    const char* bText;
    std::int32_t a;
    std::int32_t b;
  } cases[] = {
      {"3.9", "0", 3, 0},    // toward zero: neither rounded
      {"-2.5", "0", -2, 0},  // nor floored
      {"-3.9", "true", -3, 1}, {"false", "\"text\"", 0, 0}, {"none", "7", 0, 7}, {"1e10", "-5", 2147483647, -5},
      {"nan", "5", 0, 5},
  };
  for (const auto& c : cases) ExpectFloorOfCall(kSectorPlugin, c.aText, c.bText, c.a, c.b);
  // The hall sees its floor type only through the trailing value.
  ExpectFloorOfCall(kPlugins[2], "2.7", "none", 2, 0);
  ExpectFloorOfCall(kPlugins[2], "true", "1.5", 1, 1);
}

TEST(ScriptCall, MissingDataFolderGivesOneThenTheNextCallTwo) {
  ScopedWorkingFolder folder;
  HostSession host({"--plugins", kVarnak2, "console"});
  EXPECT_EQ(host.ReadLine(), "skse_example_plugin");
  EXPECT_EQ(host.ReadLine(), "load");

  host.WriteLine("varnak2.DungeonMakeData2 1 2");
  // The log's line about the failure is echoed on the standard output first.
  EXPECT_EQ(host.ReadLine(), "varnak2.DungeonMakeData2: floor not written to " + std::string(kDungeonFloorPath) + ": " +
                                 std::strerror(ENOENT));
  EXPECT_EQ(host.ReadLine(), "1");
  EXPECT_FALSE(fs::exists(kDungeonFloorPath));

  folder.CreateDataFolder();
  const std::uint32_t before = CurrentTimeSeed();
  host.WriteLine("varnak2.DungeonMakeData2 1 2");
  EXPECT_EQ(host.ReadLine(), "2");
  const std::uint32_t after = CurrentTimeSeed();
  EXPECT_EQ(host.Finish(), 0);

  // A complete, fresh floor: nothing of the failed call's grid remains.
  EXPECT_TRUE(FloorsBetween(kSectorPlugin, before, after, 1, 2).contains(ReadFileBytes(kDungeonFloorPath)));
}

TEST(ScriptCall, OverlappingCallsAllReturnTwoAndLeaveOneCompleteFloor) {
  ScopedWorkingFolder folder;
  folder.CreateDataFolder();
  const HostResult run = RunHost({"--plugins", kVarnak2, "--threads", "4", "--repeat", "25", "--print-time", "call",
                                  "varnak2.DungeonMakeData2", "1", "2"});
  ASSERT_EQ(run.exitCode, 0) << Describe(run);
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2u + 100u) << run.out;
  for (std::size_t i = 2; i < lines.size(); ++i) EXPECT_EQ(lines[i], "2") << "call " << i - 2;

  const auto clock = PrintedClock(run.err);
  ASSERT_TRUE(clock) << run.err;
  EXPECT_TRUE(
      FloorsBetween(kSectorPlugin, clock->before, clock->after, 1, 2).contains(ReadFileBytes(kDungeonFloorPath)));
}

// The identity of the file at path: a replaced file is a new one. False when
// there is none.
bool FileIdentity(const char* path, std::pair<dev_t, ino_t>& identity) {
  struct stat info {};
  if (stat(path, &info) != 0) return false;
  identity = {info.st_dev, info.st_ino};
  return true;
}

// Both dungeon plug-ins of one process write Floor.json under their own locks
// while a reader polls it: every read is a whole floor, every call answers 2.
// The file is there before the calls start, so every read must find it, and
// the reader must see files that the calls wrote.
TEST(ScriptCall, TwoPluginsOfOneProcessNeverTearTheSharedFloorFile) {
  ScopedWorkingFolder folder;
  folder.CreateDataFolder();
  ASSERT_EQ(RunHost({"--plugins", kVarnak2, "call", "varnak2.DungeonMakeData2", "3", "4"}).exitCode, 0);
  std::pair<dev_t, ino_t> first;
  ASSERT_TRUE(FileIdentity(kDungeonFloorPath, first));

  std::atomic<bool> done{false};
  std::atomic<int> reads{0};         // reads tried
  std::atomic<int> newFileReads{0};  // reads of a file that a call of the host wrote
  std::optional<std::string> bad;
  // Reads one whole file; false, with bad set, on a missing or torn one.
  const auto readOnce = [&] {
    const int fd = open(kDungeonFloorPath, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      bad = "the file was missing at read " + std::to_string(reads);
      return false;
    }
    struct stat info {};
    fstat(fd, &info);
    std::string bytes;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    newFileReads += std::pair{info.st_dev, info.st_ino} != first;
    const auto json = nlohmann::json::parse(bytes, nullptr, false);
    if (json.is_discarded() || json["intList"]["dungeonvalue"].size() != 577u) {
      bad = "read " + std::to_string(reads) + " saw " + std::to_string(bytes.size()) + " bytes:\n" + bytes;
      return false;
    }
    return true;
  };
  std::thread reader([&] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    bool whole = true;
    while (whole && !done && std::chrono::steady_clock::now() < deadline) {
      whole = readOnce();
      ++reads;
    }
  });
  while (reads == 0) std::this_thread::yield();  // the reader runs before the calls start
  const HostResult run = RunHost({"--plugins", kVarnak, kVarnak2, "--threads", "4", "--repeat", "150", "call",
                                  "varnak2.DungeonMakeData2", "--also", "varnak.DungeonMakeData", "1", "2"});
  done = true;
  reader.join();
  ASSERT_EQ(run.exitCode, 0) << Describe(run);
  std::size_t twos = 0;
  for (const std::string& line : Lines(run.out)) twos += line == "2";
  EXPECT_EQ(twos, 600u) << run.out;
  EXPECT_FALSE(bad) << *bad;
  EXPECT_GT(newFileReads.load(), 0) << "in " << reads.load()
                                    << " reads the reader never saw a floor file that the calls wrote";
  EXPECT_EQ(nlohmann::json::parse(ReadFileBytes(kDungeonFloorPath))["intList"]["dungeonvalue"].size(), 577u);
  EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(kDungeonFloorPath).parent_path()), fs::directory_iterator()),
            1)
      << "temporary files left";
}

// The game closed or crashed in the middle of calls: plugin-host killed at a
// random moment leaves the previous floor or a new one, never less. Each
// round waits until a call of this run has replaced the file (however long
// the start-up takes), then kills the host among the following calls.
TEST(ScriptCall, KilledGameLeavesAWholeFloor) {
  ScopedWorkingFolder folder;
  folder.CreateDataFolder();
  ASSERT_EQ(RunHost({"--plugins", kVarnak2, "call", "varnak2.DungeonMakeData2", "1", "2"}).exitCode, 0);
  const std::vector<std::string> command =
      testing::CommandLine(VARNAK_HOST_LAUNCHER, VARNAK_PLUGIN_HOST,
                           {"--plugins", kVarnak2, "--repeat", "100000", "call", "varnak2.DungeonMakeData2", "1", "2"});
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  std::mt19937 random(2024);
  for (int round = 0; round < 12; ++round) {
    std::pair<dev_t, ino_t> previous;
    ASSERT_TRUE(FileIdentity(kDungeonFloorPath, previous)) << "round " << round;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(failed, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool called = false;
    while (std::chrono::steady_clock::now() < deadline) {
      std::pair<dev_t, ino_t> now;
      if ((called = FileIdentity(kDungeonFloorPath, now) && now != previous)) break;
      if (waitpid(pid, nullptr, WNOHANG) == pid) {
        pid = 0;  // ended on its own
        break;
      }
      usleep(1000);
    }
    // Into the calls that follow (a few milliseconds each).
    if (called) usleep(std::uniform_int_distribution<useconds_t>(0, 20'000)(random));
    if (pid != 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    ASSERT_TRUE(called) << "round " << round << ": plugin-host " << (pid == 0 ? "ended" : "was still starting")
                        << " without replacing the floor file within 60 s";
    const auto json = nlohmann::json::parse(ReadFileBytes(kDungeonFloorPath), nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << "round " << round << ": the floor file is torn";
    ASSERT_EQ(json["intList"]["dungeonvalue"].size(), 577u) << "round " << round;
  }
}

// --- Host ------------------------------------------------------------------------

// A plug-in named by its bare file name is the file in the working folder,
// not one the loader finds on its search path.
TEST(PluginHost, BarePluginNameLoadsTheFileInTheWorkingFolder) {
  ScopedWorkingFolder folder;
  folder.CreateDataFolder();
  fs::copy_file(kVarnak2, "v2.so");
  const HostResult run = RunHost({"--plugins", "v2.so", "call", "varnak2.DungeonMakeData2", "1", "2"});
  ASSERT_EQ(run.exitCode, 0) << Describe(run);
  EXPECT_EQ(Lines(run.out).back(), "2");
  EXPECT_TRUE(fs::exists(kDungeonFloorPath));
}

TEST(PluginHost, NegativeInfinityNeedsNoDoubleDash) {
  ScopedWorkingFolder folder;
  folder.CreateDataFolder();
  for (const char* value : {"-inf", "-INFINITY", "-nan"}) {
    const HostResult run = RunHost({"--plugins", kVarnak2, "call", "varnak2.DungeonMakeData2", value, "2"});
    ASSERT_EQ(run.exitCode, 0) << value << "\n" << Describe(run);
    EXPECT_EQ(Lines(run.out).back(), "2") << value;
  }
}

// Results that never reached standard output, on a full device or with the
// descriptor closed by the parent, make the run fail; a closed standard error
// loses only the host's report. The call itself still happens, and the
// plug-in's log must not take over a closed descriptor.
TEST(PluginHost, LostOutputIsAFailure) {
  const std::vector<std::string> callArgs = {"--plugins", kVarnak2, "call", "varnak2.DungeonMakeData2", "1", "2"};
  const std::vector<std::string> listArgs = {"--plugins", kVarnak2, "list"};
  const struct {
    const char* what;
    const std::vector<std::string>& args;
    const char* out;  // nullptr: closed
    const char* err;
    int exitCode;
  } cases[] = {
      {"call, output on a full device", callArgs, "/dev/full", "/dev/null", 1},
      {"call, output closed", callArgs, nullptr, "/dev/null", 1},
      {"call, both closed", callArgs, nullptr, nullptr, 1},
      {"list, output closed", listArgs, nullptr, "/dev/null", 1},
      {"call, error closed", callArgs, "/dev/null", nullptr, 0},
  };
  for (const auto& c : cases) {
    if (c.out != nullptr && !fs::exists(c.out)) GTEST_SKIP() << "no " << c.out << " on this system";
    ScopedWorkingFolder folder;
    folder.CreateDataFolder();
    const std::vector<std::string> command = testing::CommandLine(VARNAK_HOST_LAUNCHER, VARNAK_PLUGIN_HOST, c.args);
    EXPECT_EQ(RunWithDescriptors(command, c.out, c.err), c.exitCode) << c.what;
    EXPECT_EQ(ReadFileBytes("skse_example_plugin.log"), kTwoLineLog) << c.what;
    EXPECT_EQ(fs::exists(kDungeonFloorPath), &c.args == &callArgs) << c.what;
  }
}

// Counts are decimal, a leading zero included, as every number of the tools.
TEST(PluginHost, CountsAreDecimal) {
  ScopedWorkingFolder folder;
  folder.CreateDataFolder();
  const struct {
    const char* threads;
    const char* repeat;
    std::size_t calls;
  } cases[] = {{"1", "010", 10}, {"1", "09", 9}, {"02", "03", 6}};
  for (const auto& c : cases) {
    const HostResult run = RunHost({"--plugins", kVarnak2, "--threads", c.threads, "--repeat", c.repeat, "call",
                                    "varnak2.DungeonMakeData2", "1", "2"});
    ASSERT_EQ(run.exitCode, 0) << c.threads << " x " << c.repeat << "\n" << Describe(run);
    const auto lines = Lines(run.out);
    EXPECT_EQ(static_cast<std::size_t>(std::count(lines.begin(), lines.end(), "2")), c.calls)
        << c.threads << " x " << c.repeat << "\n"
        << run.out;
  }
}

TEST(PluginHost, BadInputFailsWithOneLine) {
  // A command line that does not parse exits with 2; a request that parses
  // but cannot be carried out, with 1.
  constexpr int kParseError = 2;
  constexpr int kFailed = 1;
  const struct {
    std::vector<std::string> args;
    std::string message;
    int exitCode;
  } cases[] = {
      {{"--plugins", kVarnak2, "call", "varnak2.DungeonMakeData2", "1"}, "takes 2 arguments, 1 given", kFailed},
      {{"--plugins", kVarnak2, "call", "varnak2.DungeonMakeData9", "1", "2"},
       "no script function varnak2.DungeonMakeData9 is registered",
       kFailed},
      {{"--plugins", kVarnak2, "call", "DungeonMakeData2", "1", "2"},
       "'DungeonMakeData2' is not CLASS.FUNCTION",
       kFailed},
      {{"--plugins", kVarnak2, "call", "varnak2.DungeonMakeData2", "abc", "2"}, "'abc' is not a script value", kFailed},
      {{"--plugins", kVarnak2, "call", "varnak2.DungeonMakeData2", "", "2"},
       "an empty argument is not a script value",
       kFailed},
      {{"--plugins", kVarnak2, "call", "varnak2.DungeonMakeData2", "1e39", "2"},
       "'1e39' is too large for a Float",
       kFailed},
      {{"--plugins", kVarnak2, "call", "varnak2.DungeonMakeData2", "-1e-50", "2"},
       "'-1e-50' is too close to zero for a Float",
       kFailed},
      {{"--plugins", kVarnak2, "call", "varnak2.DungeonMakeData2", "2147483648", "2"},
       "'2147483648' is outside the Int range",
       kFailed},
      {{"--plugins", kVarnak2, "--runtime-version", "xyz"}, "--runtime-version 'xyz' is not", kFailed},
      {{"--plugins", kVarnak2, "--runtime-version", "123456789"}, "--runtime-version '123456789' is not", kFailed},
      {{"--plugins", kVarnak2, "--menu-version", "-1"}, "--menu-version '-1' is not", kFailed},
      {{"--plugins", "no-such-folder"}, "no plug-in file or folder 'no-such-folder'", kFailed},
      {{"--plugins", VARNAK_PLUGIN_HOST}, "cannot load", kFailed},
      {{"--plugins", kVarnak2, "--threads", "0"}, "--threads", kParseError},
      {{"--plugins", kVarnak2, "--repeat", "0x10", "call", "varnak2.DungeonMakeData2", "1", "2"},
       "'0x10' is not a decimal number",
       kParseError},
      {{"--plugins", kVarnak2, "--threads", " 2", "call", "varnak2.DungeonMakeData2", "1", "2"},
       "' 2' is not a decimal number",
       kParseError},
      {{"call", "varnak2.DungeonMakeData2", "1", "2"}, "--plugins is required", kParseError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    ScopedWorkingFolder folder;
    folder.CreateDataFolder();
    const HostResult run = RunHost(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << Describe(run);
    const auto lines = Lines(run.err);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().starts_with("plugin-host: ")) << lines.back();
    EXPECT_TRUE(Contains(lines.back(), c.message)) << lines.back();
    EXPECT_FALSE(fs::exists(kDungeonFloorPath)) << "a call ran";
  }
}

// A --plugins name that yields no plug-in fails with the reason, never with
// a silent run that checked nothing.
TEST(PluginHost, PluginPathsThatLoadNothingSayWhy) {
  const struct {
    std::string entry;
    std::string message;
  } cases[] = {
      {"empty", "no plug-in (a file ending in .so) in the folder 'empty'"},
      {"a-file/below", "cannot look at 'a-file/below': Not a directory"},
      {"missing", "no plug-in file or folder 'missing'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    ScopedWorkingFolder folder;
    fs::create_directory(folder.path() / "empty");
    std::ofstream(folder.path() / "a-file") << "not a folder";
    const HostResult run = RunHost({"--plugins", c.entry, "list"});
    EXPECT_EQ(run.exitCode, 1) << Describe(run);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(Contains(run.err, "plugin-host: " + c.message)) << run.err;
  }
}

// The version comes from the project() line; --version needs no plug-ins.
TEST(PluginHost, VersionIsTheProjects) {
  ScopedWorkingFolder folder;
  const HostResult run = RunHost({"--version"});
  EXPECT_EQ(run.exitCode, 0) << Describe(run);
  EXPECT_EQ(run.out, std::string("plugin-host ") + VARNAK_PROJECT_VERSION + "\n");
  EXPECT_FALSE(fs::exists("skse_example_plugin.log")) << "a plug-in was loaded";
}

// A console line's double-quoted text is one argument, blanks and escaped
// quotes included.
TEST(PluginHost, ConsoleTakesQuotedTextAsOneArgument) {
  ScopedWorkingFolder folder;
  folder.CreateDataFolder();
  HostSession host({"--plugins", kVarnak2, "console"});
  EXPECT_EQ(host.ReadLine(), "skse_example_plugin");
  EXPECT_EQ(host.ReadLine(), "load");
  const struct {
    std::string line;
    std::string answer;
  } cases[] = {
      {"varnak2.DungeonMakeData2 \"a b\"", "error: varnak2.DungeonMakeData2 takes 2 arguments, 1 given"},
      {"varnak2.DungeonMakeData2 \"a \\\" b\"   \"c\td\"", "2"},
      {"varnak2.DungeonMakeData2 \"a b", "error: the text \"a b has no closing quote"},
      {"varnak2.DungeonMakeData2 \"a\"b 2", "error: a quoted text must stand alone, not run on into 'b 2'"},
  };
  for (const auto& c : cases) {
    host.WriteLine(c.line);
    EXPECT_EQ(host.ReadLine(), c.answer) << c.line;
  }
  EXPECT_EQ(host.Finish(), 0);
}

}  // namespace
}  // namespace varnak
