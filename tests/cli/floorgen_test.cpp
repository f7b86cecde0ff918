/*
 * Runs the floorgen executable as a child process and checks what its caller can see: exit code,
 * standard output, standard error and the files it leaves behind. Floors, maps and tile codes are
 * also computed in this process through the library and compared with the child's output, so the
 * command and the library have to agree. Tests that write files first make a ScopedWorkingFolder,
 * because they pass relative names such as f.json to the child and then look for the same names
 * themselves. The small helpers build argument lists, read folders and take help texts apart, and
 * the later test groups lean on those defined above them. Exit codes carry meaning throughout: 0
 * is success, 1 a lost or failed output, 3 a survey that found broken rules.
 */
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "child_process.h"
#include "floor/floor_file.h"
#include "floor/map_render.h"
#include "floor/tile_table.h"
#include "gen_sector/sector_driver.h"
#include "test_support.h"
#include "usage_error.h"

namespace varnak {
namespace {

using testing::ChildResult;

// The arguments are those after the program's name. The launcher and the executable both come from
// macros that the build defines, so the tests run the floorgen of their own build.
ChildResult Floorgen(const std::vector<std::string>& args) {
  return testing::RunChild(testing::CommandLine(VARNAK_FLOORGEN_LAUNCHER, VARNAK_FLOORGEN, args));
}

// Each call fills a newly made generation, so nothing of an earlier seed can reach the expected
// result. The caller owns it and has to keep it alive while it reads the grid.
std::unique_ptr<SectorGeneration> SectorFloor(std::uint32_t seed) {
  auto g = std::make_unique<SectorGeneration>();
  GenerateSectorFloor(*g, seed);
  return g;
}

// The version comes from the project() line; --version works without a command.
TEST(Floorgen, VersionIsTheProjects) {
  const ChildResult run = Floorgen({"--version"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, std::string("floorgen ") + VARNAK_PROJECT_VERSION + "\n");
  EXPECT_EQ(run.err, "");
}

TEST(Floorgen, GenerateWritesTheDriversBytes) {
  const testing::ScopedWorkingFolder folder;
  // The first and last seeds are the ends of the unsigned 32-bit range: 4294967295 is 2^32 - 1. A
  // seed parsed through a signed or narrower type would fail here.
  for (std::uint32_t seed : {0u, 12345u, 4294967295u}) {
    const std::string expected = FormatFloorFile(SectorFloor(seed)->grid, 0);
    // The name - stands for standard output, so the child's whole output has to be the floor file
    // and nothing else.
    const ChildResult to_stdout = Floorgen({"generate", "sector", "--seed", std::to_string(seed), "--out", "-"});
    EXPECT_EQ(to_stdout.exitCode, 0) << to_stdout.err;
    EXPECT_EQ(to_stdout.out, expected);
    // From the second seed on, f.json already exists from the pass before, so this run also shows
    // that an existing file is replaced and not appended to.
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
  // No --encoding is given here: UTF-8 has to be the default.
  const ChildResult utf8 = Floorgen({"map", "sector", "--seed", "777"});
  EXPECT_EQ(utf8.exitCode, 0);
  EXPECT_EQ(utf8.out, RenderDungeonMap(g->grid, MapEncoding::kUtf8));
}

TEST(Floorgen, WithoutSeedTheClockSeedIsReported) {
  const ChildResult run = Floorgen({"generate", "sector", "--out", "-"});
  ASSERT_EQ(run.exitCode, 0);
  // rfind with position 0 can match only at the start, which makes it a prefix test. It is an
  // ASSERT because the number is read from behind the prefix next, and substr(6) throws on a text
  // shorter than that.
  ASSERT_EQ(run.err.rfind("seed: ", 0), 0u) << run.err;
  // 6 is the length of "seed: ". stoul stops at the first character that is not a digit, so what
  // follows the number does no harm.
  const std::uint32_t seed = static_cast<std::uint32_t>(std::stoul(run.err.substr(6)));
  // The reported seed has to reproduce the floor: the same seed run in this process must give the
  // very bytes that the child wrote.
  EXPECT_EQ(run.out, FormatFloorFile(SectorFloor(seed)->grid, 0));
}

// Success means every byte reached standard output: written to a full device
// or to a descriptor the parent closed, each command fails with one line.
TEST(Floorgen, LostStandardOutputIsAFailure) {
  const testing::ScopedWorkingFolder folder;
  // The stream is a temporary that is destroyed at the end of this statement, so the text is
  // flushed and the file closed before a child reads it.
  std::ofstream("a.txt") << "hashed";
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"generate", "sector", "--seed", "1", "--out", "-"}, "cannot write the floor file to standard output"},
      {{"map", "hall", "--seed", "1"}, "cannot write the map to standard output"},
      {{"codes", "--format", "csv"}, "cannot write the tile codes to standard output"},
      {{"hash", "a.txt"}, "cannot write the hashes to standard output"},
      {{"find", "sector", "--count", "50", "--limit", "1"}, "cannot write the seeds to standard output"},
      {{"--version"}, "cannot write to standard output"},
      {{"generate", "--help"}, "cannot write to standard output"},
  };
  for (const auto& c : cases) {
    // A null pointer asks for a closed descriptor, a path for output to that file. The cast gives
    // both list elements the type const char*; a bare nullptr beside a string literal would leave
    // the list's type undeducible.
    for (const char* out : {static_cast<const char*>(nullptr), "/dev/full"}) {
      // Systems without /dev/full still run the closed case.
      if (out != nullptr && !std::filesystem::exists(out)) continue;
      const ChildResult run =
          testing::RunChildOutputTo(testing::CommandLine(VARNAK_FLOORGEN_LAUNCHER, VARNAK_FLOORGEN, c.args), out);
      const std::string what = c.args.front() + (out == nullptr ? ", closed" : ", full");
      EXPECT_EQ(run.exitCode, 1) << what << ": " << run.err;
      // The whole of standard error is compared, so a second line or a different wording fails as
      // well.
      EXPECT_EQ(run.err, std::string("floorgen: ") + c.message + "\n") << what;
    }
  }
}

// --out goes through the plug-ins' writer: a failed write names the system's
// reason and leaves the previous file as it was.
TEST(Floorgen, FailedOutKeepsThePreviousFileAndSaysWhy) {
  const testing::ScopedWorkingFolder folder;
  const ChildResult missing = Floorgen({"generate", "sector", "--seed", "1", "--out", "missing/floor.json"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, "floorgen: cannot write the floor file to 'missing/floor.json': No such file or directory\n");

  // The output's name is now a folder that is itself not empty, so neither a plain write nor a
  // replacement of an empty folder could succeed.
  std::filesystem::create_directories("taken/floor.json/inside");
  const ChildResult taken = Floorgen({"generate", "sector", "--seed", "1", "--out", "taken/floor.json"});
  EXPECT_EQ(taken.exitCode, 1);
  EXPECT_EQ(taken.err, "floorgen: cannot write the floor file to 'taken/floor.json': it names a folder, not a file\n");
  // The one entry is the folder floor.json itself. A temporary file left beside it would make the
  // count 2.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("taken"), std::filesystem::directory_iterator()), 1);

  // A link is followed: its target is replaced, the link stays.
  ASSERT_EQ(Floorgen({"generate", "sector", "--seed", "1", "--out", "f.json"}).exitCode, 0);
  std::filesystem::create_symlink("f.json", "link.json");
  // Seed 2 and not 1 again: with the same seed the comparison below would pass even if nothing had
  // been written.
  ASSERT_EQ(Floorgen({"generate", "sector", "--seed", "2", "--out", "link.json"}).exitCode, 0);
  EXPECT_EQ(testing::ReadFileBytes("f.json"), FormatFloorFile(SectorFloor(2)->grid, 0)) << "the link's target";
  EXPECT_TRUE(std::filesystem::is_symlink("link.json"));
}

// Every output of floorgen, each as a test sees it written: the arguments
// before the output's option, the option, and the ending its name needs.
struct ToolOutput {
  std::vector<std::string> args;
  std::string option;
  std::string ending;
};

// An entry added here goes through both the link test and the device test. The surveys take five
// seeds on one thread, which keeps the many child runs short. The picture output exists only in
// builds that can render.
std::vector<ToolOutput> ToolOutputs() {
  std::vector<ToolOutput> outputs = {
      {{"generate", "sector", "--seed", "1"}, "--out", ".json"},
      {{"survey", "sector", "--count", "5", "--threads", "1"}, "--report", ".json"},
      {{"survey", "sector", "--count", "5", "--threads", "1"}, "--catalog", ".txt"},
      {{"survey", "sector", "--count", "5", "--threads", "1"}, "--cells", ".txt"},
  };
#ifdef VARNAK_FLOORGEN_RENDERS
  outputs.push_back({{"render", "sector", "--seed", "1", "--cell", "4"}, "--out", ".png"});
#endif
  return outputs;
}

ChildResult FloorgenTo(const ToolOutput& output, const std::string& path) {
  // A copy, since the entry is used for several paths in turn and must not gather their options.
  std::vector<std::string> args = output.args;
  args.insert(args.end(), {output.option, path});
  return Floorgen(args);
}

// A link is followed and its target handled by the same rules: a file is
// replaced, a new name created, a pipe written; the link itself stays.
TEST(FloorgenOutputs, LinksAreFollowedToWhatTheyName) {
  const testing::ScopedWorkingFolder folder;
  namespace fs = std::filesystem;
  for (const ToolOutput& output : ToolOutputs()) {
    const std::string shown = output.args[0] + " " + output.option;
    // Several outputs share an ending and so the same file names. Starting each from an empty
    // folder keeps one output's files from passing as the next one's.
    fs::remove_all("w");
    fs::create_directory("w");
    const std::string target = "w/target" + output.ending;
    const std::string link = "w/link" + output.ending;
    {
      // The inner block closes the stream, so the old content is on its way to the child as a
      // complete file before floorgen runs.
      std::ofstream old(target, std::ios::binary);
      old << "old";
    }
    // A relative link is resolved from the folder that holds the link. The text is therefore
    // "target.json" and not "w/target.json", which would lead to w/w/target.json.
    fs::create_symlink("target" + output.ending, link);
    const ChildResult toFile = FloorgenTo(output, link);
    EXPECT_EQ(toFile.exitCode, 0) << shown << ": " << toFile.err;
    EXPECT_TRUE(fs::is_symlink(link)) << shown;
    const std::string written = testing::ReadFileBytes(target);
    // The old content has 3 bytes, so more than 16 shows that the target was written anew. It also
    // ensures that the 16-byte prefix used for the pipe below is a full one.
    EXPECT_GT(written.size(), 16u) << shown;

    const std::string dangling = "w/dangling" + output.ending;
    // The link names a file that does not exist yet. Writing through it has to create w/new beside
    // it, not put a file in the link's place.
    fs::create_symlink("new" + output.ending, dangling);
    const ChildResult toNew = FloorgenTo(output, dangling);
    EXPECT_EQ(toNew.exitCode, 0) << shown << ": " << toNew.err;
    EXPECT_TRUE(fs::is_symlink(dangling)) << shown;
    EXPECT_TRUE(fs::is_regular_file("w/new" + output.ending)) << shown;

    // The child's standard output is a pipe.
    const std::string toStdout = "w/stdout" + output.ending;
    // /proc/self is resolved by the process that opens it, so this link leads to the child's own
    // standard output and not to the test's.
    fs::create_symlink("/proc/self/fd/1", toStdout);
    const ChildResult piped = FloorgenTo(output, toStdout);
    EXPECT_EQ(piped.exitCode, 0) << shown << ": " << piped.err;
    EXPECT_TRUE(fs::is_symlink(toStdout)) << shown;
    // The prefix is searched for and not compared at the start, because a survey prints its
    // summary to the same pipe. The full text could not be compared for a report, whose measured
    // seconds differ from run to run.
    EXPECT_NE(piped.out.find(written.substr(0, 16)), std::string::npos) << shown << ": " << piped.out;
  }
}

// A character device is written, never replaced by a file, whether named
// itself or through a link. Root names a node of the test's own, so that a
// floorgen that replaced devices could not replace the system's; any other
// user names /dev/null through a link, which such a floorgen would replace
// or fail on.
TEST(FloorgenOutputs, DevicesAreWrittenNotReplaced) {
  const testing::ScopedWorkingFolder folder;
  namespace fs = std::filesystem;
  // Creating a device node takes privileges that an ordinary user lacks, so the user id decides
  // which device the test names.
  const bool root = geteuid() == 0;
  for (const ToolOutput& output : ToolOutputs()) {
    const std::string shown = output.args[0] + " " + output.option;
    std::string device = "/dev/null";
    if (root) {
      device = "null" + output.ending;
      fs::remove(device);
      // Major 1, minor 3 is the null device on Linux. The node works like /dev/null but lies in
      // the test's folder.
      ASSERT_EQ(mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << std::strerror(errno);
      const ChildResult run = FloorgenTo(output, device);
      EXPECT_EQ(run.exitCode, 0) << shown << ": " << run.err;
      // symlink_status does not follow links, so the name itself has to be a device still. With a
      // plain status a link to a device would pass too.
      EXPECT_TRUE(fs::is_character_file(fs::symlink_status(device))) << shown << ": replaced";
    }
    const std::string linked = "linked-null" + output.ending;
    fs::create_symlink(device, linked);
    const ChildResult run = FloorgenTo(output, linked);
    EXPECT_EQ(run.exitCode, 0) << shown << " through a link: " << run.err;
    // The link's text is compared as well as its kind, so a link that was removed and made anew
    // with another target also fails. For root the target is a relative name in the link's own
    // folder, which is why it resolves.
    EXPECT_TRUE(fs::is_symlink(linked) && fs::read_symlink(linked) == device) << shown << ": the link was replaced";
    EXPECT_TRUE(fs::is_character_file(fs::symlink_status(device))) << shown << ": replaced through a link";
    // The link and the test's node go first, so whatever is still in the folder afterwards was
    // left by floorgen, such as a temporary file.
    fs::remove(linked);
    if (root) fs::remove(device);
    EXPECT_TRUE(fs::is_empty(".")) << shown << ": left files behind";
  }
}

TEST(Floorgen, BadInputGetsOneLineAndItsExitCode) {
  const testing::ScopedWorkingFolder folder;
  // Two exit codes are told apart. kUnparsedCommandLine is for a command line of the wrong shape:
  // no command, a choice outside a fixed set, a missing --out, options that exclude each other.
  // kBadRequest is for one that parses but asks for something refused. The numbers sit just past
  // their limits: seed 4294967296 is 2^32, floor type 2147483648 is 2^31, and a count of
  // 4294967297 is one more than there are 32-bit seeds.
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
      {{"survey", "area", "--count", "5", "--all-seeds"}, testing::kUnparsedCommandLine},
      {{"survey", "area", "--all", "--from", "5"}, testing::kUnparsedCommandLine},
      {{"survey", "area", "--all", "--step", "3"}, testing::kUnparsedCommandLine},
      {{"survey", "area", "--all", "--all-seeds"}, testing::kUnparsedCommandLine},
      {{"survey", "area", "--from", "4294967296", "--count", "5"}, testing::kBadRequest},
      {{"survey", "area", "--count", "5", "--threads", "0"}, testing::kBadRequest},
      {{"survey", "area", "--count", "5", "--step", "0"}, testing::kBadRequest},
      {{"survey", "area", "--count", "5", "--draw-budget", "0"}, testing::kBadRequest},
      {{"survey", "area", "--count", "5", "--report", "missing/folder/r.json"}, testing::kBadRequest},
      {{"survey", "area", "--count", "5", "--catalog", "missing/folder/c.txt"}, testing::kBadRequest},
      {{"codes", "--format", "xml"}, testing::kUnparsedCommandLine},
      {{"codes", "sector"}, testing::kUnparsedCommandLine},
  };
  for (const auto& [args, exitCode] : cases) {
    const ChildResult run = Floorgen(args);
    // Inside this namespace testing means the project's own test support, so the leading :: is
    // needed to reach GoogleTest's.
    const std::string shown = ::testing::PrintToString(args);
    testing::ExpectUsageError(run, shown, exitCode);
  }
}

// The entries of one section of a help text ("Subcommands:", "Options:",
// ...): each name with its description. A description starts in the column
// after the names, or on the next line when the name reaches that column.
struct HelpEntry {
  std::string name;
  std::string description;
};

// Splits the help into lines, finds the section's heading and reads entries until the first blank
// line. A heading that is not there gives an empty list, so callers that need entries have to
// check the size themselves.
std::vector<HelpEntry> HelpEntries(const std::string& help, const std::string& section) {
  // Counted from 0: a description begins with the 31st character of its line.
  constexpr std::size_t kColumn = 30;
  std::vector<std::string> lines;
  std::istringstream stream(help);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  std::vector<HelpEntry> entries;
  // The heading has to be the whole line, so the same word inside a description does not start a
  // section.
  auto line = std::find(lines.begin(), lines.end(), section);
  if (line == lines.end()) return entries;
  for (++line; line != lines.end() && !line->empty(); ++line) {
    // A name is indented by exactly two spaces. Deeper indentation belongs to the entry before,
    // and the size test keeps the look at the third character inside the line.
    if (line->size() < 3 || line->compare(0, 2, "  ") != 0 || (*line)[2] == ' ') continue;  // a continuation
    // The name ends at the next space, so "  --seed UINT" gives "--seed". On a line without
    // another space find returns npos, the length stays huge, and substr cuts it at the end of the
    // line.
    HelpEntry entry{line->substr(2, line->find(' ', 2) - 2), ""};
    const auto next = std::next(line);
    // A following line whose text starts exactly in the description column is taken first. That
    // can also be the wrapped rest of a description begun beside the name; the caller that reads
    // descriptions asks only whether they are blank, so either part serves.
    if (next != lines.end() && next->size() > kColumn && next->find_first_not_of(' ') == kColumn) {
      entry.description = next->substr(kColumn);
    } else if (line->size() > kColumn && (*line)[kColumn - 1] == ' ') {
      // Reached only if the character before the column is a space. Otherwise a long name runs
      // across the column, and the text from there on would be a piece of the name.
      entry.description = line->substr(kColumn);
    }
    entries.push_back(entry);
  }
  return entries;
}

// The names come from the build's own help, so a command that only some builds have is expected
// just where it exists.
std::vector<std::string> Commands() {
  std::vector<std::string> names;
  for (const HelpEntry& entry : HelpEntries(Floorgen({"--help"}).out, "Subcommands:")) names.push_back(entry.name);
  return names;
}

// Every command and every option of one says in --help what it does.
TEST(FloorgenHelp, EveryCommandAndOptionIsExplained) {
  const ChildResult main = Floorgen({"--help"});
  ASSERT_EQ(main.exitCode, 0) << main.err;
  const std::vector<HelpEntry> commands = HelpEntries(main.out, "Subcommands:");
  // Without a lower bound, a help text that HelpEntries cannot read would give no entries, and the
  // loops below would pass without checking anything.
  ASSERT_GE(commands.size(), 4u) << main.out;
  std::vector<HelpEntry> entries = HelpEntries(main.out, "Options:");
  for (const HelpEntry& command : commands) {
    entries.push_back(command);
    const ChildResult help = Floorgen({command.name, "--help"});
    ASSERT_EQ(help.exitCode, 0) << command.name << ": " << help.err;
    std::size_t options = 0;
    for (const char* section : {"Positionals:", "Options:"}) {
      for (HelpEntry entry : HelpEntries(help.out, section)) {
        // The command's name goes in front so that a failure tells whose option lacks its text.
        // The loop takes each entry by value for this change.
        entry.name = command.name + " " + entry.name;
        entries.push_back(entry);
        ++options;
      }
    }
    EXPECT_GE(options, 2u) << help.out;  // --help and what the command takes
  }
  for (const HelpEntry& entry : entries) {
    EXPECT_NE(entry.description.find_first_not_of(' '), std::string::npos) << entry.name << " has no help text";
  }
}

// A command line without a known command lists every command of the build's
// help on its one line, and names the command that a slip may have meant.
TEST(FloorgenHelp, UnknownCommandListsTheCommands) {
  const std::vector<std::string> commands = Commands();
  ASSERT_GE(commands.size(), 4u);
  // The second member is the command that has to be suggested. An empty one means that no
  // suggestion is checked, not that there must be none.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{}, ""},
      {{"draw", "sector"}, ""},
      {{"genrate", "sector", "--seed", "1", "--out", "-"}, "generate"},
      {{"Map", "sector"}, "map"},
      {{"serve", "area", "--count", "5"}, "survey"},
      {{"code"}, "codes"},
      {{"--seed", "1", "map", "sector"}, ""},
  };
  for (const auto& [args, meant] : cases) {
    const std::string shown = ::testing::PrintToString(args);
    const ChildResult run = Floorgen(args);
    testing::ExpectUsageError(run, shown, testing::kUnparsedCommandLine);
    for (const std::string& command : commands) {
      // The space before the name makes the match begin at a word.
      EXPECT_NE(run.err.find(" " + command), std::string::npos) << shown << ": " << run.err;
    }
    if (!meant.empty()) {
      EXPECT_NE(run.err.find("did you mean " + meant + "?"), std::string::npos) << shown << ": " << run.err;
    }
  }
}

TEST(FloorgenSurvey, ExitCodeGatesOnViolationsAndTheReportHasItsKeys) {
  const testing::ScopedWorkingFolder folder;
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::size_t count;
  };
  // Two sound surveys and one that must fail: a budget of 100 draws is too small for some area
  // floors, which count as violations and turn the exit code into 3. The last member repeats the
  // --count of the arguments, for the checks of report and catalog.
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
    // Every later check reads files that the run has to have written, so a wrong exit code ends
    // the test here.
    ASSERT_EQ(run.exitCode, k.exitCode) << shown << run.err;
    EXPECT_EQ(run.err, "") << shown << ": no progress line when standard error is not a terminal";
    EXPECT_NE(run.out.find("violations: "), std::string::npos) << run.out;
    const nlohmann::json report = nlohmann::json::parse(testing::ReadFileBytes("r.json"));
    for (const char* key : {"kind", "floorType", "from", "count", "seconds", "floorsPerSecond", "violations",
                            "fallbackSeeds", "draws", "rooms", "floorCells", "stairsDistance"}) {
      EXPECT_TRUE(report.contains(key)) << shown << ": " << key;
    }
    for (const char* key : {"mean", "min", "minSeed", "max", "maxSeed"}) EXPECT_TRUE(report["draws"].contains(key));
    // The exit code and the report have to agree in both directions: 0 exactly when the report
    // counts no violations.
    EXPECT_EQ(report["violations"]["count"].get<int>() == 0, k.exitCode == 0) << shown;
    EXPECT_EQ(report["violations"]["list"].size(), report["violations"]["count"].get<std::size_t>());
    EXPECT_EQ(report["count"].get<std::size_t>(), k.count);
    // One catalog line per seed, from the first seed on.
    const std::string catalog = testing::ReadFileBytes("c.txt");
    // The space behind the number makes the prefix match the whole seed: "8000 " does not match a
    // line that starts with 80001. Without --from the report has to supply the default.
    const std::string first = std::to_string(report["from"].get<std::uint32_t>()) + " ";
    EXPECT_EQ(catalog.rfind(first, 0), 0u) << catalog.substr(0, 40);
    // Each line ends with a newline, the last one too, so the newlines count the seeds.
    EXPECT_EQ(static_cast<std::size_t>(std::count(catalog.begin(), catalog.end(), '\n')), k.count);
  }
}

}  // namespace
}  // namespace varnak

