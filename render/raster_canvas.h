#pragma once

// A scene drawn without a drawing library, for builds that have no cairo
// (Windows): shapes filled with anti-aliased edges by the non-zero rule,
// strokes as quads with mitred corners, text from the fonts' outlines, each
// item laid over the earlier ones with its alpha as cairo lays it.

#include <cstdint>
#include <string>
#include <vector>

#include "render/scene.h"

namespace varnak::render {

struct RgbPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // row-major, three bytes a pixel
  Rgb At(int x, int y) const;
};

// The scene's pixels; text without readable fonts is left out (FontError()
// says why).
RgbPixels RasterizeScene(const Scene& scene);

// The pixels as a PNG file's bytes (8-bit RGB).
std::string EncodePng(const RgbPixels& pixels);

}  // namespace varnak::render
