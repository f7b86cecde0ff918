#pragma once

// The drawer of this build, behind the pictures and plots: cairo where the
// build has it (cairo_canvas.h), else the project's own (raster_canvas.h,
// svg_writer.h). Both draw the same scene and measure text alike, so a
// picture's layout is the same in every build.

#include <string>

#include "render/fonts.h"
#include "render/image_file.h"
#include "render/scene.h"

namespace varnak::render {

// Width of text in a font, its glyphs' advance widths summed, without
// hinting or kerning.
double MeasureText(Font font, double size, const std::string& text);

// The scene on its background as a PNG or SVG file's bytes, or the error.
Image DrawSceneFile(const Scene& scene, ImageFormat format);

}  // namespace varnak::render
