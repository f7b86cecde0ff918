// floorgen's outputs as a user meets them: every output checked against the
// others before the first seed, files replaced by the floor file's rules,
// open descriptors written through, and a failed write never a success.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "child_process.h"
#include "floor/floor_file.h"
#include "gen_sector/sector_driver.h"
#include "test_support.h"
#include "usage_error.h"

namespace varnak {
namespace {

namespace fs = std::filesystem;
using testing::ChildResult;

std::vector<std::string> Command(const std::vector<std::string>& args) {
  return testing::CommandLine(VARNAK_FLOORGEN_LAUNCHER, VARNAK_FLOORGEN, args);
}

ChildResult Floorgen(const std::vector<std::string>& args) { return testing::RunChild(Command(args)); }

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// A survey of every seed that has to be refused before its first seed.
ChildResult EndlessSurvey(const std::vector<std::string>& outputs) {
  return testing::RunRefusal(Command(With({"survey", "sector", "--all"}, outputs)), ::testing::PrintToString(outputs));
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::size_t Lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

std::string SectorFloorText(std::uint32_t seed) {
  SectorGeneration g;
  GenerateSectorFloor(g, seed);
  return FormatFloorFile(g.grid, 0);
}

// The memory device /dev/NAME; as root a node of the test's own stands in,
// so that a floorgen that replaced devices could not replace the system's.
std::string StandInDevice(const std::string& name, unsigned minor) {
  if (geteuid() != 0) return "/dev/" + name;
  const std::string node = "dev-" + name;
  if (mknod(node.c_str(), S_IFCHR | 0666, makedev(1, minor)) != 0) ADD_FAILURE() << std::strerror(errno);
  return node;
}

#ifdef VARNAK_FLOORGEN_RENDERS
// The plot files take part in the same-output check, however another output
// names them, and every problem of their folder is found before the first seed.
TEST(FloorgenSurveyOutputs, PlotsAreCheckedWithEveryOtherOutputFirst) {
  const testing::ScopedWorkingFolder folder;
  fs::create_directory("d");
  WriteText("d/rooms.svg", "old rooms");
  fs::create_hard_link("d/rooms.svg", "second-name");
  fs::create_directory_symlink("d", "e");
  fs::create_directories("taken/floor-cells.svg");
  fs::create_directory_symlink("missing-folder", "dangling");
  WriteText("file", "a file");
  fs::create_directory("ro");
  // A read-only mount where the system allows one (root); a folder without
  // write permission for everyone else.
  std::string readOnly = "Permission denied";
  bool mounted = false;
  if (geteuid() == 0) {
    mounted = mount("tmpfs", "ro", "tmpfs", MS_RDONLY, "size=64k") == 0;
    readOnly = "Read-only file system";
  } else {
    chmod("ro", 0555);
  }
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--catalog", "d/draws.svg", "--report", "d/rooms.svg", "--plots", "d"},
       "--report and --plots name the same file: 'd/rooms.svg' and 'd/rooms.svg'"},
      {{"--catalog", "e/draws.svg", "--plots", "d"},
       "--catalog and --plots name the same file: 'e/draws.svg' and 'd/draws.svg'"},
      {{"--cells", "second-name", "--plots", "e"},
       "--cells and --plots name the same file: 'second-name' and 'e/rooms.svg'"},
      {{"--report", "new/./stairs-distance.svg", "--plots", "new"},
       "--report and --plots name the same file: 'new/./stairs-distance.svg' and 'new/stairs-distance.svg'"},
      {{"--catalog", "./new", "--plots", "new"}, "--catalog names the plots' folder: './new' and 'new'"},
      {{"--plots", ""}, "cannot make the folder '': no folder name given"},
      {{"--plots", "taken"}, "cannot write 'taken/floor-cells.svg': it names a folder, not a file"},
      {{"--plots", "dangling"},
       "cannot make the folder 'dangling': 'dangling' is a link to 'missing-folder', which is missing"},
      {{"--plots", "file/plots"}, "cannot make the folder 'file/plots': 'file' is a file, not a folder"},
  };
  std::vector<std::pair<std::vector<std::string>, std::string>> all = cases;
  if (mounted || geteuid() != 0)
    all.push_back({{"--plots", "ro/plots"}, "cannot make the folder 'ro/plots': " + readOnly});
  for (const auto& [outputs, message] : all) {
    const std::string shown = ::testing::PrintToString(outputs);
    const ChildResult run = EndlessSurvey(outputs);
    if (run.hung) return;  // the other cases would only hang as well
    testing::ExpectUsageError(run, shown, testing::kBadRequest);
    EXPECT_EQ(run.err, "floorgen: " + message + "\n") << shown;
  }
  if (mounted) umount2("ro", MNT_DETACH);
  chmod("ro", 0755);
  EXPECT_EQ(testing::ReadFileBytes("d/rooms.svg"), "old rooms");
  EXPECT_EQ(Entries("d"), std::vector<std::string>{"rooms.svg"});
  EXPECT_EQ(Entries("."), (std::vector<std::string>{"d", "dangling", "e", "file", "ro", "second-name", "taken"}));
}
#endif

// The catalog and cells replace their files as the floor file does: a
// read-only file is kept and reported before the first seed, a replaced one
// keeps its permission bits and, where the process may give it, its owner.
TEST(FloorgenSurveyOutputs, LinesFilesKeepReadOnlyFilesAndPermissions) {
  const testing::ScopedWorkingFolder folder;
  for (const std::string option : {"--catalog", "--cells"}) {
    WriteText("lines.txt", "keep");
    chmod("lines.txt", 0444);
    const ChildResult kept = EndlessSurvey({option, "lines.txt"});
    if (kept.hung) return;  // the other cases would only hang as well
    testing::ExpectUsageError(kept, option, testing::kBadRequest);
    EXPECT_EQ(kept.err, "floorgen: cannot write 'lines.txt': Permission denied\n") << option;
    EXPECT_EQ(testing::ReadFileBytes("lines.txt"), "keep") << option;
    EXPECT_EQ(Entries("."), std::vector<std::string>{"lines.txt"}) << option;

    for (const mode_t mode : {0600u, 0640u, 0604u, 0620u}) {
      chmod("lines.txt", mode);
      const ChildResult run = Floorgen({"survey", "sector", "--count", "3", option, "lines.txt"});
      EXPECT_EQ(run.exitCode, 0) << option << " " << mode << ": " << run.err;
      struct stat info {};
      ASSERT_EQ(stat("lines.txt", &info), 0);
      EXPECT_EQ(info.st_mode & 0777, mode) << option;
      EXPECT_EQ(Lines(testing::ReadFileBytes("lines.txt")), 3u) << option;
    }
    if (geteuid() == 0) {
      ASSERT_EQ(chown("lines.txt", 4321, 4322), 0);
      EXPECT_EQ(Floorgen({"survey", "sector", "--count", "3", option, "lines.txt"}).exitCode, 0);
      struct stat info {};
      ASSERT_EQ(stat("lines.txt", &info), 0);
      EXPECT_EQ(info.st_uid, 4321u) << option;
      EXPECT_EQ(info.st_gid, 4322u) << option;
    }
    fs::remove("lines.txt");
  }
}

// A reader that went away (`floorgen survey ... | true`) costs the summary,
// never the files: they are in place before the summary is printed.
TEST(FloorgenSurveyOutputs, ClosedReaderCostsTheSummaryNotTheFiles) {
  const testing::ScopedWorkingFolder folder;
  const ChildResult run = testing::RunChildIntoClosedPipe(
      Command({"survey", "area", "--count", "100000", "--catalog", "c.txt", "--report", "r.json"}));
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(run.err, "floorgen: cannot write the summary to standard output\n");
  EXPECT_EQ(Lines(testing::ReadFileBytes("c.txt")), 100000u);
  EXPECT_EQ(nlohmann::json::parse(testing::ReadFileBytes("r.json"))["count"], 100000);
  EXPECT_EQ(Entries("."), (std::vector<std::string>{"c.txt", "r.json"}));

  // A broken rule's exit outranks the lost summary.
  const ChildResult broken = testing::RunChildIntoClosedPipe(
      Command({"survey", "area", "--count", "40", "--draw-budget", "100", "--catalog", "c.txt"}));
  EXPECT_EQ(broken.exitCode, 3) << broken.err;
  EXPECT_EQ(Lines(testing::ReadFileBytes("c.txt")), 40u);
}

// An open descriptor (standard output by any name, /dev/fd/N) is written
// through: the file behind it stays the same file and keeps what comes next.
TEST(FloorgenOutputs, DescriptorsAreWrittenThrough) {
  const testing::ScopedWorkingFolder folder;
  fs::create_symlink("/dev/stdout", "out-link");
  const std::string floor = SectorFloorText(1);
  for (const std::string name : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1", "out-link", "-"}) {
    const int out = open("f", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(out, 0);
    struct stat before {};
    fstat(out, &before);
    const ChildResult run =
        testing::RunChildOutputToDescriptor(Command({"generate", "sector", "--seed", "1", "--out", name}), out);
    EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err;
    // What the caller writes next lands after the floor, in the same file.
    ASSERT_EQ(write(out, "done\n", 5), 5);
    close(out);
    struct stat after {};
    stat("f", &after);
    EXPECT_EQ(after.st_ino, before.st_ino) << name << ": replaced";
    EXPECT_EQ(testing::ReadFileBytes("f"), floor + "done\n") << name;
  }

  // A deleted file behind the descriptor gets no new name.
  const int deleted = open("x", O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(deleted, 0);
  unlink("x");
  const ChildResult toDeleted = testing::RunChildOutputToDescriptor(
      Command({"generate", "sector", "--seed", "1", "--out", "/dev/fd/1"}), deleted);
  EXPECT_EQ(toDeleted.exitCode, 0) << toDeleted.err;
  EXPECT_EQ(lseek(deleted, 0, SEEK_END), static_cast<off_t>(floor.size()));
  close(deleted);
  EXPECT_EQ(Entries("."), (std::vector<std::string>{"f", "out-link"}));

  // The catalog, then the summary, both through standard output.
  const int out = open("f", O_WRONLY | O_TRUNC | O_CLOEXEC);
  const ChildResult survey = testing::RunChildOutputToDescriptor(
      Command({"survey", "sector", "--count", "3", "--catalog", "/dev/stdout"}), out);
  close(out);
  EXPECT_EQ(survey.exitCode, 0) << survey.err;
  const std::string written = testing::ReadFileBytes("f");
  EXPECT_EQ(written.rfind("0 ", 0), 0u) << written;
  EXPECT_NE(written.find("\nsurvey sector: 3 seeds from 0\n"), std::string::npos) << written;

  // "-" is standard output for the report too: no file named "-".
  const ChildResult report = Floorgen({"survey", "sector", "--count", "3", "--report", "-"});
  EXPECT_EQ(report.exitCode, 0) << report.err;
  EXPECT_EQ(report.out.rfind("{", 0), 0u) << report.out;
  EXPECT_FALSE(fs::exists("-"));
}

// Standard output takes one output at most, found before the first seed; a
// closed one is a failure, never an exit 0 without the output.
TEST(FloorgenOutputs, StandardOutputTakesOneOutputAndMustBeOpen) {
  const testing::ScopedWorkingFolder folder;
  fs::create_symlink("/dev/stdout", "out-link");
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--catalog", "-", "--cells", "-"}, "--catalog and --cells cannot both write to standard output"},
      {{"--report", "-", "--catalog", "/dev/stdout"}, "--report and --catalog cannot both write to standard output"},
      {{"--cells", "/dev/fd/1", "--catalog", "out-link"}, "--catalog and --cells cannot both write to standard output"},
  };
  for (const auto& [outputs, message] : cases) {
    const std::string shown = ::testing::PrintToString(outputs);
    const ChildResult run = EndlessSurvey(outputs);
    if (run.hung) return;  // the other cases would only hang as well
    testing::ExpectUsageError(run, shown, testing::kBadRequest);
    EXPECT_EQ(run.err, "floorgen: " + message + "\n") << shown;
  }

  for (const std::string name : {"/dev/stdout", "/dev/fd/1", "out-link"}) {
    const ChildResult closed =
        testing::RunChildOutputTo(Command({"generate", "sector", "--seed", "1", "--out", name}), nullptr);
    EXPECT_EQ(closed.exitCode, 1) << name;
    EXPECT_EQ(closed.err, "floorgen: cannot write the floor file to '" + name + "': Bad file descriptor\n");
  }
  const ChildResult catalog =
      testing::RunChildOutputTo(Command({"survey", "sector", "--count", "3", "--catalog", "-"}), nullptr);
  EXPECT_EQ(catalog.exitCode, 1);
  EXPECT_EQ(catalog.err, "floorgen: cannot write '-': Bad file descriptor\n");
}

// A failed write names the system's reason; a socket or a block device is named as one.
TEST(FloorgenOutputs, FailedWritesGiveTheSystemsReason) {
  const testing::ScopedWorkingFolder folder;
  const std::string full = StandInDevice("full", 7);
  const int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, "sock");
  ASSERT_EQ(bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
  ASSERT_EQ(mknod("disk", S_IFBLK | 0600, makedev(7, 0)), 0) << std::strerror(errno);
  const std::vector<std::string> survey = {"survey", "sector", "--count", "3"};
  const std::vector<std::string> generate = {"generate", "sector", "--seed", "1"};
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {With(survey, {"--catalog", full}), "cannot write '" + full + "': No space left on device"},
      {With(survey, {"--cells", full}), "cannot write '" + full + "': No space left on device"},
      {With(generate, {"--out", full}), "cannot write the floor file to '" + full + "': No space left on device"},
      {With(survey, {"--catalog", "sock"}), "cannot write 'sock': it names a socket, not a file"},
      {With(generate, {"--out", "sock"}), "cannot write the floor file to 'sock': it names a socket, not a file"},
      {With(generate, {"--out", "disk"}), "cannot write the floor file to 'disk': it names a block device, not a file"},
  };
  for (const auto& [args, message] : cases) {
    const std::string shown = ::testing::PrintToString(args);
    const ChildResult run = Floorgen(args);
    EXPECT_EQ(run.exitCode, 1) << shown;
    EXPECT_EQ(run.err, "floorgen: " + message + "\n") << shown;
  }
  close(socketFd);
}

// A later survey removes what killed surveys left of its own outputs'
// temporary files: old ones of processes that are gone, and no others.
TEST(FloorgenSurveyOutputs, LeftoversOfGoneSurveysAreRemoved) {
  const testing::ScopedWorkingFolder folder;
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  waitpid(gone, nullptr, 0);
  const std::string dead = std::to_string(gone);
  const std::string alive = std::to_string(getpid());
  struct Leftover {
    std::string name;
    bool old;
    bool removed;
  };
  const Leftover leftovers[] = {
      {".c.txt." + dead + ".3.tmp", true, true},      {".cells.txt." + dead + ".1.tmp", true, true},
      {".c.txt." + dead + ".4.tmp", false, false},     // may be a write of the moment
      {".c.txt." + alive + ".5.tmp", true, false},     // its process runs
      {".other.txt." + dead + ".6.tmp", true, false},  // not an output of this survey
  };
  const std::time_t longAgo = std::time(nullptr) - 600;
  for (const Leftover& leftover : leftovers) {
    WriteText(leftover.name, "part of a catalog");
    if (leftover.old) {
      const timespec times[2] = {{longAgo, 0}, {longAgo, 0}};
      utimensat(AT_FDCWD, leftover.name.c_str(), times, 0);
    }
  }
  const ChildResult run = Floorgen({"survey", "sector", "--count", "3", "--catalog", "c.txt", "--cells", "cells.txt"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  for (const Leftover& leftover : leftovers) EXPECT_EQ(!fs::exists(leftover.name), leftover.removed) << leftover.name;
}

}  // namespace
}  // namespace varnak
