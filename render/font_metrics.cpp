// The project's fonts read with stb_truetype: advance widths and outlines.

#include "render/font_metrics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>

#include <stb_truetype.h>

#ifdef VARNAK_EMBEDDED_FONTS
#include "render/embedded_fonts.h"
#elif !defined(VARNAK_FONT_DIR)
#error "VARNAK_FONT_DIR names the folder of the fonts in fonts.h"
#endif

namespace varnak::render {

namespace {

// Loads the project's fonts once, measures text, and turns text into outlines and then polygons.
// LoadedFaces fills one shared set of faces on first use, and the measuring and outlining
// functions reach it through FaceOf, which gives null for a font that did not load. OutlineText
// lays glyphs along a baseline starting at the origin, PlacedText moves that outline to its anchor
// in the picture, and Flatten replaces its curves with short lines. Measuring and outlining add up
// the same advances, so a measured width agrees with the unrounded outline.
struct Face {
  std::string bytes;  // the file, which stb_truetype reads in place
  stbtt_fontinfo info{};
  // Stays 0 for a face that failed to load, which is what FaceOf tests.
  double unitsPerEm = 0;
};

struct Faces {
  // Filled in the order of kFontFiles but indexed by the Font's value in FaceOf, so the two orders
  // must match.
  std::array<Face, kFontFiles.size()> faces;
  std::string error;
};

// The font file's bytes, or why there are none.
std::string ReadFontFile(const FontFile& file, std::string& error) {
#ifdef VARNAK_EMBEDDED_FONTS
  (void)error;
  // The error stays empty here; if these bytes prove unusable, LoadedFaces words the message
  // itself.
  return std::string(EmbeddedFontFile(file.font));
#else
  const std::string path = std::string(VARNAK_FONT_DIR) + "/" + std::string(file.file);
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) bytes.clear();
  if (bytes.empty()) error = "cannot load the font file '" + path + "' (Debian's fonts-dejavu-core installs it)";
  return bytes;
#endif
}

const Faces& LoadedFaces() {
  static Faces faces;
  static std::once_flag once;
  // Callers on other threads wait here until loading is done; afterwards the faces are only read,
  // so they need no lock.
  std::call_once(once, [] {
    for (std::size_t i = 0; i < kFontFiles.size(); ++i) {
      Face& face = faces.faces[i];
      std::string error;
      // The bytes go into their final place before stbtt_InitFont, because info keeps a pointer
      // into them. Moving or changing them later would leave it dangling.
      face.bytes = ReadFontFile(kFontFiles[i], error);
      const auto* data = reinterpret_cast<const unsigned char*>(face.bytes.data());
      const int offset = face.bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(data, 0);
      if (offset < 0 || !stbtt_InitFont(&face.info, data, offset)) {
        // A failed font does not stop the others from loading. If several fail, the last one's
        // message remains.
        faces.error = error.empty() ? "cannot read the font file '" + std::string(kFontFiles[i].file) + "'" : error;
        face.unitsPerEm = 0;
        continue;
      }
      // The em's size in font units, from the font's head table.
      const unsigned char* head = data + face.info.head;
      // The field is two bytes, high byte first: 8 and 0 give 8 * 256 + 0 = 2048.
      face.unitsPerEm = head[18] * 256.0 + head[19];
    }
  });
  return faces;
}

const Face* FaceOf(Font font) {
  const Face& face = LoadedFaces().faces[static_cast<std::size_t>(font)];
  return face.unitsPerEm > 0 ? &face : nullptr;
}

// The code points of UTF-8 text; a byte that starts no valid sequence
// stands for U+FFFD.
std::vector<int> CodePoints(std::string_view text) {
  std::vector<int> points;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the sequence's length, and 0 marks a byte that cannot start
    // one.
    int length = byte < 0x80 ? 1 : (byte >> 5) == 6 ? 2 : (byte >> 4) == 14 ? 3 : (byte >> 3) == 30 ? 4 : 0;
    int point = length == 1 ? byte : length == 2 ? byte & 0x1F : length == 3 ? byte & 0x0F : byte & 0x07;
    for (int k = 1; k < length; ++k) {
      const std::size_t at = i + static_cast<std::size_t>(k);
      // Text that ends in mid-sequence reads as 0 here, which is no continuation byte and so fails
      // the test below.
      const auto next = at < text.size() ? static_cast<unsigned char>(text[at]) : 0;
      if ((next >> 6) != 2) {
        length = 0;
        break;
      }
      // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 41 = 233,
      // which is U+00E9.
      point = (point << 6) | (next & 0x3F);
    }
    if (length == 0) {
      points.push_back(0xFFFD);
      // Only the one byte is skipped, so a good character right after a broken sequence is still
      // read.
      ++i;
    } else {
      points.push_back(point);
      i += static_cast<std::size_t>(length);
    }
  }
  return points;
}

