// What a reader of a floor picture relies on, checked on the picture as
// drawn: every code's cell looks unlike every other code's, each kind of tile
// shows a colour of its own, the legend draws every entry it lists, and the
// colours a reader is told of are the ones drawn.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "png_pixels.h"
#include "render/drawing.h"
#include "render/floor_picture.h"
#include "render/tile_palette.h"
#include "tools/floor_kinds.h"

namespace varnak::render {
namespace {

using testing::DecodePng;
using testing::Pixels;

std::string Shown(Rgb c) {
  std::ostringstream text;
  text << '(' << int{c.r} << ',' << int{c.g} << ',' << int{c.b} << ')';
  return text.str();
}

std::string Named(TileTable table, std::int32_t code) {
  const auto look = FindLook(table, code);
  std::ostringstream text;
  text << '\'' << (look ? look->words : "?") << "' (" << code << ')';
  return text.str();
}

// One floor drawn as floorgen render draws it, with its description.
struct DrawnFloor {
  std::vector<std::int32_t> cells;
  FloorPicture picture;
  PictureLayout layout;
  Scene scene;
  Pixels pixels;

  DrawnFloor(TileTable table, std::vector<std::int32_t> floorCells, int side, int cell) : cells(std::move(floorCells)) {
    picture = {table, {{cells, side, ""}}, "test", "", cell};
    layout = LayOut(picture);
    scene = DescribePicture(picture);
    const Image image = DrawSceneFile(scene, ImageFormat::kPng);
    EXPECT_EQ(image.error, "");
    pixels = DecodePng(image.bytes);
    EXPECT_EQ(pixels.width, layout.width);
    EXPECT_EQ(pixels.height, layout.height);
  }

  int Side() const { return picture.floors.front().side; }

  // The top-left corner of the first cell holding the code.
  std::pair<int, int> CellOf(std::int32_t code) const {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (cells[i] != code) continue;
      const int c = picture.cell, side = Side();
      return {layout.floorX[0] + static_cast<int>(i) % side * c, layout.floorY[0] + static_cast<int>(i) / side * c};
    }
    ADD_FAILURE() << "no cell holds " << code;
    return {0, 0};
  }
};

// A cell's pixels without its top row and left column, where the floor's
// grid lines and a swatch's frame may fall.
std::vector<Rgb> Inside(const Pixels& pixels, std::pair<int, int> corner, int c) {
  std::vector<Rgb> inside;
  for (int y = 1; y < c; ++y) {
    for (int x = 1; x < c; ++x) inside.push_back(pixels.At(corner.first + x, corner.second + y));
  }
  return inside;
}

// Every code of the table once, in the table's order, on a floor padded
// with ground.
DrawnFloor EveryCode(TileTable table, int cell) {
  std::vector<std::int32_t> cells;
  for (const TileLook& look : Looks(table)) cells.push_back(look.code);
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(cells.size()))));
  cells.resize(static_cast<std::size_t>(side * side), 0);
  return DrawnFloor(table, std::move(cells), side, cell);
}

// The pixel that shows the colour telling a code apart, in a cell of side c:
// the middle of a wall's bar, a door's leaf, a path; a piece's disc or a
// station's square above its letters; the stairs' or entrance's colour left
// of the steps or the arrow.
std::pair<int, int> FaceOf(Shape shape, int c) {
  switch (shape) {
    case Shape::kMark:
    case Shape::kStation: return {c / 2, c / 8};
    case Shape::kStairs:
    case Shape::kEntrance: return {c / 12, c / 2};
    default: return {c / 2, c / 2};
  }
}

constexpr int kCell = 24;

Rgb Face(const DrawnFloor& drawn, std::int32_t code) {
  const auto [x, y] = drawn.CellOf(code);
  const auto [dx, dy] = FaceOf(FindLook(drawn.picture.table, code)->shape, drawn.picture.cell);
  return drawn.pixels.At(x + dx, y + dy);
}

std::vector<std::int32_t> Range(std::int32_t from, std::int32_t to) {
  std::vector<std::int32_t> codes;
  for (std::int32_t code = from; code <= to; ++code) codes.push_back(code);
  return codes;
}

// The codes that share one colour and are told apart by their shape alone:
// walls and corners by where their bar stands, doors by the way they lead,
// paths by their open sides. Every other code is a kind of its own, with a
// colour no other code shows: ground, floor, each piece and station, the
// stairs and the entrance.
struct KindsCase {
  const char* name;
  TileTable table;
  std::vector<std::vector<std::int32_t>> sharing;
};

