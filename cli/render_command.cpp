// floorgen render: the request checked, its floors made and drawn, and the
// picture written whole or not at all.
#include "render_command.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "render/floor_picture.h"
#include "tools/output_file.h"

namespace varnak::cli {

namespace {

using render::ImageFormat;

// Only the last four characters count, in either case: "a.PNG" gives ".png". A path shorter than
// four is taken whole, which keeps the subtraction from wrapping below zero, and matches neither
// ending.
std::optional<ImageFormat> FormatOf(std::string_view path) {
  std::string ending(path.substr(path.size() < 4 ? 0 : path.size() - 4));
  std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char ch) { return std::tolower(ch); });
  if (ending == ".png") return ImageFormat::kPng;
  if (ending == ".svg") return ImageFormat::kSvg;
  return std::nullopt;
}

std::string_view PluginOf(std::string_view kind) {
  if (kind == "area") return "varnak";
  if (kind == "sector") return "varnak2";
  if (kind == "hall") return "varnak3";
  return "";
}

// A path longer than this is shown in the picture's command by its file
// name alone, and a file name longer than this cut in the middle, so that a
// long path does not widen the picture.
constexpr std::size_t kMaxShownPath = 96;

// A long path loses its folders, and a name still over 96 keeps its first and last 46 characters
// around "...", 95 in all. With the leading ".../" the result can reach 100 characters, when the
// name is exactly 96 long.
std::string ShownPath(const std::string& path) {
  if (path.size() <= kMaxShownPath) return path;
  const std::size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t keep = kMaxShownPath / 2 - 2;
  if (name.size() > kMaxShownPath) name = name.substr(0, keep) + "..." + name.substr(name.size() - keep);
  return ".../" + name;
}

}  // namespace

std::string ShellQuoted(const std::string& word) {
  // all_of is true for an empty word, so emptiness is tested apart: an empty word must come out as
  // '' or the shell would drop the argument.
  const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](unsigned char ch) {
    return std::isalnum(ch) || std::string_view("%+,-./:=@_").find(static_cast<char>(ch)) != std::string_view::npos;
  });
  if (plain) return word;
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote in the word closes them, adds an
  // escaped quote and opens them again: it's becomes 'it'\''s'.
  for (const char ch : word) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return quoted + "'";
}

namespace {

std::string Title(const RenderRequest& request) {
  std::string title = std::string(request.kind->name) + " (" + std::string(PluginOf(request.kind->name)) + "), ";
  if (request.sheet == 1) {
    title += "seed " + std::to_string(request.seed);
  } else {
    title += std::to_string(request.sheet) + " floors, seeds " + std::to_string(request.seed) + " + k x " +
             std::to_string(kSheetSeedStep) + " (mod 2^32)";
  }
  // A kind that takes a floor type shows the one used, 0 when none was given; Command repeats the
  // option only when the user gave it.
  if (request.kind->takesFloorType) title += ", floor type " + std::to_string(request.floorType.value_or(0));
  return title;
}

// Options at their defaults are left out, so a single floor at 24 pixels per cell shows just the
// kind, seed and output. A path shortened by ShownPath is for display and no longer names the real
// file.
std::string Command(const RenderRequest& request) {
  std::string command = "floorgen render " + std::string(request.kind->name) + " --seed " +
                        std::to_string(request.seed);
  if (request.floorType) command += " --floor-type " + std::to_string(*request.floorType);
  if (request.sheet != 1) command += " --sheet " + std::to_string(request.sheet);
  if (request.cell != kDefaultCell) command += " --cell " + std::to_string(request.cell);
  return command + " --out " + ShellQuoted(ShownPath(request.out));
}

}  // namespace

std::vector<FinishedFloor> MakeFloors(const RenderRequest& request) {
  std::vector<FinishedFloor> floors;
  // A negative sheet cast to size_t would ask for an enormous reservation; clamped to 0, it gives
  // an empty list, as the loop then does not run.
  floors.reserve(static_cast<std::size_t>(std::max(request.sheet, 0)));
  for (int i = 0; i < request.sheet; ++i) {
    floors.push_back(request.kind->make(SheetSeed(request.seed, i), request.floorType.value_or(0)));
  }
  return floors;
}

// The floors must come from MakeFloors with the same request: each label's seed is worked out
// again from the floor's index, not read from the floor.
render::FloorPicture PictureOf(const RenderRequest& request, const std::vector<FinishedFloor>& floors) {
  render::FloorPicture picture;
  picture.table = request.kind->takesFloorType ? render::TileTable::kHall : render::TileTable::kDungeon;
  picture.title = Title(request);
  picture.command = Command(request);
  picture.cell = request.cell;
  for (std::size_t i = 0; i < floors.size(); ++i) {
    const std::uint32_t seed = SheetSeed(request.seed, static_cast<int>(i));
    picture.floors.push_back({floors[i].cells, floors[i].side, "seed " + std::to_string(seed)});
  }
  return picture;
}

std::string OutOfRange(const std::string& option, std::int64_t value, std::int64_t low, std::int64_t high) {
  return option + " " + std::to_string(value) + " is out of range: " + std::to_string(low) + " to " +
         std::to_string(high);
}

// The checks run before floors are generated, and the first to fail gives the message. The sheet
// range also bounds how many floors MakeFloors builds.
std::optional<std::string> RenderFloors(const RenderRequest& request) {
  const auto format = FormatOf(request.out);
  if (!format) return "the picture's file name must end in .png or .svg: '" + request.out + "'";
  if (request.cell < kMinCell || request.cell > kMaxCell) return OutOfRange("--cell", request.cell, kMinCell, kMaxCell);
  if (request.sheet < 1 || request.sheet > kMaxSheet) return OutOfRange("--sheet", request.sheet, 1, kMaxSheet);
  if (const OutputLookup lookup = LookUpOutput(request.out); !lookup.place) {
    return "cannot write the picture to '" + request.out + "': " + lookup.reason;
  }

  // The picture views these cells, so the floors stay in a local that outlives both the layout and
  // the drawing.
  const std::vector<FinishedFloor> floors = MakeFloors(request);
  const render::FloorPicture picture = PictureOf(request, floors);
  const render::PictureLayout layout = render::LayOut(picture);
  // The size is known from the layout alone, so an oversized picture is refused before it is
  // drawn. At --cell 128, 128 cells side by side already fill the 16384 pixels.
  if (layout.width > kMaxPictureSide || layout.height > kMaxPictureSide) {
    return "the picture would be " + std::to_string(layout.width) + " x " + std::to_string(layout.height) +
           " pixels, more than " + std::to_string(kMaxPictureSide) + " on a side: lower --cell or --sheet";
  }
  const render::Image image = render::DrawFloorPicture(picture, *format);
  // A drawing error must return before WriteOutput, or a failed image would replace the existing
  // file.
  if (!image.error.empty()) return "cannot draw the picture: " + image.error;
  if (const FileWriteOutcome written = WriteOutput(image.bytes, request.out); !written) {
    return "cannot write the picture to '" + request.out + "': " + written.reason;
  }
  return std::nullopt;
}

}  // namespace varnak::cli
