// floorgen's render command: a floor or a contact sheet of floors drawn to a
// PNG or SVG file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "render/floor_picture.h"
#include "tools/floor_kinds.h"
#include "tools/sheet_seeds.h"

namespace varnak::cli {

// Pixels per cell that `render` accepts (floors per sheet: kMaxSheet).
inline constexpr int kMinCell = 4;
inline constexpr int kMaxCell = 128;
inline constexpr int kDefaultCell = 24;
// Neither side of a picture may exceed this many pixels.
inline constexpr int kMaxPictureSide = 16384;

struct RenderRequest {
  const FloorKind* kind = nullptr;
  std::uint32_t seed = 0;
  std::optional<std::int32_t> floorType;  // given on the command line
  std::string out;
  int cell = kDefaultCell;
  int sheet = 1;
};

// The floors of the request, in sheet order, and their picture (which views
// those floors: keep them alive while it is used).
std::vector<FinishedFloor> MakeFloors(const RenderRequest& request);
render::FloorPicture PictureOf(const RenderRequest& request, const std::vector<FinishedFloor>& floors);

// The word as a POSIX shell reads it back: as it is when it holds only
// characters a shell leaves alone, else in single quotes.
std::string ShellQuoted(const std::string& word);

// The one-line error for a whole-number option outside [low, high], naming
// the value given and the range: "--cell 129 is out of range: 4 to 128".
std::string OutOfRange(const std::string& option, std::int64_t value, std::int64_t low, std::int64_t high);

// Draws the floor (or the sheet) and writes it to request.out, a .png or .svg
// file, replacing it whole. Returns a one-line error, or nothing on success;
// on error no file is written or changed.
std::optional<std::string> RenderFloors(const RenderRequest& request);

}  // namespace varnak::cli
