// The atomic writer: a reader, a killed writer or a failed write never leaves
// less than a complete file at the final name.
#include "floor/atomic_file.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "floor/floor_file.h"
#include "test_support.h"

namespace varnak {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::ScopedWorkingFolder;

constexpr const char* kFloor = "Floor.json";

// Every entry of folder but the final file: temporary files left behind.
std::vector<std::string> OtherEntries(const fs::path& folder, const std::string& keep = kFloor) {
  std::vector<std::string> others;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename() != keep) others.push_back(entry.path().filename().string());
  }
  return others;
}

void WriteRaw(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Floor texts that differ in every cell, so any mix of two shows.
std::string FloorText(int fill) {
  TileGrid<24> grid;
  for (auto& cell : grid.cells) cell = fill;
  return FormatFloorFile(grid, fill);
}

// Runs body in a child process that is killed if it takes longer than
// seconds: a writer that blocks shows as a failed, not a hanging, test.
// Returns the child's exit code, or -signal.
template <class Body>
int RunBounded(unsigned seconds, Body body) {
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(seconds);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

TEST(WriteFileAtomically, ReplacesTheFileAndLeavesNothingElse) {
  ScopedWorkingFolder folder;
  WriteRaw(kFloor, std::string(20000, 'x'));
  const std::string text = FloorText(7);
  const FileWriteOutcome outcome = WriteFileAtomically(text, kFloor);
  ASSERT_TRUE(outcome.written) << outcome.reason;
  EXPECT_TRUE(outcome.reason.empty());
  EXPECT_EQ(ReadFileBytes(kFloor), text);
  EXPECT_TRUE(OtherEntries(folder.path()).empty());
}

TEST(WriteFileAtomically, NewFileHasTheUsualPermissions) {
  ScopedWorkingFolder folder;
  const mode_t previous = umask(022);
  ASSERT_TRUE(WriteFileAtomically("a", kFloor).written);
  umask(027);
  ASSERT_TRUE(WriteFileAtomically("b", "Other.json").written);
  umask(previous);
  struct stat info {};
  ASSERT_EQ(stat(kFloor, &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  ASSERT_EQ(stat("Other.json", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(WriteFileAtomically, MissingFolderIsNotCreated) {
  ScopedWorkingFolder folder;
  const FileWriteOutcome outcome = WriteFileAtomically("x", "Data/Floor.json");
  EXPECT_FALSE(outcome.written);
  EXPECT_EQ(outcome.reason, std::strerror(ENOENT));
  EXPECT_TRUE(OtherEntries(folder.path(), "").empty());
}

TEST(WriteFileAtomically, SymlinkAtTheNameIsReplacedNotFollowed) {
  ScopedWorkingFolder folder;
  WriteRaw("target.json", "keep me");
  fs::create_symlink("target.json", kFloor);
  ASSERT_TRUE(WriteFileAtomically("new floor", kFloor).written);
  EXPECT_FALSE(fs::is_symlink(kFloor));
  EXPECT_EQ(ReadFileBytes(kFloor), "new floor");
  EXPECT_EQ(ReadFileBytes("target.json"), "keep me");
}

TEST(WriteFileAtomically, FifoAtTheNameIsReplacedWithoutBlocking) {
  ScopedWorkingFolder folder;
  ASSERT_EQ(mkfifo(kFloor, 0644), 0);
  const int code = RunBounded(10, [] { return WriteFileAtomically("new floor", kFloor).written ? 0 : 1; });
  ASSERT_EQ(code, 0) << (code == -SIGALRM ? "the write blocked on the FIFO" : "the write failed");
  EXPECT_TRUE(fs::is_regular_file(kFloor));
  EXPECT_EQ(ReadFileBytes(kFloor), "new floor");
  EXPECT_TRUE(OtherEntries(folder.path()).empty());
}

TEST(WriteFileAtomically, TemporaryFileGoesBesideATargetInAFolder) {
  ScopedWorkingFolder folder;
  fs::create_directories("Data/Deep");
  ASSERT_TRUE(WriteFileAtomically("deep floor", "Data/Deep/Floor.json").written);
  EXPECT_EQ(ReadFileBytes("Data/Deep/Floor.json"), "deep floor");
  EXPECT_TRUE(OtherEntries(folder.path() / "Data/Deep").empty());
  EXPECT_TRUE(OtherEntries(folder.path(), "Data").empty());
}

// The temporary name is built in a fixed buffer: a path too long for it is
// refused with the system's reason, never cut short.
TEST(WriteFileAtomically, OverlongPathFailsWithTheReason) {
  ScopedWorkingFolder folder;
  const std::string path = std::string(5000, 'd') + "/Floor.json";
  const FileWriteOutcome outcome = WriteFileAtomically("x", path.c_str());
  EXPECT_FALSE(outcome.written);
  EXPECT_EQ(outcome.reason, std::strerror(ENAMETOOLONG));
  EXPECT_TRUE(OtherEntries(folder.path(), "").empty());
}

TEST(WriteFileAtomically, FolderAtTheNameFailsAndLeavesNoTemporaryFile) {
  ScopedWorkingFolder folder;
  fs::create_directories(fs::path(kFloor) / "inside");
  const FileWriteOutcome outcome = WriteFileAtomically("x", kFloor);
  EXPECT_FALSE(outcome.written);
  EXPECT_FALSE(outcome.reason.empty());
  EXPECT_TRUE(OtherEntries(folder.path()).empty());
  EXPECT_TRUE(fs::is_directory(fs::path(kFloor) / "inside"));
}

// A small tmpfs: the previous floor fits, a large write does not.
class FullFilesystem : public ::testing::Test {
 protected:
  void SetUp() override {
    mountPoint_ = folder_.path() / "small";
    fs::create_directories(mountPoint_);
    if (mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, "size=64k") != 0) {
      GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno)
                   << "); the full-filesystem tests need root in a system that allows mounts";
    }
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) umount2(mountPoint_.c_str(), MNT_DETACH);
  }

  ScopedWorkingFolder folder_;
  fs::path mountPoint_;
  bool mounted_ = false;
};

TEST_F(FullFilesystem, KeepsThePreviousFileByteForByteAndNoTemporaryFile) {
  const fs::path floor = mountPoint_ / kFloor;
  const std::string previous = FloorText(3);
  ASSERT_TRUE(WriteFileAtomically(previous, floor.c_str()).written);

  for (std::size_t size : {std::size_t{70'000}, std::size_t{1'000'000}}) {
    const FileWriteOutcome outcome = WriteFileAtomically(std::string(size, 'y'), floor.c_str());
    EXPECT_FALSE(outcome.written) << size;
    EXPECT_EQ(outcome.reason, std::strerror(ENOSPC));
    EXPECT_EQ(ReadFileBytes(floor), previous);
    EXPECT_TRUE(OtherEntries(mountPoint_).empty());
  }
  // Room again: the next write goes through.
  ASSERT_TRUE(WriteFileAtomically(FloorText(4), floor.c_str()).written);
  EXPECT_EQ(ReadFileBytes(floor), FloorText(4));
}

// A child writes floors in a loop and is killed at a random moment; the file
// must then be a whole floor, never empty or a part. The child reports its
// first finished write before the moment is drawn, so every kill lands among
// writes.
TEST(WriteFileAtomically, KilledWriterLeavesAWholeFloor) {
  ScopedWorkingFolder folder;
  const std::set<std::string> floors{FloorText(1), FloorText(2)};
  ASSERT_TRUE(WriteFileAtomically(FloorText(1), kFloor).written);
  std::mt19937 random(12345);
  for (int round = 0; round < 40; ++round) {
    int started[2];
    ASSERT_EQ(pipe(started), 0) << std::strerror(errno);
    const pid_t pid = fork();
    if (pid == 0) {
      close(started[0]);
      alarm(60);
      const char first = WriteFileAtomically(FloorText(2), kFloor).written ? 'w' : 'f';
      if (write(started[1], &first, 1) != 1) _exit(1);
      for (int i = 0;; ++i) WriteFileAtomically(FloorText(1 + i % 2), kFloor);
    }
    close(started[1]);
    pollfd ready{started[0], POLLIN, 0};
    char first = 0;
    const bool reported = poll(&ready, 1, 60'000) == 1 && read(started[0], &first, 1) == 1;
    close(started[0]);
    if (reported) usleep(std::uniform_int_distribution<useconds_t>(0, 5000)(random));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    ASSERT_TRUE(reported) << "round " << round << ": the writer finished no write within 60 s";
    ASSERT_EQ(first, 'w') << "round " << round << ": the writer's first write failed";
    ASSERT_TRUE(floors.contains(ReadFileBytes(kFloor))) << "round " << round;
  }
}

// Several writer processes and a reader in this one: every read is a whole floor.
TEST(WriteFileAtomically, ConcurrentWritersAndAReader) {
  ScopedWorkingFolder folder;
  constexpr int kWriters = 4;
  constexpr int kWrites = 300;
  std::set<std::string> floors;
  for (int w = 0; w < kWriters; ++w) floors.insert(FloorText(10 + w));
  ASSERT_TRUE(WriteFileAtomically(FloorText(10), kFloor).written);

  std::vector<pid_t> running;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = fork();
    if (pid == 0) {
      alarm(60);
      const std::string text = FloorText(10 + w);
      int failed = 0;
      for (int i = 0; i < kWrites; ++i) failed += !WriteFileAtomically(text, kFloor).written;
      _exit(failed == 0 ? 0 : 1);
    }
    running.push_back(pid);
  }
  // Reads until every writer is reaped; each writer's status is kept as it
  // is reaped. A writer still running after 60 s fails the test.
  std::vector<int> statuses;
  int reads = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::optional<std::string> problem;
  while (!running.empty() && !problem) {
    std::ifstream in(kFloor, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.is_open()) {
      problem = "the file was missing at read " + std::to_string(reads);
    } else if (!floors.contains(bytes)) {
      problem = "read " + std::to_string(reads) + " saw " + std::to_string(bytes.size()) + " bytes";
    } else if (std::chrono::steady_clock::now() > deadline) {
      problem = std::to_string(running.size()) + " writers still running after 60 s";
    }
    ++reads;
    std::erase_if(running, [&](pid_t pid) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) != pid) return false;
      statuses.push_back(status);
      return true;
    });
  }
  for (pid_t pid : running) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  ASSERT_FALSE(problem) << *problem;
  ASSERT_EQ(statuses.size(), static_cast<std::size_t>(kWriters));
  for (int status : statuses) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "a writer ended with status " << status << ": one of its writes failed or it was killed";
  }
  EXPECT_TRUE(floors.contains(ReadFileBytes(kFloor)));
  EXPECT_TRUE(OtherEntries(folder.path()).empty());
  EXPECT_GT(reads, 0);
}

}  // namespace
}  // namespace varnak