double Advance(const Face& face, int glyph) {
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&face.info, glyph, &advance, &bearing);
  return advance;
}

}  // namespace

std::string FontError() { return LoadedFaces().error; }

// Adds up font units and scales once at the end: 4096 units at size 12 in a 2048-unit em make 24
// pixels. A character the font lacks counts with the width of glyph 0, and a font that did not
// load gives 0.
double TextAdvance(Font font, double size, std::string_view text) {
  const Face* face = FaceOf(font);
  if (!face) return 0;
  double units = 0;
  for (const int point : CodePoints(text)) units += Advance(*face, stbtt_FindGlyphIndex(&face->info, point));
  return units * size / face->unitsPerEm;
}

TextOutline OutlineText(Font font, double size, std::string_view text) {
  TextOutline outline;
  const Face* face = FaceOf(font);
  if (!face) return outline;
  const double scale = size / face->unitsPerEm;
  double pen = 0;  // in font units
  bool inked = false;
  for (const int point : CodePoints(text)) {
    const int glyph = stbtt_FindGlyphIndex(&face->info, point);
    const auto at = [&](int x, int y) { return Point{(pen + x) * scale, -y * scale}; };
    // Recorded before the glyph's steps are added, so firstStep is the index of its first one. A
    // space adds no steps but still gets an entry and moves the pen.
    outline.glyphs.push_back({outline.steps.size(), pen * scale});
    stbtt_vertex* vertices = nullptr;
    const int count = stbtt_GetGlyphShape(&face->info, glyph, &vertices);
    for (int k = 0; k < count; ++k) {
      const stbtt_vertex& v = vertices[k];
      switch (v.type) {
        case STBTT_vmove: outline.steps.push_back({OutlineStep::Kind::kMove, at(v.x, v.y)}); break;
        case STBTT_vline: outline.steps.push_back({OutlineStep::Kind::kLine, at(v.x, v.y)}); break;
        case STBTT_vcurve: outline.steps.push_back({OutlineStep::Kind::kCurve, at(v.x, v.y), at(v.cx, v.cy)}); break;
        default:  // cubic curves come from CFF fonts only; ours are TrueType
          outline.steps.push_back({OutlineStep::Kind::kLine, at(v.x, v.y)});
          break;
      }
    }
    stbtt_FreeShape(&face->info, vertices);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (count > 0 && stbtt_GetGlyphBox(&face->info, glyph, &x0, &y0, &x1, &y1)) {
      const Point low = at(x0, y1), high = at(x1, y0);  // y turns downwards
      // The first glyph with ink sets the box outright; widening from the fields' earlier values
      // could draw in a point no ink touches.
      if (!inked) {
        outline.inkLeft = low.x, outline.inkTop = low.y, outline.inkRight = high.x, outline.inkBottom = high.y;
      } else {
        outline.inkLeft = std::min(outline.inkLeft, low.x);
        outline.inkTop = std::min(outline.inkTop, low.y);
        outline.inkRight = std::max(outline.inkRight, high.x);
        outline.inkBottom = std::max(outline.inkBottom, high.y);
      }
      inked = true;
    }
    pen += Advance(*face, glyph);
  }
  outline.advance = pen * scale;
  return outline;
}

