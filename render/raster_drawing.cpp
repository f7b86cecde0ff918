// The drawer of builds without cairo: the project's own rasterizer for PNG,
// its own writer for SVG, the fonts read with stb_truetype.

#include "render/drawing.h"
#include "render/font_metrics.h"
#include "render/raster_canvas.h"
#include "render/svg_writer.h"

namespace varnak::render {

double MeasureText(Font font, double size, const std::string& text) { return TextAdvance(font, size, text); }

Image DrawSceneFile(const Scene& scene, ImageFormat format) {
  if (std::string error = FontError(); !error.empty()) return {"", std::move(error)};
  if (format == ImageFormat::kSvg) return {SceneSvg(scene), ""};
  std::string png = EncodePng(RasterizeScene(scene));
  if (png.empty()) return {"", "the PNG file could not be made"};
  return {std::move(png), ""};
}

// The fonts are read once and kept in static storage, which no leak checker
// counts: nothing to free.
void ReleaseDrawingCaches() {}

}  // namespace varnak::render