namespace varnak {
namespace {

// Lists the names directly inside the folder, links under their own names. They are sorted because
// a directory iterator gives no fixed order, and the callers compare with fixed lists.
std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The memory device /dev/NAME (minor number minor) to name as an output. As
// root a floorgen that replaced devices would replace the system's: a node
// of the test's own, in the working folder, stands in for it.
std::string StandInDevice(const std::string& name, unsigned minor) {
  if (geteuid() != 0) return "/dev/" + name;
  const std::string node = "dev-" + name;
  // ASSERT_EQ returns without a value and so cannot be used in a function that returns a string.
  // ADD_FAILURE records the error and lets the caller go on.
  if (mknod(node.c_str(), S_IFCHR | 0666, makedev(1, minor)) != 0) ADD_FAILURE() << std::strerror(errno);
  return node;
}

// Replaces whatever the file held. The stream closes on return, so a child started afterwards
// finds the whole text.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// The catalog and cells lines land whole or not at all: a survey that fails,
// or is killed part-way, leaves the previous files as they were and no
// temporary file behind.
// --digest: the summary and the report give the sum mod 2^64 of the hashes
// that the catalog lists for the same seeds (a runaway lists none).
TEST(FloorgenSurvey, DigestIsTheSumOfTheCatalogHashes) {
  const testing::ScopedWorkingFolder folder;
  // The first case runs to the end of the seed range: from 4294967200 on, 96 seeds are left below
  // 2^32, fewer than the 300 asked for. The second has a draw budget small enough that runaways
  // may appear in the catalog.
  const std::vector<std::string> cases[] = {
      {"survey", "hall", "--floor-type", "1", "--from", "4294967200", "--count", "300", "--threads", "2"},
      {"survey", "area", "--count", "60", "--draw-budget", "150"},
  };
  for (const std::vector<std::string>& base : cases) {
    std::vector<std::string> args = base;
    args.insert(args.end(), {"--digest", "--report", "r.json", "--catalog", "c.txt"});
    const std::string shown = ::testing::PrintToString(args);
    const ChildResult run = Floorgen(args);
    // Exit 3 is let through, since a runaway breaks a rule and the digest still has to be right.
    // Only 1 would mean that an output was not written.
    ASSERT_NE(run.exitCode, 1) << shown << run.err;
    std::istringstream catalog(testing::ReadFileBytes("c.txt"));
    // Unsigned arithmetic wraps at 2^64 by definition, which is the very sum that the digest
    // stands for.
    std::uint64_t sum = 0;
    std::string seed, hash;
    // Reads the catalog as pairs of words, a seed and its hash. A line with a third word would
    // shift all pairs after it.
    while (catalog >> seed >> hash) {
      if (hash != "runaway") sum += std::stoull(hash, nullptr, 16);
    }
    // 16 hexadecimal digits and the terminating zero need 17 bytes.
    char hex[24];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(sum));
    // The newline in front and the space behind pin the digits down as a whole: they have to start
    // the line's value and be no part of a longer number. Leading zeros are kept, as in the
    // report.
    EXPECT_NE(run.out.find(std::string("\ndigest: ") + hex + " "), std::string::npos) << shown << run.out;
    EXPECT_EQ(nlohmann::json::parse(testing::ReadFileBytes("r.json"))["digest"], hex) << shown;
  }
}

TEST(FloorgenSurvey, LinesFilesLandWholeOrNotAtAll) {
  const testing::ScopedWorkingFolder folder;
  WriteText("cat.txt", "old catalog");
  // The catalog could be written and the cells could not. The refusal has to come before the
  // catalog is touched, or the old one would be lost to a survey that never ran.
  const ChildResult failed =
      Floorgen({"survey", "sector", "--count", "5", "--catalog", "cat.txt", "--cells", "nodir/cells.txt"});
  testing::ExpectUsageError(failed, "cells in a missing folder", testing::kBadRequest);
  EXPECT_EQ(testing::ReadFileBytes("cat.txt"), "old catalog");
  EXPECT_EQ(FolderNames("."), std::vector<std::string>{"cat.txt"});

  {
    // A survey of every seed on one thread lasts long enough to be caught at work. The session
    // lives in its own block because the end of the block is what stops the child.
    testing::ChildSession survey(
        testing::CommandLine(VARNAK_FLOORGEN_LAUNCHER, VARNAK_FLOORGEN,
                             {"survey", "sector", "--all", "--threads", "1", "--catalog", "cat.txt"}));
    // The kill has to find lines on their way: wait for the survey's
    // temporary catalog beside cat.txt to hold some.
    std::string seen;
    // 3000 looks with 10 ms between them make the 30 s that the message below speaks of.
    for (int look = 0; look < 3000 && seen.empty(); ++look) {
      for (const auto& entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        std::error_code error;
        // The file can disappear between the listing and the question for its size, so the form of
        // file_size that does not throw is used. On an error it returns the largest value, which
        // is above 0, and only the test of error after it rejects that.
        if (name.starts_with(".cat.txt.") && name.ends_with(".tmp") && entry.file_size(error) > 0 && !error) {
          seen = name;
        }
      }
      if (seen.empty()) usleep(10'000);
    }
    ASSERT_FALSE(seen.empty()) << "no temporary catalog with lines within 30 s: "
                               << ::testing::PrintToString(FolderNames("."));
    // Checked while the child still runs: lines are on disk by now, and they have to be in the
    // temporary file alone.
    EXPECT_EQ(testing::ReadFileBytes("cat.txt"), "old catalog") << "the survey wrote into the catalog itself";
  }  // killed here
  EXPECT_EQ(testing::ReadFileBytes("cat.txt"), "old catalog") << "a killed survey tore the catalog";
}

// Every output is looked at before the first seed: a survey of every seed
// with a bad output ends at once with one line.
TEST(FloorgenSurvey, BadOutputsAreFoundBeforeTheFirstSeed) {
  const testing::ScopedWorkingFolder folder;
  std::filesystem::create_directory("folder");
  WriteText("file", "a file");
  // Three kinds of bad output: a folder that does not exist, a folder where a file belongs, and a
  // path that leads through a regular file as if it were a folder.
  const std::vector<std::vector<std::string>> outputs = {
      {"--report", "nodir/r.json"}, {"--report", "folder"},          {"--report", "file/r.json"},
      {"--catalog", "nodir/c.txt"}, {"--cells", "folder/"},          {"--cells", "nodir/c.txt"},
#ifdef VARNAK_FLOORGEN_RENDERS
      {"--plots", "file"},          {"--plots", "file/below/plots"},
#endif
  };
  for (const std::vector<std::string>& output : outputs) {
    // With --all, a floorgen that looked at its outputs only when writing them would first work
    // through all seeds, and the run would not end in any reasonable time.
    std::vector<std::string> args = {"survey", "sector", "--all"};
    args.insert(args.end(), output.begin(), output.end());
    const std::string shown = ::testing::PrintToString(output);
    const ChildResult run =
        testing::RunRefusal(testing::CommandLine(VARNAK_FLOORGEN_LAUNCHER, VARNAK_FLOORGEN, args), shown);
    if (run.hung) return;  // the other cases would only hang as well
    testing::ExpectUsageError(run, shown, testing::kBadRequest);
  }
  // The two names made above are all that may remain: no output was created on the way to a
  // refusal, for instance a missing folder.
  EXPECT_EQ(FolderNames("."), (std::vector<std::string>{"file", "folder"}));
}

// The summary is printed after the files are written, also when one of them
// failed, and counts as an output: lost, it fails the survey. A broken rule's
// exit 3 outranks a failed write's 1.
TEST(FloorgenSurvey, SummaryAfterTheFilesAndLosingItFails) {
  const testing::ScopedWorkingFolder folder;
  const std::vector<std::string> sound = {"survey", "sector", "--count", "5"};
  // Same arguments as the failing survey further up: the small draw budget makes violations
  // certain enough to expect exit 3.
  std::vector<std::string> broken = {"survey", "area", "--count", "40", "--draw-budget", "100"};
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* stdoutPath;  // nullptr: closed
    int exitCode;
  };
  // The base arguments are taken by value, so the shared lists stay as they are for the next case.
  auto with = [](std::vector<std::string> args, std::initializer_list<std::string> more) {
    args.insert(args.end(), more);
    return args;
  };
  const Case cases[] = {
      {"summary to a full device", sound, "/dev/full", 1},
      {"summary to a closed output", sound, nullptr, 1},
      {"closed output, catalog kept whole", with(sound, {"--catalog", "c.txt"}), nullptr, 1},
      {"broken rules and a lost summary", broken, "/dev/full", 3},
  };
  for (const Case& k : cases) {
    const ChildResult run = testing::RunChildOutputTo(
        testing::CommandLine(VARNAK_FLOORGEN_LAUNCHER, VARNAK_FLOORGEN, k.args), k.stdoutPath);
    EXPECT_EQ(run.exitCode, k.exitCode) << k.what << ": " << run.err;
    // The message is the same for exit 1 and exit 3: broken rules raise the exit code but do not
    // hide that the summary was lost.
    EXPECT_EQ(run.err, "floorgen: cannot write the summary to standard output\n") << k.what;
  }
  // Nothing meant for standard output went into the catalog.
  const std::string catalog = testing::ReadFileBytes("c.txt");
  EXPECT_EQ(std::count(catalog.begin(), catalog.end(), '\n'), 5) << catalog;

  // Major 1, minor 7 is the full device on Linux: it can be opened, but every write to it fails
  // for lack of space. The failure thus comes at the writing and not at the look before the first
  // seed.
  const std::string full = StandInDevice("full", 7);
  const ChildResult failedReport = Floorgen(with(sound, {"--report", full}));
  EXPECT_EQ(failedReport.exitCode, 1) << failedReport.err;
  EXPECT_NE(failedReport.out.find("violations: 0"), std::string::npos) << "summary after a failed file";
  EXPECT_EQ(failedReport.err, "floorgen: cannot write '" + full + "': No space left on device\n");

  // Both failures at once: the broken rules decide the exit code, and the summary is printed all
  // the same.
  const ChildResult brokenAndFailed = Floorgen(with(broken, {"--report", full}));
  EXPECT_EQ(brokenAndFailed.exitCode, 3) << brokenAndFailed.err;
  EXPECT_NE(brokenAndFailed.out.find("violations: "), std::string::npos);
}

}  // namespace
}  // namespace varnak