std::vector<OutlineStep> PlacedText(const Text& text, bool wholePixels) {
  TextOutline outline = OutlineText(text.font, text.size, text.text);
  // Where the baseline starts, in the text's own direction from `at`.
  double along = 0, across = 0;
  switch (text.anchor) {
    case TextAnchor::kStart: break;
    case TextAnchor::kMiddle: along = -outline.advance / 2; break;
    case TextAnchor::kEnd: along = -outline.advance; break;
    case TextAnchor::kInkCentre:
      along = -(outline.inkLeft + outline.inkRight) / 2;
      across = -(outline.inkTop + outline.inkBottom) / 2;
      break;
  }
  Point origin{text.at.x + along, text.at.y + across};
  // Whole-pixel origins keep centred letters alike from cell to cell: a centre at 12 with ink from
  // 1 to 10 gives 12 - 5.5 = 6.5, rounded to 7.
  if (text.anchor == TextAnchor::kInkCentre && !text.upward) origin = {std::round(origin.x), std::round(origin.y)};
  // A point of the text's own space in the picture; turned upwards, a
  // quarter turn counterclockwise about the origin.
  const auto place = [&](Point p) -> Point {
    return text.upward ? Point{origin.x + p.y, origin.y - p.x} : Point{origin.x + p.x, origin.y + p.y};
  };
  // The lambda holds origin by reference, so this later change still reaches it. Upward text
  // advances towards smaller y, hence the minus: with kEnd and an advance of 40 the baseline
  // starts 40 below `at` and ends on it.
  if (text.upward) origin = {text.at.x + across, text.at.y - along};
  for (std::size_t g = 0; g < outline.glyphs.size(); ++g) {
    const TextOutline::Glyph& glyph = outline.glyphs[g];
    const std::size_t end = g + 1 < outline.glyphs.size() ? outline.glyphs[g + 1].firstStep : outline.steps.size();
    const Point at = place({glyph.pen, 0});
    // Only the glyph's origin is rounded, and all its steps shift by the same amount, so spacing
    // changes by fractions of a pixel but no shape is distorted.
    const Point moved = wholePixels ? Point{std::round(at.x), std::round(at.y)} : at;
    for (std::size_t k = glyph.firstStep; k < end; ++k) {
      OutlineStep& step = outline.steps[k];
      step.to = place(step.to);
      step.to = {step.to.x + moved.x - at.x, step.to.y + moved.y - at.y};
      step.control = place(step.control);
      step.control = {step.control.x + moved.x - at.x, step.control.y + moved.y - at.y};
    }
  }
  // A member of a local is not moved by a plain return, so without std::move the steps would be
  // copied.
  return std::move(outline.steps);
}

std::vector<std::vector<Point>> Flatten(const std::vector<OutlineStep>& steps, double tolerance) {
  std::vector<std::vector<Point>> contours;
  Point pen{0, 0};
  for (const OutlineStep& step : steps) {
    switch (step.kind) {
      case OutlineStep::Kind::kMove: contours.push_back({step.to}); break;
      case OutlineStep::Kind::kLine:
        // A line or curve with no move before it starts a contour at the pen, which is (0, 0) at
        // first.
        if (contours.empty()) contours.push_back({pen});
        contours.back().push_back(step.to);
        break;
      case OutlineStep::Kind::kCurve: {
        if (contours.empty()) contours.push_back({pen});
        // A quadratic strays at most a quarter of |p0 - 2c + p1| from its
        // chord, and n pieces cut that by n squared.
        const double dx = pen.x - 2 * step.control.x + step.to.x, dy = pen.y - 2 * step.control.y + step.to.y;
        const double stray = std::sqrt(dx * dx + dy * dy) / 4;
        // The tolerance must be above zero. A stray of 4 with tolerance 0.25 needs sqrt(16) = 4
        // pieces, each off by at most 4 / 16 = 0.25; a straight curve gives 0, raised to 1.
        const int pieces = std::clamp(static_cast<int>(std::ceil(std::sqrt(stray / tolerance))), 1, 64);
        // Starts at 1 because the curve's first point is already in the contour; the last piece
        // has t = 1 and ends exactly on step.to.
        for (int k = 1; k <= pieces; ++k) {
          const double t = static_cast<double>(k) / pieces, u = 1 - t;
          contours.back().push_back({u * u * pen.x + 2 * u * t * step.control.x + t * t * step.to.x,
                                     u * u * pen.y + 2 * u * t * step.control.y + t * t * step.to.y});
        }
        break;
      }
    }
    pen = step.to;
  }
  return contours;
}

}  // namespace varnak::render