void PrintTo(const KindsCase& c, std::ostream* os) { *os << c.name; }

std::vector<KindsCase> KindsCases() {
  std::vector<std::int32_t> paths = Range(16, 29);
  for (std::int32_t code : Range(40, 44)) paths.push_back(code);
  return {{"dungeon", TileTable::kDungeon, {{1, 2}, Range(4, 11), Range(12, 15), paths}},
          {"hall", TileTable::kHall, {Range(4, 11)}}};
}

class LooksTest : public ::testing::TestWithParam<KindsCase> {};

TEST_P(LooksTest, EachKindShowsAColourNoOtherKindShows) {
  const KindsCase& param = GetParam();
  const DrawnFloor drawn = EveryCode(param.table, kCell);
  auto kindOf = [&](std::int32_t code) {
    for (std::size_t k = 0; k < param.sharing.size(); ++k) {
      for (std::int32_t member : param.sharing[k]) {
        if (member == code) return static_cast<int>(k);
      }
    }
    return -1 - code;  // a kind of its own
  };
  // One face per kind, from its first code; the others of the kind show it too.
  std::vector<std::int32_t> firsts;
  for (const TileLook& look : Looks(param.table)) {
    const auto first = std::find_if(firsts.begin(), firsts.end(),
                                    [&](std::int32_t code) { return kindOf(code) == kindOf(look.code); });
    if (first == firsts.end()) {
      firsts.push_back(look.code);
      continue;
    }
    const Rgb face = Face(drawn, look.code), kindFace = Face(drawn, *first);
    EXPECT_EQ(face, kindFace) << Named(param.table, look.code) << " shows " << Shown(face) << " but "
                              << Named(param.table, *first) << " of its kind shows " << Shown(kindFace);
  }
  for (const auto& kind : param.sharing) {
    for (std::int32_t code : kind) EXPECT_TRUE(FindLook(param.table, code).has_value()) << "no look for " << code;
  }
  for (std::size_t a = 0; a < firsts.size(); ++a) {
    for (std::size_t b = a + 1; b < firsts.size(); ++b) {
      const Rgb faceA = Face(drawn, firsts[a]), faceB = Face(drawn, firsts[b]);
      EXPECT_NE(faceA, faceB) << Named(param.table, firsts[a]) << " and " << Named(param.table, firsts[b])
                              << " both show " << Shown(faceA);
    }
  }
}

