// The floor file as a script sees it through the real plug-ins: a read-only
// file stays, leftovers of a game that was killed do not pile up, and a
// failed write leaves its reason in the log.
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"
#include "plugins/host_run.h"
#include "shell/floor_call.h"
#include "test_support.h"

namespace varnak {
namespace {

namespace fs = std::filesystem;
using testing::Describe;
using testing::kTwoLineLog;
using testing::ReadFileBytes;
using testing::RunHost;
using testing::ScopedWorkingFolder;

std::string LastLine(const std::string& text) {
  const std::size_t end = text.find_last_not_of('\n');
  if (end == std::string::npos) return {};
  const std::size_t start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1,
                     end - (start == std::string::npos ? 0 : start + 1) + 1);
}

std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

TEST(FloorFile, ReadOnlyFloorFileIsKeptAndTheCallGivesOne) {
  for (const testing::PluginCall& c : testing::kPluginCalls) {
    SCOPED_TRACE(c.function);
    ScopedWorkingFolder folder;
    folder.CreateDataFolder();
    std::ofstream(c.path, std::ios::binary) << "the player's own floor";
    ASSERT_EQ(chmod(c.path, 0444), 0);
    const testing::ChildResult run = RunHost({"--plugins", c.plugin, "call", c.function, "1", "2"});
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_EQ(LastLine(run.out), "1");
    EXPECT_EQ(ReadFileBytes(c.path), "the player's own floor");
    struct stat info {};
    ASSERT_EQ(stat(c.path, &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u);
    EXPECT_EQ(Entries(fs::path(c.path).parent_path()).size(), 1u) << "a temporary file stayed";

    // Made writable again, it is replaced and keeps its permissions.
    ASSERT_EQ(chmod(c.path, 0640), 0);
    const testing::ChildResult again = RunHost({"--plugins", c.plugin, "call", c.function, "1", "2"});
    EXPECT_EQ(LastLine(again.out), "2") << Describe(again);
    EXPECT_NE(ReadFileBytes(c.path), "the player's own floor");
    ASSERT_EQ(stat(c.path, &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
  }
}

// What a game killed in the middle of calls leaves: a temporary file per
// writing thread. The next game's first call removes those of its floor file
// that are old and whose process is gone, and nothing else.
TEST(FloorFile, NextGameRemovesTheLeftoversOfAKilledOne) {
  ScopedWorkingFolder folder;
  folder.CreateDataFolder();
  const fs::path data = fs::path(kDungeonFloorPath).parent_path();
  const pid_t killed = fork();
  if (killed == 0) _exit(0);
  waitpid(killed, nullptr, 0);
  const std::string gone = std::to_string(killed);

  const std::vector<std::string> stale = {".Floor.json." + gone + ".1234567.tmp",
                                          ".Floor.json." + gone + ".1234568.tmp", ".Floore.json." + gone + ".99.tmp"};
  const std::string fresh = ".Floor.json." + gone + ".1234569.tmp";
  const std::string running = ".Floor.json." + std::to_string(getpid()) + ".5.tmp";
  const timespec old{std::time(nullptr) - 300, 0};
  const timespec times[2] = {old, old};
  for (const std::string& name : stale) {
    std::ofstream(data / name, std::ios::binary) << "part of a floor";
    ASSERT_EQ(utimensat(AT_FDCWD, (data / name).c_str(), times, 0), 0);
  }
  std::ofstream(data / fresh, std::ios::binary) << "part of a floor";
  std::ofstream(data / running, std::ios::binary) << "part of a floor";
  ASSERT_EQ(utimensat(AT_FDCWD, (data / running).c_str(), times, 0), 0);

  const testing::ChildResult run = RunHost({"--plugins", VARNAK_PLUGIN, VARNAK2_PLUGIN, "--threads", "2", "call",
                                            "varnak2.DungeonMakeData2", "--also", "varnak.DungeonMakeData", "1", "2"});
  ASSERT_EQ(run.exitCode, 0) << Describe(run);
  // Floore.json was not written in this game: its leftover waits for varnak3.
  EXPECT_EQ(Entries(data), (std::set<std::string>{"Floor.json", fresh, running, stale[2]}));

  const testing::ChildResult hall =
      RunHost({"--plugins", VARNAK3_PLUGIN, "call", "varnak3.DungeonMakeData3", "1", "2"});
  ASSERT_EQ(hall.exitCode, 0) << Describe(hall);
  EXPECT_EQ(Entries(data), (std::set<std::string>{"Floor.json", "Floore.json", fresh, running}));
}

// Runs the three plug-ins' calls in the working folder and expects each to
// answer 1 and to log exactly one line after a normal start, naming the
// function, the file and reason.
void ExpectEachCallLogsItsFailure(const std::string& reason) {
  for (const testing::PluginCall& c : testing::kPluginCalls) {
    SCOPED_TRACE(c.function);
    fs::remove("skse_example_plugin.log");
    const testing::ChildResult run = RunHost({"--plugins", c.plugin, "call", c.function, "1", "2"});
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_EQ(LastLine(run.out), "1");
    EXPECT_EQ(ReadFileBytes("skse_example_plugin.log"),
              kTwoLineLog + c.function + ": floor not written to " + c.path + ": " + reason + "\r\n");
  }
}

TEST(FloorFile, FailedCallLogsFunctionFileAndReason) {
  const struct {
    const char* what;
    std::function<void()> place;  // makes the write fail
    int reason;                   // the errno whose words the log carries
  } cases[] = {
      {"no data folder", [] {}, ENOENT},
      {"a folder at the file's name",
       [] {
         for (const char* path : {kDungeonFloorPath, kHallFloorPath}) fs::create_directories(fs::path(path) / "inside");
       },
       EISDIR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedWorkingFolder folder;
    c.place();
    ExpectEachCallLogsItsFailure(std::strerror(c.reason));
  }
}

TEST(FloorFile, SuccessfulCallLogsNothing) {
  for (const testing::PluginCall& c : testing::kPluginCalls) {
    SCOPED_TRACE(c.function);
    ScopedWorkingFolder folder;
    folder.CreateDataFolder();
    const testing::ChildResult run = RunHost({"--plugins", c.plugin, "call", c.function, "1", "2"});
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_EQ(LastLine(run.out), "2");
    EXPECT_EQ(ReadFileBytes("skse_example_plugin.log"), kTwoLineLog);
  }
}

// A full disk: a small tmpfs whose last bytes a filler file takes. Mounting
// needs root in a system that allows it; elsewhere the test is skipped.
TEST(FloorFile, FullDiskLogsNoSpace) {
  ScopedWorkingFolder outer;
  const fs::path disk = outer.path() / "disk";
  fs::create_directories(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno) << ")";
  }
  struct Unmount {
    fs::path at;
    ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
  } unmount{disk};
  fs::current_path(disk);
  {
    // Room for the log only: the filler stops where the disk is full, then
    // gives back one page, which the log takes before the floor is written.
    std::ofstream filler("filler", std::ios::binary);
    fs::create_directories(fs::path(kDungeonFloorPath).parent_path());
    const std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
  }
  ASSERT_GT(fs::file_size("filler"), 4096u);
  fs::resize_file("filler", fs::file_size("filler") - 4096);
  ExpectEachCallLogsItsFailure(std::strerror(ENOSPC));
  fs::current_path(outer.path());
}

// A file size limit on the game process (RLIMIT_FSIZE, with SIGXFSZ ignored)
// fails the write with its own reason, where no disk can be filled.
TEST(FloorFile, FileSizeLimitLogsFileTooLarge) {
  ScopedWorkingFolder folder;
  folder.CreateDataFolder();
  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  struct sigaction ignore {};
  struct sigaction previousAction {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &previousAction), 0);
  // Large enough for the log, too small for a floor file.
  rlimit limited = previous;
  limited.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  ExpectEachCallLogsItsFailure(std::strerror(EFBIG));
  setrlimit(RLIMIT_FSIZE, &previous);
  sigaction(SIGXFSZ, &previousAction, nullptr);
}

}  // namespace
}  // namespace varnak
