#pragma once

// The project's fonts (fonts.h) read with stb_truetype, for drawing without
// cairo: advance widths as cairo measures them (unhinted, no kerning) and
// each text's glyph outlines, placed as a scene's Text says.

#include <string>
#include <string_view>
#include <vector>

#include "render/fonts.h"
#include "render/scene.h"

namespace varnak::render {

// One step of an outline: a move starts a contour, a line or a quadratic
// curve (through `control`) continues it; every contour is closed.
struct OutlineStep {
  enum class Kind : std::uint8_t { kMove, kLine, kCurve };
  Kind kind;
  Point to;
  Point control{};
};

// A text's glyphs in pixels, its baseline's start at the origin, y down.
struct TextOutline {
  std::vector<OutlineStep> steps;
  // Where each glyph's steps begin, and its origin on the baseline.
  struct Glyph {
    std::size_t firstStep;
    double pen;
  };
  std::vector<Glyph> glyphs;
  double advance = 0;  // the sum of the glyphs' advance widths
  // The ink's box (as cairo's extents give it); all zero for text without ink.
  double inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0;
};

// Why the fonts cannot be read, or empty when all three can. They are read
// once, on first use: from the executable itself where the build embeds
// them, else from their files in the font folder.
std::string FontError();

// Width of text, the sum of its glyphs' advance widths at `size` pixels per
// em (0 where the fonts cannot be read).
double TextAdvance(Font font, double size, std::string_view text);

TextOutline OutlineText(Font font, double size, std::string_view text);

// The outline of a scene's text where the text stands in the picture,
// anchored and turned as it says. With `wholePixels` each glyph's origin is
// moved to the nearest whole pixel, as cairo places glyphs on an image.
std::vector<OutlineStep> PlacedText(const Text& text, bool wholePixels = false);

// Each contour as a closed polygon, curves cut into straight pieces that
// stray less than `tolerance` pixels from them.
std::vector<std::vector<Point>> Flatten(const std::vector<OutlineStep>& steps, double tolerance);

}  // namespace varnak::render