TEST_P(LooksTest, EveryCodesCellDiffersFromEveryOthers) {
  const KindsCase& param = GetParam();
  const DrawnFloor drawn = EveryCode(param.table, kCell);
  const auto looks = Looks(param.table);
  std::vector<std::vector<Rgb>> cells;
  for (const TileLook& look : looks) cells.push_back(Inside(drawn.pixels, drawn.CellOf(look.code), kCell));
  for (std::size_t a = 0; a < looks.size(); ++a) {
    for (std::size_t b = a + 1; b < looks.size(); ++b) {
      EXPECT_FALSE(cells[a] == cells[b]) << Named(param.table, looks[a].code) << " and "
                                         << Named(param.table, looks[b].code) << " are drawn alike";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, LooksTest, ::testing::ValuesIn(KindsCases()),
                         [](const ::testing::TestParamInfo<KindsCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

// The colours a reader is told of (walls black, doors with a brown leaf, tan
// corridors, yellow stairs, a green entrance, red monsters, gold treasure),
// as drawn. The page draws from the same palette, so these hold it too.
TEST(Looks, DrawnColoursAreTheWrittenOnes) {
  const struct {
    TileTable table;
    std::int32_t code;
    Rgb colour;
  } cases[] = {
      {TileTable::kDungeon, 0, {150, 146, 138}},  {TileTable::kDungeon, 3, {242, 232, 208}},
      {TileTable::kDungeon, 4, {28, 24, 22}},     {TileTable::kDungeon, 12, {150, 72, 24}},
      {TileTable::kDungeon, 16, {196, 160, 104}}, {TileTable::kDungeon, 45, {210, 30, 30}},
      {TileTable::kDungeon, 46, {225, 150, 0}},   {TileTable::kDungeon, 50, {255, 214, 10}},
      {TileTable::kDungeon, 51, {20, 200, 90}},   {TileTable::kHall, 3, {242, 232, 208}},
      {TileTable::kHall, 4, {28, 24, 22}},        {TileTable::kHall, 18, {210, 30, 30}},
      {TileTable::kHall, 21, {225, 150, 0}},      {TileTable::kHall, 33, {255, 214, 10}},
      {TileTable::kHall, 34, {20, 200, 90}},
  };
  const DrawnFloor dungeon = EveryCode(TileTable::kDungeon, kCell), hall = EveryCode(TileTable::kHall, kCell);
  for (const auto& c : cases) {
    const Rgb drawn = Face(c.table == TileTable::kHall ? hall : dungeon, c.code);
    EXPECT_EQ(drawn, c.colour) << Named(c.table, c.code) << " drawn in " << Shown(drawn) << ", not " << Shown(c.colour);
  }
}

// Every legend entry is drawn: its swatch, showing the very pixels of a cell
// of its code on the floor, and its words beside it.
struct LegendCase {
  const char* name;
  const char* kind;  // a generator, or empty for every code of the table
  std::int32_t floorType;
  TileTable table;
};

void PrintTo(const LegendCase& c, std::ostream* os) { *os << c.name; }

class LegendTest : public ::testing::TestWithParam<LegendCase> {};

TEST_P(LegendTest, EveryEntryIsDrawnAsItsSwatchAndWords) {
  const LegendCase& param = GetParam();
  const DrawnFloor drawn = [&] {
    if (std::string_view(param.kind).empty()) return EveryCode(param.table, kLegendCell);
    for (const cli::FloorKind& kind : cli::FloorKinds()) {
      if (kind.name != param.kind) continue;
      cli::FinishedFloor floor = kind.make(1765800000, param.floorType);
      return DrawnFloor(param.table, std::move(floor.cells), floor.side, kLegendCell);
    }
    throw std::runtime_error(std::string("no kind ") + param.kind);
  }();
  const PictureLayout& layout = drawn.layout;
  ASSERT_GT(layout.legendCodes.size(), 3u);
  ASSERT_EQ(layout.legendX.size(), layout.legendCodes.size());
  ASSERT_EQ(layout.legendY.size(), layout.legendCodes.size());
  for (std::size_t i = 0; i < layout.legendCodes.size(); ++i) {
    const std::int32_t code = layout.legendCodes[i];
    const std::string entry = "legend entry " + std::to_string(i + 1) + " of " +
                              std::to_string(layout.legendCodes.size()) + ", " + Named(param.table, code);
    const int x = layout.legendX[i], y = layout.legendY[i];
    EXPECT_TRUE(Inside(drawn.pixels, {x, y}, kLegendCell) == Inside(drawn.pixels, drawn.CellOf(code), kLegendCell))
        << entry << ": its swatch is not its cell";

    const std::string words = std::to_string(code) + "  " + std::string(FindLook(param.table, code)->words);
    int beside = 0;
    for (const SceneItem& item : drawn.scene.items) {
      const auto* text = std::get_if<Text>(&item);
      if (text == nullptr || text->text != words) continue;
      ++beside;
      EXPECT_GE(text->at.x, x + kLegendCell) << entry << ": words over the swatch";
      EXPECT_TRUE(text->at.y > y && text->at.y <= y + kLegendCell) << entry << ": words off the swatch's row";
    }
    EXPECT_EQ(beside, 1) << entry << ": '" << words << "' drawn " << beside << " times";
  }
}

INSTANTIATE_TEST_SUITE_P(Floors, LegendTest,
                         ::testing::Values(LegendCase{"every_dungeon_code", "", 0, TileTable::kDungeon},
                                           LegendCase{"every_hall_code", "", 0, TileTable::kHall},
                                           LegendCase{"area", "area", 0, TileTable::kDungeon},
                                           LegendCase{"sector", "sector", 0, TileTable::kDungeon},
                                           LegendCase{"hall_type0", "hall", 0, TileTable::kHall},
                                           LegendCase{"hall_type1", "hall", 1, TileTable::kHall},
                                           LegendCase{"hall_type2", "hall", 2, TileTable::kHall},
                                           LegendCase{"hall_type_minus7", "hall", -7, TileTable::kHall}),
                         [](const ::testing::TestParamInfo<LegendCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
}  // namespace varnak::render
