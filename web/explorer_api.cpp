// What the floor explorer page asks of the generators, bound for JavaScript:
// the same floors, floor-file text and hashes as floorgen, the seed rules of
// its command line, render's palette and sheet seeds, and the descriptions
// of floors and legend swatches that render draws, so that the page has no
// second copy of any of them.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include "floor/floor_file.h"
#include "floor/tile_table.h"
#include "gen_hall/hall_generation.h"
#include "render/floor_scene.h"
#include "render/fonts.h"
#include "render/scene_json.h"
#include "render/tile_palette.h"
#include "shell/floor_call.h"
#include "tools/arguments.h"
#include "tools/floor_hash.h"
#include "tools/floor_kinds.h"
#include "tools/sheet_seeds.h"

namespace varnak::web {
namespace {

using emscripten::val;

// Floor files are told apart by their side: only the hall is 15 cells wide.
bool IsHallSide(int side) { return side == HallGrid::kSide; }

std::string FileName(int side) {
  const std::string path = IsHallSide(side) ? kHallFloorPath : kDungeonFloorPath;
  return path.substr(path.find_last_of('/') + 1);
}

// XXH3-64 of the bytes, as the catalog writes it: 16 lower-case hex digits.
std::string HashHex(std::string_view bytes) {
  const std::string line = cli::CatalogLine(0, cli::FloorFileHash(bytes));
  return line.substr(line.find(' ') + 1);
}

// The hash of an opened file's bytes (a Uint8Array), as they are on disk.
std::string HashBytes(const val& bytes) {
  const auto values = emscripten::convertJSArrayToNumberVector<std::uint8_t>(bytes);
  return HashHex({reinterpret_cast<const char*>(values.data()), values.size()});
}

val Int32Array(std::span<const std::int32_t> values) {
  // The view looks into wasm memory; the new array is a copy that outlives it.
  return val::global("Int32Array").new_(val(emscripten::typed_memory_view(values.size(), values.data())));
}

val Kinds() {
  val list = val::array();
  for (const cli::FloorKind& kind : cli::FloorKinds()) {
    val entry = val::object();
    entry.set("name", std::string(kind.name));
    entry.set("takesFloorType", kind.takesFloorType);
    list.call<void>("push", entry);
  }
  return list;
}

val ParseSeed(const std::string& text) {
  const auto seed = cli::ParseSeed(text);
  return seed ? val(*seed) : val::null();
}

val ParseFloorType(const std::string& text) {
  const auto floorType = cli::ParseFloorType(text);
  return floorType ? val(*floorType) : val::null();
}

// The floor a script call with this seed (and floor type) gets, with the
// exact text of its floor file; null for an unknown generator.
val MakeFloor(const std::string& kindName, std::uint32_t seed, std::int32_t floorType) {
  for (const cli::FloorKind& kind : cli::FloorKinds()) {
    if (kind.name != kindName) continue;
    const cli::FinishedFloor floor = kind.make(seed, kind.takesFloorType ? floorType : 0);
    const std::string text = FormatFloorFile(floor.cells, floor.side, floor.trailing);
    val out = val::object();
    out.set("kind", kindName);
    out.set("seed", seed);
    out.set("floorType", floorType);
    out.set("side", floor.side);
    out.set("trailing", floor.trailing);
    out.set("cells", Int32Array(floor.cells));
    out.set("text", text);
    out.set("hash", HashHex(text));
    out.set("fileName", FileName(floor.side));
    out.set("table", IsHallSide(floor.side) ? "hall" : "dungeon");
    return out;
  }
  return val::null();
}

// The text the plug-in would write for these cells (row-major), to compare an
// opened file with.
std::string FormatFloor(const val& cells, int side, std::int32_t trailing) {
  const auto values = emscripten::vecFromJSArray<std::int32_t>(cells);
  return FormatFloorFile(values, side, trailing);
}

val Rgb(render::Rgb colour) {
  val rgb = val::array();
  rgb.call<void>("push", colour.r);
  rgb.call<void>("push", colour.g);
  rgb.call<void>("push", colour.b);
  return rgb;
}

render::TileTable Table(const std::string& name) {
  return name == "hall" ? render::TileTable::kHall : render::TileTable::kDungeon;
}

// The palette of render, code by code, in table order: what the legend and
// the hover text say of a code.
val Looks(const std::string& table) {
  val list = val::array();
  for (const render::TileLook& look : render::Looks(Table(table))) {
    val entry = val::object();
    entry.set("code", look.code);
    entry.set("colour", Rgb(look.colour));
    entry.set("letters", std::string(look.letters));
    entry.set("name", std::string(look.name));
    entry.set("words", std::string(look.words));
    list.call<void>("push", entry);
  }
  return list;
}

val SideNames(std::uint8_t sides) {
  val names = val::array();
  for (const auto& [bit, name] : {std::pair{kSideNorth, "north"}, std::pair{kSideEast, "east"},
                                  std::pair{kSideSouth, "south"}, std::pair{kSideWest, "west"}}) {
    if ((sides & bit) != 0) names.call<void>("push", std::string(name));
  }
  return names;
}

// The tile table of `floorgen codes`, code by code: what a code means, who
// writes it, whether it is walked on, its open sides, the side its wall
// closes and the way a door or doorway leads.
val TileCodes(const std::string& table) {
  val list = val::array();
  for (const TileCode& row : varnak::TileCodes(table == "hall" ? CodeTable::kHall : CodeTable::kDungeon)) {
    val entry = val::object();
    entry.set("code", row.code);
    entry.set("name", row.name.empty() ? val::null() : val(std::string(row.name)));
    entry.set("words", std::string(row.words));
    entry.set("where", std::string(row.where));
    val plugins = val::array();
    for (const auto& [bit, name] :
         {std::pair{kByArea, "varnak"}, std::pair{kBySector, "varnak2"}, std::pair{kByHall, "varnak3"}}) {
      if ((row.plugins & bit) != 0) plugins.call<void>("push", std::string(name));
    }
    entry.set("plugins", plugins);
    entry.set("walkable", row.walkable);
    entry.set("open", SideNames(row.open));
    entry.set("wall", SideNames(row.wall));
    const val leads = SideNames(row.leads);
    entry.set("leads", leads["length"].as<int>() == 0 ? val::null() : leads[0]);
    list.call<void>("push", entry);
  }
  return list;
}

val Palette() {
  val colours = val::object();
  colours.set("ground", Rgb(render::kGroundColour));
  colours.set("floor", Rgb(render::kFloorColour));
  colours.set("wall", Rgb(render::kWallColour));
  colours.set("corridor", Rgb(render::kCorridorColour));
  colours.set("door", Rgb(render::kDoorColour));
  colours.set("guide", Rgb(render::kGuideColour));
  colours.set("stairs", Rgb(render::kStairsColour));
  colours.set("entrance", Rgb(render::kEntranceColour));
  colours.set("unknown", Rgb(render::kUnknownColour));
  colours.set("ink", Rgb(render::kInkColour));
  val out = val::object();
  out.set("colours", colours);
  out.set("dungeon", Looks("dungeon"));
  out.set("hall", Looks("hall"));
  return out;
}

// A floor as render draws it, c pixels a cell, with render's rulers when
// asked for: the scene as JSON (scene_json.h). Cell (0, 0) is at
// floorOrigin(rulers) on both axes.
std::string DescribeFloor(const std::string& table, const val& cells, int side, int c, bool rulers) {
  const auto values = emscripten::vecFromJSArray<std::int32_t>(cells);
  if (side <= 0 || values.size() != static_cast<std::size_t>(side) * static_cast<std::size_t>(side)) return "null";
  return render::SceneJson(render::FloorScene(Table(table), values, side, c, rulers));
}

std::string DescribeSwatch(const std::string& table, std::int32_t code, int c) {
  return render::SceneJson(render::SwatchScene(Table(table), code, c));
}

int FloorOrigin(bool rulers) { return render::FloorOrigin(rulers); }

// The font files that the scenes' text names, by family.
val Fonts() {
  val list = val::array();
  for (const render::FontFile& font : render::kFontFiles) list.call<void>("push", std::string(font.family));
  return list;
}

std::uint32_t SheetSeed(std::uint32_t start, int index) { return cli::SheetSeed(start, index); }

EMSCRIPTEN_BINDINGS(varnak_explorer) {
  emscripten::function("kinds", &Kinds);
  emscripten::function("parseSeed", &ParseSeed);
  emscripten::function("parseFloorType", &ParseFloorType);
  emscripten::function("makeFloor", &MakeFloor);
  emscripten::function("formatFloor", &FormatFloor);
  emscripten::function("hashBytes", &HashBytes);
  emscripten::function("palette", &Palette);
  emscripten::function("tileCodes", &TileCodes);
  emscripten::function("sheetSeed", &SheetSeed);
  emscripten::function("describeFloor", &DescribeFloor);
  emscripten::function("describeSwatch", &DescribeSwatch);
  emscripten::function("floorOrigin", &FloorOrigin);
  emscripten::function("fonts", &Fonts);
  emscripten::constant("maxSheet", cli::kMaxSheet);
}

}  // namespace
}  // namespace varnak::web