namespace varnak {
namespace {

// Each bad output is named with what is wrong with it, and nothing is written.
TEST(FloorgenOutputs, MessagesSayWhatIsWrong) {
  const testing::ScopedWorkingFolder folder;
  std::filesystem::create_directory("d");
  WriteText("x", "kept");
  std::filesystem::create_symlink("x", "link-to-x");
  // Two hard links have different paths and neither refers to the other, so comparing paths, even
  // resolved ones, cannot show that they are one file.
  std::filesystem::create_hard_link("x", "second-name-of-x");
  // Far beyond the 255 bytes that common Linux file systems allow for one name, so the system
  // itself refuses it.
  const std::string longName(2400, 'a');
  // Each pair holds the arguments and the message without its "floorgen: " prefix. The pairs of
  // equal outputs reach one file in different ways: the same name, a ./ in front, a way through
  // d/.., a symbolic link and a hard link. The message lists --report before --catalog whatever
  // their order on the command line, as the last of these cases shows.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"generate", "sector", "--seed", "1", "--out", "."},
       "cannot write the floor file to '.': it names a folder, not a file"},
      {{"generate", "sector", "--seed", "1", "--out", "d/"},
       "cannot write the floor file to 'd/': it names a folder, not a file"},
      {{"generate", "sector", "--seed", "1", "--out", "new/"},
       "cannot write the floor file to 'new/': it names a folder, not a file"},
      {{"map", "dungeon", "--seed", "1"},
       "unknown generator 'dungeon': choose area (varnak), sector (varnak2), hall (varnak3)"},
      {{"survey", "varnak2", "--count", "3"},
       "unknown generator 'varnak2': choose area (varnak), sector (varnak2), hall (varnak3)"},
      {{"survey", "sector", "--count", "3", "--catalog", "nodir/c.txt"},
       "cannot write 'nodir/c.txt': No such file or directory"},
      {{"survey", "sector", "--count", "3", "--catalog", "y", "--cells", "y"},
       "--catalog and --cells name the same file: 'y' and 'y'"},
      {{"survey", "sector", "--count", "3", "--catalog", "y", "--cells", "./y"},
       "--catalog and --cells name the same file: 'y' and './y'"},
      {{"survey", "sector", "--count", "3", "--report", "d/../y", "--catalog", "y"},
       "--report and --catalog name the same file: 'd/../y' and 'y'"},
      {{"survey", "sector", "--count", "3", "--catalog", "link-to-x", "--cells", "x"},
       "--catalog and --cells name the same file: 'link-to-x' and 'x'"},
      {{"survey", "sector", "--count", "3", "--catalog", "", "--cells", "y"}, "cannot write '': no file name given"},
      {{"survey", "sector", "--count", "3", "--catalog", "x", "--report", "second-name-of-x"},
       "--report and --catalog name the same file: 'second-name-of-x' and 'x'"},
#ifdef VARNAK_FLOORGEN_RENDERS
      {{"render", "sector", "--seed", "1", "--out", longName + ".png"},
       "cannot write the picture to '" + longName + ".png': File name too long"},
#endif
  };
  for (const auto& [args, message] : cases) {
    const ChildResult run = Floorgen(args);
    const std::string shown = ::testing::PrintToString(args);
    testing::ExpectUsageError(run, shown, testing::kBadRequest);
    EXPECT_EQ(run.err, "floorgen: " + message + "\n") << shown;
  }
  // Neither y nor new may appear: all runs were refused before anything was created. The expected
  // names are in sorted order, as FolderNames returns them.
  EXPECT_EQ(FolderNames("."), (std::vector<std::string>{"d", "link-to-x", "second-name-of-x", "x"}));
  // One look covers link-to-x and second-name-of-x too, since all three names lead to the same
  // content.
  EXPECT_EQ(testing::ReadFileBytes("x"), "kept");

