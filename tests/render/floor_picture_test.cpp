/*
 * Checks floor pictures from the table of tile looks up to the file that the render command
 * writes. Most tests take one path: a FloorKind makes finished floors from seeds, these go into a
 * FloorPicture, LayOut gives its measures, and the drawn image is compared with that layout. PNG
 * output is decoded and read at the cell centres, while SVG output is checked as XML text. The
 * tests of the cli namespace start from a RenderRequest instead, and also cover the seeds, labels
 * and shell command shown in the picture.
 */
#include "render/floor_picture.h"

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "cli/render_command.h"
#include "png_pixels.h"
#include "render/cairo_canvas.h"
#include "render/tile_palette.h"
#include "test_support.h"
#include "tools/floor_kinds.h"
#include "xml_check.h"

namespace varnak::render {
namespace {

using testing::CentreColours;
using testing::DecodePng;
using testing::Pixels;

// Finds a kind by its command-line name and returns a reference into the FloorKinds table. An
// unknown name throws, which fails the test that asked for it.
const cli::FloorKind& Kind(std::string_view name) {
  for (const cli::FloorKind& kind : cli::FloorKinds()) {
    if (kind.name == name) return kind;
  }
  throw std::runtime_error("no kind " + std::string(name));
}

// Both ends are included, so Range(3, 5) gives 3, 4, 5; the result is empty when from is above to.
std::vector<std::int32_t> Range(std::int32_t from, std::int32_t to) {
  std::vector<std::int32_t> codes;
  for (std::int32_t code = from; code <= to; ++code) codes.push_back(code);
  return codes;
}

// The code lists here are written out by hand, apart from the look tables, so a look that is
// removed from a table is noticed. Looks for further codes are allowed.
TEST(TilePalette, EveryCodeOfAFinishedFloorHasOneLookWithWords) {
  std::vector<std::int32_t> dungeon = {0};
  for (auto part : {Range(3, 29), Range(40, 51)}) dungeon.insert(dungeon.end(), part.begin(), part.end());
  std::vector<std::int32_t> hall = {0};
  for (auto part : {Range(3, 11), Range(16, 29), Range(31, 34)}) hall.insert(hall.end(), part.begin(), part.end());
  for (const auto& [table, codes] : {std::pair{TileTable::kDungeon, dungeon}, std::pair{TileTable::kHall, hall}}) {
    std::set<std::int32_t> seen;
    // The insertion reports false for a code that is already in the set, which is how a second
    // look for one code is found.
    for (const TileLook& look : Looks(table)) {
      EXPECT_TRUE(seen.insert(look.code).second) << "code " << look.code << " twice";
      EXPECT_FALSE(look.words.empty()) << look.code;
      EXPECT_FALSE(look.name.empty()) << look.code;
    }
    for (std::int32_t code : codes) EXPECT_TRUE(FindLook(table, code).has_value()) << "no look for " << code;
  }
  // The two tables are separate: 12 has a look only in the dungeon table and 34 only in the hall
  // table.
  EXPECT_FALSE(FindLook(TileTable::kHall, 12).has_value());
  EXPECT_FALSE(FindLook(TileTable::kDungeon, 34).has_value());
}

// One sheet to draw. The floor type matters only to kinds that take one; cell is the side of a
// cell in pixels.
struct SheetCase {
  std::string_view kind;
  std::int32_t floorType;
  int cell;
  int floors;
};

// GoogleTest finds this function by argument-dependent lookup and uses it to print the parameter,
// so it must stay in the namespace of SheetCase.
void PrintTo(const SheetCase& c, std::ostream* os) {
  *os << c.kind << " floor type " << c.floorType << ", " << c.cell << " px, " << c.floors << " floors";
}

class CentreColourTest : public ::testing::TestWithParam<SheetCase> {};

// The colour at every cell's centre follows the cell's code: one colour per
// code, and the classes a reader must tell apart differ.
TEST_P(CentreColourTest, FollowsTheCode) {
  const SheetCase param = GetParam();
  const cli::FloorKind& kind = Kind(param.kind);
  std::vector<cli::FinishedFloor> floors;
  FloorPicture picture;
  // The same code can mean different things in the two tables, so the table must match the kind
  // that made the cells.
  picture.table = kind.takesFloorType ? TileTable::kHall : TileTable::kDungeon;
  picture.cell = param.cell;
  picture.title = "test";
  // Each floor of the sheet gets its own seed from the base 2024 and its index, so the floors are
  // the same in every run.
  for (int i = 0; i < param.floors; ++i) floors.push_back(kind.make(cli::SheetSeed(2024, i), param.floorType));
  for (const auto& floor : floors) picture.floors.push_back({floor.cells, floor.side, "a floor"});

  // The layout is computed apart from the drawing; the size checks below make sure that both agree
  // before pixels are looked up by layout positions.
  const PictureLayout layout = LayOut(picture);
  const Image image = DrawFloorPicture(picture, ImageFormat::kPng);
  ASSERT_EQ(image.error, "");
  const Pixels pixels = DecodePng(image.bytes);
  ASSERT_EQ(pixels.width, layout.width);
  ASSERT_EQ(pixels.height, layout.height);

  // The map goes from a cell's code to the colour at its centre and holds only codes that occur on
  // the drawn floors.
  const auto colours = CentreColours(pixels, picture, layout);
  ASSERT_TRUE(colours.count(0) && colours.count(3) && colours.count(4));
  EXPECT_EQ(colours.at(0), kGroundColour);
  EXPECT_EQ(colours.at(3), kFloorColour);
  // Codes 4 to 11 are all walls and share one colour. at() throws for an absent code, so every one
  // of the eight must occur on the sheet, even when it has a single floor.
  for (std::int32_t wall = 4; wall <= 11; ++wall) EXPECT_EQ(colours.at(wall), kWallColour) << wall;
  // The order gives the indices that a failure prints: 0 ground, 1 floor, 2 wall and, for
  // dungeons, 3 corridor.
  std::vector<Rgb> classes = {colours.at(0), colours.at(3), colours.at(4)};
  if (picture.table == TileTable::kDungeon) {
    // Only the dungeon table is checked for corridors, so a hall compares three classes and a
    // dungeon four.
    for (std::int32_t corridor : {16, 17}) {
      ASSERT_TRUE(colours.count(corridor));
      EXPECT_EQ(colours.at(corridor), kCorridorColour);
    }
    classes.push_back(colours.at(16));
  }
  for (std::size_t a = 0; a < classes.size(); ++a) {
    for (std::size_t b = a + 1; b < classes.size(); ++b) EXPECT_FALSE(classes[a] == classes[b]) << a << " " << b;
  }

  // Stairs and entrance stand out from every class and from each other;
  // every piece on the floor differs from bare floor.
  const std::int32_t stairs = picture.table == TileTable::kHall ? 33 : 50;
  // The entrance code follows the stairs code in both tables: 33 and 34 in a hall, 50 and 51 in a
  // dungeon.
  const std::int32_t entrance = stairs + 1;
  ASSERT_TRUE(colours.count(stairs) && colours.count(entrance));
  EXPECT_FALSE(colours.at(stairs) == colours.at(entrance));
  for (const Rgb& colour : classes) {
    EXPECT_FALSE(colour == colours.at(stairs));
    EXPECT_FALSE(colour == colours.at(entrance));
  }
  // Every code that was drawn needs a look and a legend entry. Marks and stations are also held to
  // a centre colour other than bare floor, as they would be invisible there otherwise.
  for (const auto& [code, colour] : colours) {
    const auto look = FindLook(picture.table, code);
    ASSERT_TRUE(look.has_value()) << code;
    if (look->shape == Shape::kMark || look->shape == Shape::kStation) {
      EXPECT_FALSE(colour == kFloorColour) << code;
    }
    EXPECT_NE(std::find(layout.legendCodes.begin(), layout.legendCodes.end(), code), layout.legendCodes.end())
        << "code " << code << " missing from the legend";
  }
}

INSTANTIATE_TEST_SUITE_P(Floors, CentreColourTest,
                         // Sheets of nine at the usual sizes; one floor at a large size, where a
                         // sheet would only repeat the same checks on many more pixels.
                         ::testing::Values(SheetCase{"area", 0, 24, 9}, SheetCase{"area", 0, 4, 9},
                                           SheetCase{"sector", 0, 24, 9}, SheetCase{"sector", 0, 7, 9},
                                           SheetCase{"hall", 0, 24, 9}, SheetCase{"hall", 1, 13, 9},
                                           SheetCase{"hall", 2, 24, 9}, SheetCase{"hall", 2, 5, 9},
                                           SheetCase{"hall", -7, 128, 1}),
                         [](const ::testing::TestParamInfo<SheetCase>& param_info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so a minus sign is spelled out: floor type -7 at 128 pixels
                           // becomes hall_type_minus7_cell128_floors1. The names must also be
                           // unique, which is why cell size and floor count are part of them.
                           const std::int32_t type = param_info.param.floorType;
                           return std::string(param_info.param.kind) + "_type" + (type < 0 ? "_minus" : "") +
                                  std::to_string(type < 0 ? -type : type) + "_cell" +
                                  std::to_string(param_info.param.cell) + "_floors" +
                                  std::to_string(param_info.param.floors);
                         });

// Code 99 has no look in the dungeon table. It must still be drawn visibly, but the legend leaves
// it out because there are no words for it.
TEST(FloorPicture, ACodeWithoutALookIsNeitherGroundNorFloor) {
  const std::vector<std::int32_t> cells = {0, 3, 99, 3};
  FloorPicture picture{TileTable::kDungeon, {{cells, 2, ""}}, "odd code", "", 24};
  const PictureLayout layout = LayOut(picture);
  const auto colours = CentreColours(DecodePng(DrawFloorPicture(picture, ImageFormat::kPng).bytes), picture, layout);
  ASSERT_EQ(colours.size(), 3u);
  EXPECT_FALSE(colours.at(99) == kGroundColour);
  EXPECT_FALSE(colours.at(99) == kFloorColour);
  EXPECT_EQ(layout.legendCodes, (std::vector<std::int32_t>{0, 3}));
}

// Label, title and command carry angle brackets, ampersands and quotes, so any text written
// without escaping breaks the XML. The size is compared in points, the unit of the SVG's width and
// height.
TEST(FloorPicture, SvgIsWellFormedXmlOfTheLaidOutSize) {
  for (std::string_view name : {"area", "sector", "hall"}) {
    const cli::FinishedFloor floor = Kind(name).make(99, 2);
    FloorPicture picture{name == "hall" ? TileTable::kHall : TileTable::kDungeon,
                         {{floor.cells, floor.side, "seed <99> & \"more\""}, {floor.cells, floor.side, "again"}},
                         "title with <angle> & ampersand",
                         "floorgen render x --out 'a b.svg'",
                         11};
    const Image image = DrawFloorPicture(picture, ImageFormat::kSvg);
    ASSERT_EQ(image.error, "");
    EXPECT_EQ(testing::XmlProblem(image.bytes), "") << name;
    const PictureLayout layout = LayOut(picture);
    EXPECT_NE(image.bytes.find("width=\"" + std::to_string(layout.width) + "pt\""), std::string::npos) << name;
    EXPECT_NE(image.bytes.find("height=\"" + std::to_string(layout.height) + "pt\""), std::string::npos) << name;
  }
}

// The SVG tests rely on XmlProblem, so it is tested in both directions: an empty answer for a
// sound document with references and CDATA, and a message for each broken one.
TEST(XmlCheck, FindsTheFaultsItIsFor) {
  EXPECT_EQ(testing::XmlProblem(
                "<?xml version=\"1.0\"?>\n<!-- c --><a x='1' y=\"&amp;&#38;&#x26;\"><b/>t<![CDATA[<]]></a>\n"),
            "");
  for (std::string_view bad :
       {"", "<a>", "<a></b>", "<a/><b/>", "<a><b></a></b>", "<a x=1/>", "<a x='1' x='2'/>", "<a>&nope;</a>",
        "<a>& </a>", "text<a/>", "<a x='<'/>", "<a><!-- open </a>", "<a x='1'y='2'/>", "<1a/>"}) {
    EXPECT_NE(testing::XmlProblem(bad), "") << bad;
  }
}

}  // namespace
}  // namespace varnak::render

