// What the atomic writer leaves of what was there: a read-only file stays, a
// replaced file keeps its permissions, leftovers of killed writers go, and
// the temporary name fits every legal file name.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "floor/atomic_file.h"
#include "test_support.h"

namespace varnak {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::ScopedWorkingFolder;

void WriteRaw(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

mode_t Permissions(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

std::set<std::string> Entries(const fs::path& folder = ".") {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// --- Written piece by piece ----------------------------------------------------

// A replacement written in pieces keeps the writer's rules: the file changes
// only at Commit, a read-only one is refused at Begin and at Commit, and one
// abandoned or dropped leaves the old file and nothing else.
TEST(FileReplacement, PiecesLandAtCommitOrNotAtAll) {
  ScopedWorkingFolder folder;
  WriteRaw("lines.txt", "old");
  ASSERT_EQ(chmod("lines.txt", 0640), 0);
  enum class End { kCommit, kAbandon, kDrop, kReadOnlyMeanwhile };
  for (const End end : {End::kCommit, End::kAbandon, End::kDrop, End::kReadOnlyMeanwhile}) {
    SCOPED_TRACE(static_cast<int>(end));
    const std::string before = ReadFileBytes("lines.txt");
    {
      FileReplacement replacement;
      ASSERT_TRUE(replacement.Begin("lines.txt").written);
      ASSERT_TRUE(replacement.Write("1 a\n").written);
      ASSERT_TRUE(replacement.Write("2 b\n").written);
      EXPECT_EQ(ReadFileBytes("lines.txt"), before) << "changed before Commit";
      if (end == End::kCommit) {
        EXPECT_TRUE(replacement.Commit().written);
      } else if (end == End::kAbandon) {
        replacement.Abandon();
      } else if (end == End::kReadOnlyMeanwhile) {
        ASSERT_EQ(chmod("lines.txt", 0440), 0);
        const FileWriteOutcome outcome = replacement.Commit();
        EXPECT_FALSE(outcome.written);
        EXPECT_EQ(outcome.reason, std::strerror(EACCES));
        ASSERT_EQ(chmod("lines.txt", 0640), 0);
      }
    }
    EXPECT_EQ(ReadFileBytes("lines.txt"), end == End::kCommit ? "1 a\n2 b\n" : before);
    EXPECT_EQ(Permissions("lines.txt"), 0640u);
    EXPECT_EQ(Entries(), std::set<std::string>{"lines.txt"});
  }
  ASSERT_EQ(chmod("lines.txt", 0444), 0);
  FileReplacement refused;
  EXPECT_EQ(refused.Begin("lines.txt").reason, std::strerror(EACCES));
  EXPECT_EQ(Entries(), std::set<std::string>{"lines.txt"});
}

// --- Read-only files and permissions ------------------------------------------

// The tests run as root too, where access() grants writing whatever the mode
// says: a file is read-only when its owner may not write it.
TEST(WriteFileAtomically, FileWithoutOwnerWritePermissionIsKept) {
  for (const mode_t mode : {0444u, 0400u, 0000u, 0555u, 0466u, 0077u}) {
    SCOPED_TRACE(std::to_string(mode));
    ScopedWorkingFolder folder;
    WriteRaw("Floor.json", "previous floor");
    ASSERT_EQ(chmod("Floor.json", mode), 0);
    const FileWriteOutcome outcome = WriteFileAtomically("new floor", "Floor.json");
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.reason, std::strerror(EACCES));
    EXPECT_EQ(Permissions("Floor.json"), mode);
    ASSERT_EQ(chmod("Floor.json", 0600), 0);
    EXPECT_EQ(ReadFileBytes("Floor.json"), "previous floor");
    EXPECT_EQ(Entries(), std::set<std::string>{"Floor.json"}) << "a temporary file stayed";
  }
}

TEST(WriteFileAtomically, ReplacedFileKeepsItsPermissions) {
  const mode_t previousMask = umask(022);
  for (const mode_t mode : {0644u, 0600u, 0666u, 0640u, 0200u, 0777u}) {
    SCOPED_TRACE(std::to_string(mode));
    ScopedWorkingFolder folder;
    WriteRaw("Floor.json", "previous floor");
    ASSERT_EQ(chmod("Floor.json", mode), 0);
    const FileWriteOutcome outcome = WriteFileAtomically("new floor", "Floor.json");
    ASSERT_TRUE(outcome.written) << outcome.reason;
    EXPECT_EQ(Permissions("Floor.json"), mode);
    ASSERT_EQ(chmod("Floor.json", 0600), 0);
    EXPECT_EQ(ReadFileBytes("Floor.json"), "new floor");
  }
  umask(previousMask);
}

// A user who is not the owner and may not write the file keeps it too.
TEST(WriteFileAtomically, FileOfAnotherUserThatThisOneMayNotWriteIsKept) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another user";
  ScopedWorkingFolder folder;
  ASSERT_EQ(chmod(".", 0777), 0);
  WriteRaw("Floor.json", "previous floor");
  ASSERT_EQ(chown("Floor.json", 1, 1), 0);
  ASSERT_EQ(chmod("Floor.json", 0644), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    if (setgid(2) != 0 || setuid(2) != 0) _exit(3);
    const FileWriteOutcome outcome = WriteFileAtomically("new floor", "Floor.json");
    _exit(outcome.written ? 1 : outcome.reason == std::strerror(EACCES) ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: replaced, 2: another reason, 3: could not change user";
  EXPECT_EQ(ReadFileBytes("Floor.json"), "previous floor");
}

// --- Leftovers of killed writers ---------------------------------------------------

pid_t EndedProcessId() {
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

void SetAge(const fs::path& path, int seconds) {
  const timespec when{std::time(nullptr) - seconds, 0};
  const timespec times[2] = {when, when};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// pattern with its "@" standing for target.
std::string WithTarget(const std::string& pattern, const std::string& target) {
  std::string text;
  for (const char c : pattern) {
    if (c == '@') {
      text.append(target);
    } else {
      text.push_back(c);
    }
  }
  return text;
}

// Every case writes its own target: the writer looks for leftovers on the
// first write of the process to a target.
TEST(WriteFileAtomically, FirstWriteRemovesOnlyStaleLeftoversOfItsTarget) {
  const std::string gone = std::to_string(EndedProcessId());
  const std::string self = std::to_string(getpid());
  const struct {
    std::string leftover;  // beside target T<i>.json; "@" stands for the target's name
    int ageSeconds;
    bool removed;
  } cases[] = {
      {".@." + gone + ".17.tmp", 120, true},  // a killed process's, long ago
      {".@." + self + ".17.tmp", 120, true},  // this process id's, long ago: a former process
      {".@." + gone + ".18446744073709551615.tmp", 3600, true},
      {".@." + gone + ".17.tmp", 5, false},             // written a moment ago
      {".@.1.17.tmp", 120, false},                      // its process still runs
      {".Other.json." + gone + ".17.tmp", 120, false},  // another target's
      {".@." + gone + ".tmp", 120, false},              // not a temporary name of the writer
      {".@." + gone + ".17.tmp.bak", 120, false},
      {".@.x" + gone + ".17.tmp", 120, false},
      {"@." + gone + ".17.tmp", 120, false},
  };
  ScopedWorkingFolder folder;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    char name[32];
    std::snprintf(name, sizeof name, "T%zu.json", i);
    const std::string target = name;
    const std::string leftover = WithTarget(c.leftover, target);
    SCOPED_TRACE(leftover);
    fs::create_directory(target + ".d");
    const fs::path path = fs::path(target + ".d") / leftover;
    WriteRaw(path, "partial");
    SetAge(path, c.ageSeconds);
    const std::string targetPath = (fs::path(target + ".d") / target).string();
    ASSERT_TRUE(WriteFileAtomically("floor", targetPath.c_str()).written);
    EXPECT_EQ(fs::exists(path), !c.removed);
    EXPECT_EQ(ReadFileBytes(targetPath), "floor");
  }
}

// The folder is read once, not on every write: a leftover that appears after
// the first write waits for a later process (or the next look, minutes on).
TEST(WriteFileAtomically, LeftoversAreLookedForOnceNotOnEveryWrite) {
  ScopedWorkingFolder folder;
  const std::string gone = std::to_string(EndedProcessId());
  const std::string first = ".Once.json." + gone + ".1.tmp";
  const std::string later = ".Once.json." + gone + ".2.tmp";
  WriteRaw(first, "partial");
  SetAge(first, 120);
  ASSERT_TRUE(WriteFileAtomically("floor", "Once.json").written);
  EXPECT_FALSE(fs::exists(first));
  WriteRaw(later, "partial");
  SetAge(later, 120);
  ASSERT_TRUE(WriteFileAtomically("floor", "Once.json").written);
  EXPECT_TRUE(fs::exists(later));
}

// The writer remembers its last look for 64 targets. A further target takes
// the place of the one looked at longest ago, which is looked at afresh on
// its next write; the others keep their turn.
TEST(WriteFileAtomically, PastSixtyFourTargetsTheOneLookedAtLongestAgoIsLookedAtAgain) {
  ScopedWorkingFolder folder;
  const std::string gone = std::to_string(EndedProcessId());
  const auto target = [](int i) {
    std::string name = "F";
    name += std::to_string(i);
    return name + ".json";
  };
  for (int i = 0; i <= 64; ++i) ASSERT_TRUE(WriteFileAtomically("floor", target(i).c_str()).written) << i;
  // F0 gave its place to F64; each write below that looks again takes the
  // place of the then oldest, F1 first.
  const struct {
    int target;
    bool lookedAt;
  } steps[] = {{1, false}, {64, false}, {0, true}, {2, false}, {1, true}, {2, true}, {63, false}};
  for (const auto& step : steps) {
    const std::string name = target(step.target);
    SCOPED_TRACE(name);
    const std::string leftover = "." + name + "." + gone + ".1.tmp";
    WriteRaw(leftover, "partial");
    SetAge(leftover, 120);
    ASSERT_TRUE(WriteFileAtomically("floor", name.c_str()).written);
    EXPECT_EQ(fs::exists(leftover), !step.lookedAt)
        << (step.lookedAt ? "not looked at again after losing its place" : "looked at again too soon");
    fs::remove(leftover);
  }
}

// A name that this thread writes under may be found taken: a leftover of an
// earlier process with the same id, or a link that another user put there.
// It is left alone and the writer takes another.
TEST(WriteFileAtomically, TakenTemporaryNameIsLeftAloneAndAnotherIsTaken) {
  enum class Taken { kFile, kLink, kFolder };
  for (const Taken taken : {Taken::kFile, Taken::kLink, Taken::kFolder}) {
    SCOPED_TRACE(static_cast<int>(taken));
    ScopedWorkingFolder folder;
    WriteRaw("victim.txt", "keep me");
    // The name this thread writes under next: the one temporary file while a
    // replacement is open.
    std::string name;
    {
      FileReplacement probe;
      ASSERT_TRUE(probe.Begin("Floor.json").written);
      std::set<std::string> entries = Entries();
      entries.erase("victim.txt");
      ASSERT_EQ(entries.size(), 1u);
      name = *entries.begin();
    }
    switch (taken) {
      case Taken::kFile: WriteRaw(name, "someone else's"); break;
      case Taken::kLink: fs::create_symlink("victim.txt", name); break;
      case Taken::kFolder: fs::create_directory(name); break;
    }
    const FileWriteOutcome outcome = WriteFileAtomically("floor", "Floor.json");
    ASSERT_TRUE(outcome.written) << outcome.reason;
    EXPECT_EQ(ReadFileBytes("Floor.json"), "floor");
    EXPECT_EQ(Entries(), (std::set<std::string>{"Floor.json", "victim.txt", name}));
    EXPECT_EQ(ReadFileBytes("victim.txt"), "keep me");
    if (taken == Taken::kFile) {
      EXPECT_EQ(ReadFileBytes(name), "someone else's");
    } else if (taken == Taken::kFolder) {
      EXPECT_TRUE(fs::is_empty(name));
    }
  }
}

// --- Long names ----------------------------------------------------------------------

std::string Repeat(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(WriteFileAtomically, EveryLegalNameLengthIsWrittenAndNoLonger) {
  const struct {
    std::string what;
    std::string name;
  } cases[] = {
      {"255 ASCII bytes", Repeat("f", 250) + ".json"},
      {"218 bytes, the longest kept whole", Repeat("g", 213) + ".json"},
      {"219 bytes, the shortest shortened", Repeat("h", 214) + ".json"},
      // Two-byte characters, so the cut falls inside one unless it is moved.
      {"255 bytes of two-byte characters", Repeat("\xc3\xa9", 125) + ".json"},
      {"255 bytes of three-byte characters", Repeat("\xe2\x82\xac", 83) + "x.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_LE(c.name.size(), 255u);
    ScopedWorkingFolder folder;
    WriteRaw(c.name, "previous");
    const FileWriteOutcome outcome = WriteFileAtomically("floor", c.name.c_str());
    ASSERT_TRUE(outcome.written) << outcome.reason;
    EXPECT_EQ(ReadFileBytes(c.name), "floor");
    EXPECT_EQ(Entries(), std::set<std::string>{c.name});
  }
  // One byte more is refused by the system, with its reason.
  ScopedWorkingFolder folder;
  const std::string name = Repeat("o", 251) + ".json";
  const FileWriteOutcome outcome = WriteFileAtomically("floor", name.c_str());
  EXPECT_FALSE(outcome.written);
  EXPECT_EQ(outcome.reason, std::strerror(ENAMETOOLONG));
  EXPECT_TRUE(Entries().empty());
}

// Long names that differ only at their end: each write lands on its own file.
TEST(WriteFileAtomically, LongNamesThatShareTheirStartStayApart) {
  ScopedWorkingFolder folder;
  const std::string a = Repeat("n", 249) + "a.json";
  const std::string b = Repeat("n", 249) + "b.json";
  ASSERT_TRUE(WriteFileAtomically("floor a", a.c_str()).written);
  ASSERT_TRUE(WriteFileAtomically("floor b", b.c_str()).written);
  EXPECT_EQ(ReadFileBytes(a), "floor a");
  EXPECT_EQ(ReadFileBytes(b), "floor b");
  EXPECT_EQ(Entries(), (std::set<std::string>{a, b}));
}

}  // namespace
}  // namespace varnak