  // Devices are written one after the other, as a shell's redirections would.
  const std::string null = StandInDevice("null", 3);
  // The rule against two outputs with one name is for files; the same device may be given twice.
  EXPECT_EQ(Floorgen({"survey", "sector", "--count", "3", "--catalog", null, "--cells", null}).exitCode, 0);
}

TEST(FloorgenSurvey, SummaryCountsOneSeed) {
  const ChildResult run = Floorgen({"survey", "sector", "--count", "1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Only the first line is compared, for the singular "seed" and for the default start at 0.
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "survey sector: 1 seed from 0");
}

// --- floorgen codes ---

std::vector<std::string> SideNames(std::uint8_t sides) {
  std::vector<std::string> names;
  for (const auto& [bit, name] : {std::pair{kSideNorth, "north"}, std::pair{kSideEast, "east"},
                                  std::pair{kSideSouth, "south"}, std::pair{kSideWest, "west"}}) {
    if ((sides & bit) != 0) names.push_back(name);
  }
  return names;
}

// As SideNames, for the plug-ins that place a code: the order area, sector, hall is the one the
// JSON has to keep.
std::vector<std::string> PluginNames(std::uint8_t plugins) {
  std::vector<std::string> names;
  for (const auto& [bit, name] :
       {std::pair{kByArea, "varnak"}, std::pair{kBySector, "varnak2"}, std::pair{kByHall, "varnak3"}}) {
    if ((plugins & bit) != 0) names.push_back(name);
  }
  return names;
}

// Every field of every code, as the table holds it.
TEST(FloorgenCodes, JsonCarriesEveryCodeOfBothTables) {
  const ChildResult run = Floorgen({"codes", "--format", "json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json tables = nlohmann::json::parse(run.out);
  for (const auto& [key, table, file] : {std::tuple{"dungeon", CodeTable::kDungeon, "Floor.json"},
                                         std::tuple{"hall", CodeTable::kHall, "Floore.json"}}) {
    SCOPED_TRACE(key);
    const nlohmann::json& t = tables.at(key);
    EXPECT_EQ(t.at("file"), file);
    const std::span<const TileCode> rows = TileCodes(table);
    // An ASSERT, since the loop indexes both sequences with the same i and a shorter JSON list
    // would be read past its end.
    ASSERT_EQ(t.at("codes").size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const nlohmann::json& j = t.at("codes")[i];
      const TileCode& row = rows[i];
      SCOPED_TRACE(row.code);
      EXPECT_EQ(j.at("code"), row.code);
      // A code without a name is written as null and not as an empty string, so a reader can tell
      // the two apart.
      if (row.name.empty()) {
        EXPECT_TRUE(j.at("name").is_null());
      } else {
        EXPECT_EQ(j.at("name"), std::string(row.name));
      }
      EXPECT_EQ(j.at("words"), std::string(row.words));
      EXPECT_EQ(j.at("where"), std::string(row.where));
      EXPECT_EQ(j.at("walkable"), row.walkable);
      EXPECT_EQ(j.at("plugins").get<std::vector<std::string>>(), PluginNames(row.plugins));
      EXPECT_EQ(j.at("open").get<std::vector<std::string>>(), SideNames(row.open));
      EXPECT_EQ(j.at("wall").get<std::vector<std::string>>(), SideNames(row.wall));
      // The JSON gives leads as a single name and not as a list, unlike open and wall. The mask's
      // first name is compared, and an empty mask has to give null.
      const auto leads = SideNames(row.leads);
      if (leads.empty()) {
        EXPECT_TRUE(j.at("leads").is_null());
      } else {
        EXPECT_EQ(j.at("leads"), leads.front());
      }
    }
  }
  // The glyphs are the text map's: a hall's 12 prints a corner, the
  // dungeon's a door; the entrance of a hall prints nothing.
  EXPECT_EQ(tables["dungeon"]["codes"][12]["glyph"], "\u2025");
  EXPECT_EQ(tables["hall"]["codes"][12]["glyph"], "\u300D");
  EXPECT_TRUE(tables["hall"]["codes"][34]["glyph"].is_null());
  EXPECT_TRUE(tables["dungeon"]["codes"][26]["glyph"].is_null());
}

// A JSON field as the CSV writes it: a list as its words separated by
// spaces, null as nothing, true and false as yes and no.
std::string CsvText(const nlohmann::json& value) {
  if (value.is_null()) return "";
  if (value.is_boolean()) return value.get<bool>() ? "yes" : "no";
  if (value.is_number()) return value.dump();
  if (!value.is_array()) return value.get<std::string>();
  std::string text;
  for (const nlohmann::json& word : value) {
    if (!text.empty()) text += ' ';
    text += word.get<std::string>();
  }
  return text;
}

// The CSV holds the same rows: fields with commas are quoted whole. It opens
// with a UTF-8 byte-order mark, which spreadsheets need to read the glyphs
// as UTF-8, and has no other.
TEST(FloorgenCodes, CsvHasOneRowPerCodeWithTheJsonsFields) {
  const ChildResult run = Floorgen({"codes", "--format", "csv"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string bom = "\xEF\xBB\xBF";
  ASSERT_EQ(run.out.substr(0, bom.size()), bom);
  const std::string csv = run.out.substr(bom.size());
  EXPECT_EQ(csv.find(bom), std::string::npos);
  const nlohmann::json tables = nlohmann::json::parse(Floorgen({"codes", "--format", "json"}).out);
  // A small CSV reader: fields gathers the current record, quoted tells whether the position lies
  // inside quotes, and records takes each finished record.
  std::vector<std::vector<std::string>> records;
  // Starts with one empty field because a record has one field more than it has commas.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < csv.size(); ++i) {
    const char ch = csv[i];
    if (quoted) {
      // Inside quotes a doubled quote stands for one quote character, and the extra step over the
      // second keeps it from closing the field. This has to be tested before the single quote.
      // Commas and line ends in here are plain content.
      if (ch == '"' && i + 1 < csv.size() && csv[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (ch == '"') {
        quoted = false;
      } else {
        fields.back() += ch;
      }
    } else if (ch == '"') {
      quoted = true;
    } else if (ch == ',') {
      // A comma outside quotes opens the next field, so two in a row leave an empty one between
      // them.
      fields.emplace_back();
    } else if (ch == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') {
      // Only CR and LF together end a record. One of them alone falls through to the field's text
      // and shows up as a difference below.
      records.push_back(fields);
      fields.assign(1, "");
      ++i;
    } else {
      fields.back() += ch;
    }
  }
  // After the last line end, fields has been reset to one empty field. Anything else means that
  // text followed it.
  EXPECT_EQ(fields, std::vector<std::string>(1)) << "the last record ends with CR LF";
  const std::vector<std::string> header = records[0];
  EXPECT_EQ(header, (std::vector<std::string>{"table", "code", "name", "glyph", "words", "where", "plugins", "walkable",
                                              "open", "wall", "leads"}));
  // Every field of the JSON has its column, and the rows come in the JSON's order.
  std::vector<std::pair<std::string, const nlohmann::json*>> rows;
  for (const std::string key : {"dungeon", "hall"}) {
    for (const nlohmann::json& row : tables.at(key).at("codes")) {
      // The pointers lead into tables, which is const and outlives rows, so they stay valid.
      rows.emplace_back(key, &row);
      for (const auto& [field, value] : row.items()) {
        // This finds fields without a column. The reverse, a column without a field, makes at()
        // throw in the last loop, so together they hold the two sets of names equal.
        EXPECT_NE(std::find(header.begin(), header.end(), field), header.end()) << "no column " << field;
      }
    }
  }
  // The one extra record is the header, which is why record i belongs to rows[i - 1] below.
  ASSERT_EQ(records.size(), rows.size() + 1);
  for (std::size_t i = 1; i < records.size(); ++i) {
    const auto& record = records[i];
    const auto& [key, json] = rows[i - 1];
    SCOPED_TRACE(key + " " + json->at("code").dump());
    ASSERT_EQ(record.size(), header.size());
    EXPECT_EQ(record[0], key);
    // Starts at 1 because the table column has no field in the JSON; it was compared with the key
    // just before.
    for (std::size_t column = 1; column < header.size(); ++column) {
      EXPECT_EQ(record[column], CsvText(json->at(header[column]))) << header[column];
    }
  }
}

// The guide's tables are the command's: a change of the table shows in the
// guide only through scripts/update-guide-codes.sh.
TEST(FloorgenCodes, GuideTablesAreTheCommandsMarkdown) {
  const ChildResult run = Floorgen({"codes", "--format", "md"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Floorgen({"codes"}).out, run.out) << "Markdown is the default";
  const std::string guide = testing::ReadFileBytes(VARNAK_GUIDE);
  const std::string end = "<!-- end of tile codes -->\n";
  // Cuts out one table with both of its marker lines. A missing marker gives a text in brackets
  // instead, which shows in the failure message.
  const auto block = [&end](const std::string& text, const std::string& name) {
    const std::size_t from = text.find("<!-- tile codes: " + name + " -->\n");
    if (from == std::string::npos) return std::string("(no table " + name + ")");
    // The end marker is the same for all tables, so the search starts at this table's own
    // beginning. From the start of the text it could find the end of an earlier table.
    const std::size_t to = text.find(end, from);
    return to == std::string::npos ? std::string("(no end of table " + name + ")")
                                   : text.substr(from, to + end.size() - from);
  };
  const nlohmann::json json = nlohmann::json::parse(Floorgen({"codes", "--format", "json"}).out);
  for (const std::string name : {"dungeon", "hall"}) {
    const std::string table = block(run.out, name);
    // If a table were missing on both sides, the two replacement texts would be equal and this
    // would pass. The search for each code's row below then fails.
    EXPECT_EQ(block(guide, name), table) << "run scripts/update-guide-codes.sh";
    // Each named code of the JSON has its row in the guide, walkable as there.
    const std::string guideTable = block(guide, name);
    for (const nlohmann::json& row : json.at(name).at("codes")) {
      if (row.at("name").is_null()) continue;
      // The start of a row up to its name, such as "| 12 | `name` |". Number and name together
      // keep the search from stopping at another row that only mentions the number.
      const std::string start = "| " + std::to_string(row.at("code").get<int>()) + " | `" +
                                row.at("name").get<std::string>() + "` |";
      const std::size_t at = guideTable.find(start);
      ASSERT_NE(at, std::string::npos) << start;
      const std::string line = guideTable.substr(at, guideTable.find('\n', at) - at);
      // The bars on both sides make this a whole cell, so a "yes" or "no" within a description
      // does not count.
      const std::string walk = row.at("walkable").get<bool>() ? " | yes | " : " | no | ";
      EXPECT_NE(line.find(walk), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace varnak