namespace varnak::cli {
namespace {

// What `floorgen render` writes, read back from the file: the size of its
// layout, and the centre colours following the codes.
TEST(RenderFloors, WritesAPngWhoseCellCentresFollowTheCodes) {
  const testing::ScopedWorkingFolder folder;
  for (const FloorKind& kind : FloorKinds()) {
    for (int sheet : {1, 4}) {
      // The floor type is set only for kinds that take one and is left empty for the others.
      const RenderRequest request{&kind,       4242, kind.takesFloorType ? std::optional(0) : std::nullopt,
                                  "floor.png", 10,   sheet};
      // An empty optional means success. This must hold before the file is read, because every
      // round writes the same name and an older picture could be loaded instead.
      ASSERT_EQ(RenderFloors(request), std::nullopt);
      // The floors are made again from the same request, so the comparison relies on a seed giving
      // the same floor each time.
      const auto floors = MakeFloors(request);
      const render::FloorPicture picture = PictureOf(request, floors);
      const render::PictureLayout layout = render::LayOut(picture);
      const testing::Pixels pixels = testing::LoadPng("floor.png");
      ASSERT_EQ(pixels.width, layout.width) << kind.name;
      ASSERT_EQ(pixels.height, layout.height) << kind.name;
      const auto colours = testing::CentreColours(pixels, picture, layout);
      EXPECT_EQ(colours.at(3), render::kFloorColour) << kind.name;
      EXPECT_EQ(colours.at(4), render::kWallColour) << kind.name;
      EXPECT_EQ(colours.at(0), render::kGroundColour) << kind.name;
    }
  }
}

// The base is the largest 32-bit seed, so the very first step already wraps around.
TEST(RenderFloors, SheetSeedsAreSpreadAndLabelled) {
  const RenderRequest request{&FloorKinds()[0], 4294967295u, std::nullopt, "x.svg", 24, 3};
  const auto floors = MakeFloors(request);
  const render::FloorPicture picture = PictureOf(request, floors);
  ASSERT_EQ(picture.floors.size(), 3u);
  // 4294967295 + 2654435761 wraps to 2654435760; + 2 x 2654435761 to 1013904225.
  EXPECT_EQ(picture.floors[0].label, "seed 4294967295");
  EXPECT_EQ(picture.floors[1].label, "seed 2654435760");
  EXPECT_EQ(picture.floors[2].label, "seed 1013904225");
  // The label must name the seed that was really used: a floor made directly from the second
  // label's seed has the same cells.
  EXPECT_EQ(floors[1].cells, FloorKinds()[0].make(2654435760u, 0).cells);
  EXPECT_NE(picture.command.find("--seed 4294967295 --sheet 3 --out x.svg"), std::string::npos) << picture.command;
}

}  // namespace
}  // namespace varnak::cli

