// The fonts read with stb_truetype measure text as cairo does, so a picture
// has the same layout whichever drawer the build has.

#include "render/font_metrics.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/cairo_canvas.h"
#include "render/embedded_fonts.h"
#include "render/tile_palette.h"

namespace varnak::render {
namespace {

std::vector<std::string> SampleTexts() {
  std::vector<std::string> texts = {
      "",
      " ",
      "sector (varnak2), seed 1765800000",
      "hall (varnak3), 100 floors, seeds 4294967295 + k x 2654435761 (mod 2^32), floor type 2",
      "floorgen render area --seed 7 --sheet 9 --cell 12 --out 'a b/floor.png'",
      "0123456789",
      "seed 2147483648",
      "WAVE fill; {[(|)]} ~ # @",
      "Floore.json \xc3\x97 \xc3\xa9t\xc3\xa9 \xe2\x80\x94 \xe3\x83\x80",  // x, accents, a dash, a letter no font has
  };
  for (const TileTable table : {TileTable::kDungeon, TileTable::kHall}) {
    for (const TileLook& look : Looks(table)) {
      texts.push_back(std::to_string(look.code) + "  " + std::string(look.words));
      texts.emplace_back(look.letters);
    }
  }
  return texts;
}

// Advance widths as cairo's: equal to far below a pixel, and the same whole
// pixels once rounded up as the layout rounds them.
TEST(FontMetrics, AdvanceWidthsAreCairos) {
  for (const Font font : {Font::kTitle, Font::kText, Font::kMono}) {
    for (const double size : {11.0, 12.0, 16.0, 0.55 * 24, 0.42 * 128}) {
      for (const std::string& text : SampleTexts()) {
        const double cairo = MeasureText(font, size, text), ours = TextAdvance(font, size, text);
        EXPECT_NEAR(ours, cairo, 1e-3) << FileOf(font).file << " " << size << " px: '" << text << "'";
        EXPECT_EQ(std::ceil(ours), std::ceil(cairo)) << FileOf(font).file << " " << size << " px: '" << text << "'";
      }
    }
  }
}

// The ink's box as cairo's text extents give it: where kInkCentre puts a
// cell's letters.
TEST(FontMetrics, InkBoxIsCairos) {
  Canvas canvas(ImageFormat::kPng, 8, 8);
  for (const Font font : {Font::kTitle, Font::kText}) {
    for (const double size : {12.0, 0.55 * 24, 0.42 * 13, 70.4}) {
      for (const std::string text : {"S", "E", "WA", "gy", "Tj.", "1"}) {
        SelectFont(canvas.cr(), font, size);
        cairo_text_extents_t e;
        cairo_text_extents(canvas.cr(), text.c_str(), &e);
        const TextOutline outline = OutlineText(font, size, text);
        const std::string shown = std::string(FileOf(font).file) + " " + std::to_string(size) + " px: '" + text + "'";
        EXPECT_NEAR(outline.inkLeft, e.x_bearing, 0.02) << shown;
        EXPECT_NEAR(outline.inkTop, e.y_bearing, 0.02) << shown;
        EXPECT_NEAR(outline.inkRight - outline.inkLeft, e.width, 0.03) << shown;
        EXPECT_NEAR(outline.inkBottom - outline.inkTop, e.height, 0.03) << shown;
        EXPECT_NEAR(outline.advance, e.x_advance, 1e-3) << shown;
      }
    }
  }
  EXPECT_EQ(canvas.Finish().error, "");
}

TEST(FontMetrics, BrokenUtf8StandsForTheReplacementCharacter) {
  const double replacement = TextAdvance(Font::kText, 12, "\xef\xbf\xbd");
  ASSERT_GT(replacement, 0);
  EXPECT_DOUBLE_EQ(TextAdvance(Font::kText, 12, "\xff"), replacement);
  EXPECT_DOUBLE_EQ(TextAdvance(Font::kText, 12, "a\xc3"), TextAdvance(Font::kText, 12, "a") + replacement);
  EXPECT_DOUBLE_EQ(TextAdvance(Font::kText, 12, "\xe2\x80"), 2 * replacement);
}

// Curves cut into pieces stay on the curve: every piece's point lies on the
// outline of a quadratic through the steps.
TEST(FontMetrics, FlattenedCurvesStayWithinTheirTolerance) {
  const std::vector<OutlineStep> steps = {{OutlineStep::Kind::kMove, {0, 0}},
                                          {OutlineStep::Kind::kCurve, {100, 0}, {50, 80}},
                                          {OutlineStep::Kind::kLine, {0, 0}}};
  const auto contours = Flatten(steps, 0.05);
  ASSERT_EQ(contours.size(), 1u);
  const std::vector<Point>& points = contours[0];
  ASSERT_GT(points.size(), 10u);
  // The curve's points: x = 100 t, y = 160 t (1 - t); a piece's middle
  // strays from the curve by at most the tolerance.
  for (std::size_t k = 0; k + 1 < points.size(); ++k) {
    const Point a = points[k], b = points[k + 1];
    const double t = (a.x + b.x) / 200;
    if (b.x <= a.x) continue;  // the closing line
    const double curveY = 160 * t * (1 - t);
    EXPECT_NEAR((a.y + b.y) / 2, curveY, 0.05) << "piece " << k;
  }
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fonts that builds without installed fonts carry are the very files.
TEST(EmbeddedFonts, AreTheFontFiles) {
  for (const FontFile& file : kFontFiles) {
    const std::string bytes = FileBytes(std::string(VARNAK_FONT_DIR) + "/" + std::string(file.file));
    ASSERT_GT(bytes.size(), 10000u) << file.file;
    EXPECT_TRUE(EmbeddedFontFile(file.font) == bytes) << file.file;
  }
}

}  // namespace
}  // namespace varnak::render
