#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "render/floor_picture.h"
#include "render/tile_palette.h"

namespace varnak::testing {

// A PNG read back with cairo.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // row-major, 0x00RRGGBB
  render::Rgb At(int x, int y) const;
};

// Empty (width 0) when the bytes or the file are not a PNG cairo can read.
Pixels DecodePng(const std::string& bytes);
Pixels LoadPng(const std::filesystem::path& path);

// The colour at the centre pixel of every cell of every floor of the
// picture, gathered by code. Adds a test failure for every code whose cells
// do not all show one colour.
std::map<std::int32_t, render::Rgb> CentreColours(const Pixels& pixels, const render::FloorPicture& picture,
                                                  const render::PictureLayout& layout);

}  // namespace varnak::testing