namespace varnak::cli {
namespace {

// A sheet's labels never run into each other: at every cell size each label
// ends, with room to spare, before the next one on its row begins.
TEST(RenderFloors, SheetLabelsNeverRunTogether) {
  // Labels are read from the described scene rather than from pixels, so their exact positions and
  // texts are known.
  for (const FloorKind& kind : FloorKinds()) {
    for (int cell : {kMinCell, 5, 6, 8, 12, kDefaultCell}) {
      // A base seed of ten digits gives the widest label a 32-bit seed can have.
      const RenderRequest request{&kind, 4294967295u, std::nullopt, "x.svg", cell, 9};
      const auto floors = MakeFloors(request);
      const render::FloorPicture picture = PictureOf(request, floors);
      std::vector<render::Text> labels;
      for (const render::SceneItem& item : render::DescribePicture(picture).items) {
        const auto* text = std::get_if<render::Text>(&item);
        // Titles, legend and command are also text items; the labels are those that begin with
        // "seed ".
        if (text != nullptr && text->text.rfind("seed ", 0) == 0) labels.push_back(*text);
      }
      for (std::size_t i = 0; i < labels.size(); ++i) {
        for (std::size_t j = 0; j < labels.size(); ++j) {
          // Leaves pairs of different labels on one row where j lies to the right of i. Each label
          // is compared with all those to its right, not just its neighbour.
          if (i == j || labels[i].at.y != labels[j].at.y || labels[j].at.x <= labels[i].at.x) continue;
          // The end is the label's left edge plus its measured width; 4 units must stay free after
          // it.
          const double end = labels[i].at.x + render::MeasureText(labels[i].font, labels[i].size, labels[i].text);
          EXPECT_LE(end + 4, labels[j].at.x) << kind.name << " at --cell " << cell << ": '" << labels[i].text
                                             << "' runs into '" << labels[j].text << "'";
        }
      }
      // With no labels the loops above pass without checking anything, so at the default size all
      // nine are required.
      if (cell == kDefaultCell) {
        EXPECT_EQ(labels.size(), 9u) << kind.name << ": labels shown where they fit";
      }
    }
  }
}

// The picture's command is one a POSIX shell reads back as it was written.
TEST(RenderFloors, CommandQuotesThePathForAShell) {
  // A plain name stays bare and others go into single quotes, where a shell expands nothing. A
  // single quote cannot stand inside them, so it closes the quotes, follows escaped by a
  // backslash, and opens them again.
  const struct {
    const char* out;
    const char* shown;
  } cases[] = {
      {"plain-name_1.png", "plain-name_1.png"},
      {"a b.png", "'a b.png'"},
      {"$HOME.png", "'$HOME.png'"},
      {"it's a $HOME.png", "'it'\\''s a $HOME.png'"},
      {"back`tick`.png", "'back`tick`.png'"},
      {"star*.png", "'star*.png'"},
      {"x\"y.png", "'x\"y.png'"},
  };
  for (const auto& c : cases) {
    // The second entry of FloorKinds must be the sector kind, as the expected command names it.
    // The default cell size and a sheet of one add no options to that command.
    const RenderRequest request{&FloorKinds()[1], 1, std::nullopt, c.out, kDefaultCell, 1};
    const auto floors = MakeFloors(request);
    EXPECT_EQ(PictureOf(request, floors).command, std::string("floorgen render sector --seed 1 --out ") + c.shown)
        << c.out;
  }
}

}  // namespace
}  // namespace varnak::cli
