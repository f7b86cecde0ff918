#pragma once

// Pictures of finished floors: one floor, or a contact sheet of several, with
// a title, the command that reproduces it and a legend of every code shown.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "render/image_file.h"
#include "render/scene.h"
#include "render/tile_palette.h"

namespace varnak::render {

struct FloorView {
  std::span<const std::int32_t> cells;  // row-major, side x side
  int side = 0;
  std::string label;  // shown above the floor on a sheet; empty for none
};

struct FloorPicture {
  TileTable table = TileTable::kDungeon;
  std::vector<FloorView> floors;
  std::string title;
  std::string command;
  int cell = 24;  // pixels per cell
};

// The side of a legend's swatch, in pixels.
inline constexpr int kLegendCell = 18;

// Where things go, in pixels from the picture's top-left corner.
struct PictureLayout {
  int width = 0;
  int height = 0;
  std::vector<int> floorX;  // top-left corner of each floor's cell (0, 0)
  std::vector<int> floorY;
  bool rulers = false;  // row and column numbers beside the floor
  bool labels = false;  // each floor of a sheet labelled with its seed, where every label fits its floor's width
  int legendTop = 0;
  int legendColumns = 1;
  int legendColumnWidth = 0;
  std::vector<std::int32_t> legendCodes;  // every code shown, in table order
  std::vector<int> legendX;               // top-left corner of each code's swatch; its words stand to its right
  std::vector<int> legendY;
};

PictureLayout LayOut(const FloorPicture& picture);

// What the picture shows, laid out as LayOut says.
Scene DescribePicture(const FloorPicture& picture);

// The picture's bytes, or an error.
Image DrawFloorPicture(const FloorPicture& picture, ImageFormat format);

}  // namespace varnak::render
