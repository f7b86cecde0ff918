#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "floor_kinds.h"
#include "floor_picture.h"

namespace varnak::cli {

// Pixels per cell and floors per sheet that `render` accepts.
inline constexpr int kMinCell = 4;
inline constexpr int kMaxCell = 128;
inline constexpr int kDefaultCell = 24;
inline constexpr int kMaxSheet = 100;
// Neither side of a picture may exceed this many pixels.
inline constexpr int kMaxPictureSide = 16384;

// The seeds of a contact sheet: neighbouring seeds start with nearly the same
// draws and often give the same floor, so a sheet steps by a large odd
// number (2^32 / golden ratio), which reaches every seed before repeating and
// spreads any run of steps over the whole range: S, S+k, S+2k, ... mod 2^32.
inline constexpr std::uint32_t kSheetSeedStep = 2654435761u;

constexpr std::uint32_t SheetSeed(std::uint32_t start, int index) {
  return start + static_cast<std::uint32_t>(index) * kSheetSeedStep;
}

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

// Draws the floor (or the sheet) and writes it to request.out, a .png or .svg
// file, replacing it whole. Returns a one-line error, or nothing on success;
// on error no file is written or changed.
std::optional<std::string> RenderFloors(const RenderRequest& request);

}  // namespace varnak::cli
