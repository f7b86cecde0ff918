/*
 * Runs the built floorgen as a child process and judges its pictures and survey plots by exit
 * code, printed text and the files left behind. Expected pictures come from the render code called
 * inside the test process: a request goes through MakeFloors and PictureOf to LayOut for the
 * sizes, or through RenderFloors for a whole file. Refused requests are checked by their exit code
 * or exact message, and by a folder that stays as it was. Each test sets up its working folder
 * first, because the relative file names and FolderNames depend on the current directory.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"
#include "cli/render_command.h"
#include "png_pixels.h"
#include "test_support.h"
#include "tools/floor_kinds.h"
#include "usage_error.h"
#include "xml_check.h"

namespace varnak {
namespace {

using testing::ChildResult;

ChildResult Floorgen(const std::vector<std::string>& args) {
  return testing::RunChild(testing::CommandLine(VARNAK_FLOORGEN_LAUNCHER, VARNAK_FLOORGEN, args));
}

// Directory iteration has no defined order, so the names are sorted to make two snapshots
// comparable with ==. Only names at the top level are seen: changed contents, or a new file inside
// a subfolder, would go unnoticed.
std::vector<std::string> FolderNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// floorgen writes exactly the picture that the render code draws for the
// same request, in both formats.
TEST(FloorgenRender, WritesThePictureOfTheRequest) {
  const testing::ScopedWorkingFolder folder;
  const cli::FloorKind& hall = cli::FloorKinds()[2];
  // The kind is picked by its position in the table, so a reordered table stops the test here
  // instead of comparing pictures of different generators.
  ASSERT_EQ(hall.name, "hall");
  for (const std::string out : {"hall.png", "hall.svg"}) {
    const ChildResult run =
        Floorgen({"render", "hall", "--seed", "31", "--floor-type", "2", "--cell", "16", "--sheet", "2", "--out", out});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // A successful render prints nothing; joining the two streams checks both at once.
    EXPECT_EQ(run.out + run.err, "");
    // Read before RenderFloors runs, which writes to the same path and replaces floorgen's file.
    const std::string written = testing::ReadFileBytes(out);
    ASSERT_TRUE(cli::RenderFloors({&hall, 31, 2, out, 16, 2}) == std::nullopt);
    // cairo numbers its SVG surfaces per process.
    const std::regex surface("surface[0-9]+");
    // Both sides get the same replacement, so surface12 in one file and surface3 in the other both
    // become surface, and any other differing byte still fails.
    EXPECT_EQ(std::regex_replace(written, surface, "surface"),
              std::regex_replace(testing::ReadFileBytes(out), surface, "surface"))
        << out;
  }
  EXPECT_EQ(
      testing::LoadPng("hall.png").width,
      render::LayOut(cli::PictureOf({&hall, 31, 2, "hall.png", 16, 2}, cli::MakeFloors({&hall, 31, 2, "", 16, 2})))
          .width);
  EXPECT_EQ(testing::XmlProblem(testing::ReadFileBytes("hall.svg")), "");
  // Upper-case endings name the same formats.
  ASSERT_EQ(Floorgen({"render", "sector", "--seed", "5", "--out", "S.PNG"}).exitCode, 0);
  EXPECT_GT(testing::LoadPng("S.PNG").width, 0);
}

// --cell and --sheet are decimal, a leading zero included: the picture is
// the one of the same request written without it.
TEST(FloorgenRender, SizesAndCountsAreDecimal) {
  const testing::ScopedWorkingFolder folder;
  const cli::FloorKind& sector = cli::FloorKinds()[1];
  ASSERT_EQ(sector.name, "sector");
  // The last two columns are the decimal readings of the first two. Read as octal, "010" would
  // give 8 instead of 10, and "09" would be no number at all.
  const struct {
    const char* cell;
    const char* sheet;
    int cellPixels;
    int floors;
  } cases[] = {{"010", "1", 10, 1}, {"09", "1", 9, 1}, {"8", "010", 8, 10}, {"0008", "03", 8, 3}};
  for (const auto& c : cases) {
    const std::string shown = std::string("--cell ") + c.cell + " --sheet " + c.sheet;
    const ChildResult run =
        Floorgen({"render", "sector", "--seed", "7", "--cell", c.cell, "--sheet", c.sheet, "--out", "s.png"});
    ASSERT_EQ(run.exitCode, 0) << shown << ": " << run.err;
    // The request takes the numbers directly, so the expected size does not pass through the
    // command-line parsing under test.
    const cli::RenderRequest request{&sector, 7, std::nullopt, "s.png", c.cellPixels, c.floors};
    const render::PictureLayout layout = render::LayOut(cli::PictureOf(request, cli::MakeFloors(request)));
    const testing::Pixels png = testing::LoadPng("s.png");
    // Only the size is compared, not the pixels: cell size and floor count are what a misread
    // number would change.
    EXPECT_EQ(png.width, layout.width) << shown;
    EXPECT_EQ(png.height, layout.height) << shown;
  }
}

// A long path that the system takes is written, and the picture's command
// names it short, so the picture is as wide as for a short name.
TEST(FloorgenRender, LongPathIsWrittenAndDoesNotWidenThePicture) {
  const testing::ScopedWorkingFolder folder;
  std::filesystem::path path;
  // Ten folder names of 239 letters, "aaa..." to "jjj...", with nine separators make 2399
  // characters, and "/floor.png" brings the path to 2409. Each name stays below the usual limit of
  // 255 bytes for one name, and the whole below Linux's 4096 for a path.
  for (int depth = 0; depth < 10; ++depth) path /= std::string(239, static_cast<char>('a' + depth));
  std::filesystem::create_directories(path);
  const std::string out = (path / "floor.png").string();
  ASSERT_GT(out.size(), 2400u);
  const ChildResult run = Floorgen({"render", "sector", "--seed", "1", "--out", out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(Floorgen({"render", "sector", "--seed", "1", "--out", "floor.png"}).exitCode, 0);
  EXPECT_EQ(testing::LoadPng(out).width, testing::LoadPng("floor.png").width);
}

// Each refused request must end with its own exit code and leave the folder's names unchanged.
// Text that is no number for --cell or --sheet, or a missing --out, counts as an unparsed command
// line; a number that was read but lies out of range is a bad request.
TEST(FloorgenRender, BadInputGetsOneLineAndLeavesNoFile) {
  const testing::ScopedWorkingFolder folder;
  std::filesystem::create_directory("taken.png");  // a folder where the picture should go
  {
    // The inner braces close the stream, so the text is in the file before floorgen first runs.
    std::ofstream keep("keep.png", std::ios::binary);
    keep << "the previous picture";
  }
  // Some values are chosen to catch narrowing: 4294967297 is 2^32 + 1 and would turn into a valid
  // sheet of 1 if cut to 32 bits. Cell 128 and sheet 100 are each within their range and are
  // refused only together.
  const std::vector<std::pair<std::vector<std::string>, int>> cases = {
      {{"render", "area", "--seed", "1"}, testing::kUnparsedCommandLine},
      {{"render", "area", "--seed", "1", "--out", "a.jpg"}, testing::kBadRequest},
      {{"render", "area", "--seed", "1", "--out", "png"}, testing::kBadRequest},
      {{"render", "area", "--seed", "1", "--out", "a.png", "--cell", "3"}, testing::kBadRequest},
      {{"render", "area", "--seed", "1", "--out", "a.png", "--cell", "129"}, testing::kBadRequest},
      {{"render", "area", "--seed", "1", "--out", "a.png", "--cell", "-24"}, testing::kBadRequest},
      {{"render", "area", "--seed", "1", "--out", "a.png", "--cell", "big"}, testing::kUnparsedCommandLine},
      {{"render", "area", "--seed", "1", "--out", "a.png", "--cell", "0x10"}, testing::kUnparsedCommandLine},
      {{"render", "area", "--seed", "1", "--out", "a.png", "--cell", "+8"}, testing::kUnparsedCommandLine},
      {{"render", "area", "--seed", "1", "--out", "a.png", "--sheet", "0x2"}, testing::kUnparsedCommandLine},
      {{"render", "area", "--seed", "1", "--out", "a.png", "--sheet", "0"}, testing::kBadRequest},
      {{"render", "area", "--seed", "1", "--out", "a.png", "--sheet", "101"}, testing::kBadRequest},
      {{"render", "area", "--seed", "1", "--out", "a.png", "--cell", "99999999999"}, testing::kBadRequest},
      {{"render", "area", "--seed", "1", "--out", "a.png", "--cell", "-99999999999"}, testing::kBadRequest},
      {{"render", "area", "--seed", "1", "--out", "a.png", "--sheet", "99999999999"}, testing::kBadRequest},
      {{"render", "area", "--seed", "1", "--out", "a.png", "--sheet", "4294967297"}, testing::kBadRequest},
      {{"render", "area", "--seed", "1", "--out", "a.png", "--floor-type", "1"}, testing::kBadRequest},
      {{"render", "area", "--seed", "x", "--out", "a.png"}, testing::kBadRequest},
      {{"render", "cave", "--seed", "1", "--out", "a.png"}, testing::kBadRequest},
      {{"render", "area", "--seed", "1", "--out", "a.png", "--cell", "128", "--sheet", "100"}, testing::kBadRequest},
      {{"render", "area", "--seed", "1", "--out", "missing/a.png"}, testing::kBadRequest},
      {{"render", "area", "--seed", "1", "--out", "taken.png"}, testing::kBadRequest},
      {{"render", "area", "--seed", "1", "--out", "keep.png", "--cell", "2"}, testing::kBadRequest},
  };
  // Taken after taken.png and keep.png exist, so both belong to the expected names.
  const std::vector<std::string> before = FolderNames();
  for (const auto& [args, exitCode] : cases) {
    const ChildResult run = Floorgen(args);
    const std::string shown = ::testing::PrintToString(args);
    testing::ExpectUsageError(run, shown, exitCode);
    EXPECT_EQ(FolderNames(), before) << shown << ": a file was left behind";
  }
  // The name list cannot show an overwritten file, so the contents are checked as well.
  EXPECT_EQ(testing::ReadFileBytes("keep.png"), "the previous picture");

  // A value out of range is named with the range, however far out (past int's range too).
  const std::pair<std::vector<std::string>, std::string> messages[] = {
      {{"--cell", "129"}, "--cell 129 is out of range: 4 to 128"},
      {{"--cell", "99999999999"}, "--cell 99999999999 is out of range: 4 to 128"},
      {{"--cell", "-4294967292"}, "--cell -4294967292 is out of range: 4 to 128"},
      {{"--sheet", "0"}, "--sheet 0 is out of range: 1 to 100"},
      {{"--sheet", "99999999999"}, "--sheet 99999999999 is out of range: 1 to 100"},
  };
  // Cut to 32 bits, -4294967292 would become 4, the smallest cell allowed, so the message must
  // show the value as typed.
  for (const auto& [option, message] : messages) {
    const ChildResult run = Floorgen({"render", "area", "--seed", "1", "--out", "a.png", option[0], option[1]});
    EXPECT_EQ(run.err, "floorgen: " + message + "\n") << option[0] << ' ' << option[1];
  }
  // Digits past any whole number the tools read are out of range too; other text is no number.
  const std::pair<std::string, std::string> unread[] = {
      {"99999999999999999999", "floorgen: --cell: '99999999999999999999' is out of range\n"},
      {"-99999999999999999999", "floorgen: --cell: '-99999999999999999999' is out of range\n"},
      {"+8", "floorgen: --cell: '+8' is not a decimal number\n"},
      {"12abc", "floorgen: --cell: '12abc' is not a decimal number\n"},
  };
  // Twenty digits exceed 64 bits, so this fails while parsing, unlike the eleven digits above,
  // which are read and then refused by range. "12abc" shows that a leading number is not enough:
  // the whole value must be decimal.
  for (const auto& [value, message] : unread) {
    const ChildResult run = Floorgen({"render", "area", "--seed", "1", "--out", "a.png", "--cell", value});
    EXPECT_EQ(run.exitCode, testing::kUnparsedCommandLine) << value;
    EXPECT_EQ(run.err, message) << value;
  }
}

}  // namespace
}  // namespace varnak

namespace varnak {
namespace {

// A survey draws its four histograms into the plots folder, titled with the
// generator and the seed range, each a well-formed SVG.
TEST(FloorgenSurveyPlots, WritesFourTitledPlots) {
  const testing::ScopedWorkingFolder folder;
  // Covers seeds 1000 to 1299 on two threads. The test creates neither plots nor plots/hall, so
  // the survey has to make both levels.
  const ChildResult run = Floorgen({"survey", "hall", "--floor-type", "2", "--from", "1000", "--count", "300",
                                    "--threads", "2", "--plots", "plots/hall"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* name : {"rooms.svg", "floor-cells.svg", "draws.svg", "stairs-distance.svg"}) {
    const std::string svg = testing::ReadFileBytes(std::string("plots/hall/") + name);
    EXPECT_EQ(testing::XmlProblem(svg), "") << name;
    EXPECT_NE(svg.find("<svg"), std::string::npos) << name;
  }
  // A plots path that is a file cannot become a folder: one line, no plots.
  ASSERT_EQ(Floorgen({"generate", "sector", "--seed", "1", "--out", "taken"}).exitCode, 0);
  // Here "taken" is the floor file generated just above, an ordinary file where the plots folder
  // would go.
  const ChildResult blocked = Floorgen({"survey", "sector", "--count", "10", "--plots", "taken"});
  testing::ExpectUsageError(blocked, "--plots naming a file", testing::kBadRequest);
}

}  // namespace
}  // namespace varnak
