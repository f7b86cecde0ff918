// Our own drawer held against cairo on the same scenes: what a reader of a
// picture relies on (every cell's colour, the legend's swatches, where text
// stands) must come out the same, whichever drawer a build has.

#include "render/raster_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/render_command.h"
#include "png_pixels.h"
#include "render/drawing.h"
#include "render/floor_picture.h"
#include "render/histogram_plot.h"
#include "render/svg_writer.h"
#include "tools/floor_kinds.h"
#include "xml_check.h"

namespace varnak::render {
namespace {

using testing::DecodePng;
using testing::Pixels;

constexpr Rgb kWhite{255, 255, 255};

// The same scene drawn by cairo (this build's drawer) and by ours.
struct BothDrawings {
  Pixels cairo;
  RgbPixels ours;
};

BothDrawings DrawBoth(const Scene& scene) {
  const Image image = DrawSceneFile(scene, ImageFormat::kPng);
  EXPECT_EQ(image.error, "");
  return {DecodePng(image.bytes), RasterizeScene(scene)};
}

::testing::AssertionResult SameSize(const BothDrawings& both) {
  if (both.cairo.width == both.ours.width && both.cairo.height == both.ours.height) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "cairo " << both.cairo.width << " x " << both.cairo.height << ", ours "
                                       << both.ours.width << " x " << both.ours.height;
}

std::string Shown(Rgb c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

struct PictureCase {
  const char* kind;
  std::int32_t floorType;
  int cell;
  int sheet;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
  *os << c.kind << " floor type " << c.floorType << ", " << c.cell << " px, " << c.sheet << " floors";
}

class DrawersAgreeTest : public ::testing::TestWithParam<PictureCase> {
 protected:
  void SetUp() override {
    const PictureCase param = GetParam();
    const cli::FloorKind* kind = nullptr;
    for (const cli::FloorKind& k : cli::FloorKinds()) {
      if (k.name == param.kind) kind = &k;
    }
    ASSERT_NE(kind, nullptr);
    request_ = {kind,
                1765800000,
                kind->takesFloorType ? std::optional(param.floorType) : std::nullopt,
                "pictures/floor.png",
                param.cell,
                param.sheet};
    floors_ = cli::MakeFloors(request_);
    picture_ = cli::PictureOf(request_, floors_);
    layout_ = LayOut(picture_);
    both_ = DrawBoth(DescribePicture(picture_));
  }

  cli::RenderRequest request_;
  std::vector<cli::FinishedFloor> floors_;
  FloorPicture picture_;
  PictureLayout layout_;
  BothDrawings both_;
};

// Channels that differ by at most eight levels: an anti-aliased edge (of a
// cell's letters, or of a shape at the smallest cells) through the pixel,
// whose coverage cairo measures as an exact area and we on sub-scanlines.
// Elsewhere the two drawers give the very same colour.
bool Close(Rgb a, Rgb b) { return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8; }

// The pixel at the centre of every cell of every floor is the same.
TEST_P(DrawersAgreeTest, EveryCellCentre) {
  ASSERT_TRUE(SameSize(both_));
  const int c = picture_.cell;
  int differing = 0;
  for (std::size_t f = 0; f < picture_.floors.size(); ++f) {
    const FloorView& floor = picture_.floors[f];
    for (int r = 0; r < floor.side; ++r) {
      for (int col = 0; col < floor.side; ++col) {
        const int x = layout_.floorX[f] + col * c + c / 2, y = layout_.floorY[f] + r * c + c / 2;
        const std::int32_t code = floor.cells[static_cast<std::size_t>(r * floor.side + col)];
        const Rgb cairo = both_.cairo.At(x, y), ours = both_.ours.At(x, y);
        if (!Close(cairo, ours) && ++differing <= 5) {
          ADD_FAILURE() << "floor " << f << " row " << r << " column " << col << " (code " << code << "): cairo "
                        << Shown(cairo) << ", ours " << Shown(ours);
        }
      }
    }
  }
  EXPECT_EQ(differing, 0);
}

// Each legend swatch shows its code's colour at its centre, as with cairo,
// and its frame is drawn.
TEST_P(DrawersAgreeTest, LegendSwatches) {
  ASSERT_TRUE(SameSize(both_));
  const int rows = (static_cast<int>(layout_.legendCodes.size()) + layout_.legendColumns - 1) / layout_.legendColumns;
  ASSERT_FALSE(layout_.legendCodes.empty());
  for (std::size_t i = 0; i < layout_.legendCodes.size(); ++i) {
    const int x = 16 + static_cast<int>(i) / rows * layout_.legendColumnWidth;
    const int y = layout_.legendTop + static_cast<int>(i) % rows * 22;
    const std::int32_t code = layout_.legendCodes[i];
    const Rgb cairo = both_.cairo.At(x + 9, y + 9), ours = both_.ours.At(x + 9, y + 9);
    EXPECT_TRUE(Close(cairo, ours)) << "code " << code << ": cairo " << Shown(both_.cairo.At(x + 9, y + 9)) << ", ours "
                                    << Shown(both_.ours.At(x + 9, y + 9));
    // The frame half a pixel outside the swatch, half ink: the same grey.
    EXPECT_TRUE(both_.cairo.At(x - 1, y + 9) == both_.ours.At(x - 1, y + 9))
        << "code " << code << " frame: cairo " << Shown(both_.cairo.At(x - 1, y + 9)) << ", ours "
        << Shown(both_.ours.At(x - 1, y + 9));
    EXPECT_FALSE(both_.ours.At(x - 1, y + 9) == kWhite) << "code " << code;
  }
}

// The box of the ink in a part of the picture, or an empty box.
struct InkBox {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool Empty() const { return right < left; }
};

template <typename Image>
InkBox FindInk(const Image& image, int x0, int y0, int x1, int y1) {
  InkBox box{x1, y1, x0 - 1, y0 - 1};
  for (int y = std::max(y0, 0); y < std::min(y1, image.height); ++y) {
    for (int x = std::max(x0, 0); x < std::min(x1, image.width); ++x) {
      if (image.At(x, y) == kWhite) continue;
      box.left = std::min(box.left, x), box.right = std::max(box.right, x);
      box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

void ExpectSameInk(const BothDrawings& both, int x0, int y0, int x1, int y1, const std::string& what) {
  const InkBox cairo = FindInk(both.cairo, x0, y0, x1, y1), ours = FindInk(both.ours, x0, y0, x1, y1);
  ASSERT_FALSE(cairo.Empty()) << what << ": cairo drew no ink";
  ASSERT_FALSE(ours.Empty()) << what << ": no ink where the text stands";
  // Anti-aliased edges may differ by a faint pixel.
  EXPECT_LE(std::abs(cairo.left - ours.left), 1) << what;
  EXPECT_LE(std::abs(cairo.right - ours.right), 1) << what;
  EXPECT_LE(std::abs(cairo.top - ours.top), 1) << what;
  EXPECT_LE(std::abs(cairo.bottom - ours.bottom), 1) << what;
}

// Title, command and every legend word stand where cairo sets them; the
// rest of their lines is bare.
TEST_P(DrawersAgreeTest, TextStandsWhereCairoSetsIt) {
  ASSERT_TRUE(SameSize(both_));
  const int width = layout_.width;
  ExpectSameInk(both_, 0, 16, width, 36, "title");
  ExpectSameInk(both_, 0, 42, width, 58, "command");
  const int titleEnd = static_cast<int>(std::ceil(MeasureText(Font::kTitle, 16, picture_.title)));
  EXPECT_TRUE(FindInk(both_.ours, 16 + titleEnd + 2, 16, width, 36).Empty()) << "ink after the title";

  const int rows = (static_cast<int>(layout_.legendCodes.size()) + layout_.legendColumns - 1) / layout_.legendColumns;
  for (std::size_t i = 0; i < layout_.legendCodes.size(); ++i) {
    const int x = 16 + static_cast<int>(i) / rows * layout_.legendColumnWidth;
    const int y = layout_.legendTop + static_cast<int>(i) % rows * 22;
    const int textX = x + 18 + 8;
    const std::string what = "legend of code " + std::to_string(layout_.legendCodes[i]);
    ExpectSameInk(both_, textX, y, x + layout_.legendColumnWidth - 8, y + 20, what);
    const double words = MeasureText(Font::kText, 12,
                                     std::to_string(layout_.legendCodes[i]) + "  " +
                                         std::string(FindLook(picture_.table, layout_.legendCodes[i])->words));
    // Up to the next column's swatch frame.
    EXPECT_TRUE(FindInk(both_.ours, textX + static_cast<int>(std::ceil(words)) + 2, y,
                        x + layout_.legendColumnWidth - 2, y + 20)
                    .Empty())
        << what << ": ink after its words";
  }
}

INSTANTIATE_TEST_SUITE_P(Floors, DrawersAgreeTest,
                         ::testing::Values(PictureCase{"area", 0, 24, 1}, PictureCase{"sector", 0, 24, 1},
                                           PictureCase{"hall", 0, 24, 1}, PictureCase{"hall", 1, 16, 1},
                                           PictureCase{"hall", 2, 24, 1}, PictureCase{"hall", 3, 13, 1},
                                           PictureCase{"area", 0, 9, 4}, PictureCase{"sector", 0, 6, 9},
                                           PictureCase{"hall", 2, 12, 4}),
                         [](const ::testing::TestParamInfo<PictureCase>& param_info) {
                           const PictureCase& c = param_info.param;
                           return std::string(c.kind) + "_type" + std::to_string(c.floorType) + "_cell" +
                                  std::to_string(c.cell) + "_sheet" + std::to_string(c.sheet);
                         });

// Small scenes whose pixels are known: the non-zero rule, alpha laid once
// over overlaps and over earlier items, mitred corners, discs.
TEST(RasterCanvas, FillsByTheNonZeroRuleWithAlphaLaidOnce) {
  Scene scene;
  scene.width = 40;
  scene.height = 20;
  // Two overlapping squares in one fill, half transparent: the overlap is
  // painted once.
  scene.items.push_back(Fill{{Box(2, 2, 12, 12), Box(6, 6, 16, 16)}, {{200, 0, 0}, 0.5}});
  // A five-pointed star drawn in one stroke of the pen: its centre is wound
  // twice, filled by the non-zero rule (even-odd would leave it empty).
  std::vector<Point> star;
  for (int k = 0; k < 5; ++k) {
    const double angle = -std::numbers::pi / 2 + k * 4 * std::numbers::pi / 5;
    star.push_back({30 + 9 * std::cos(angle), 10 + 9 * std::sin(angle)});
  }
  scene.items.push_back(Fill{{star}, {{0, 0, 200}}});
  // Opaque green, then half-transparent black over part of it.
  scene.items.push_back(Fill{{Box(0, 16, 40, 20)}, {{0, 160, 0}}});
  scene.items.push_back(Fill{{Box(20, 16, 40, 20)}, {{0, 0, 0}, 0.5}});

  const BothDrawings both = DrawBoth(scene);
  ASSERT_TRUE(SameSize(both));
  const RgbPixels& ours = both.ours;
  EXPECT_TRUE(ours.At(4, 4) == ours.At(8, 8)) << "overlap painted twice: " << Shown(ours.At(8, 8));
  EXPECT_TRUE(ours.At(14, 14) == ours.At(8, 8));
  EXPECT_TRUE(ours.At(30, 10) == (Rgb{0, 0, 200})) << "star's centre: " << Shown(ours.At(30, 10));
  EXPECT_FALSE(ours.At(10, 18) == ours.At(30, 18));
  for (const auto& [x, y] : {std::pair{4, 4}, {8, 8}, {14, 14}, {3, 14}, {30, 10}, {30, 3}, {10, 18}, {30, 18}}) {
    EXPECT_TRUE(both.cairo.At(x, y) == ours.At(x, y))
        << "(" << x << ", " << y << "): cairo " << Shown(both.cairo.At(x, y)) << ", ours " << Shown(ours.At(x, y));
  }
}

TEST(RasterCanvas, StrokesHaveButtEndsAndMitredCorners) {
  Scene scene;
  scene.width = 40;
  scene.height = 40;
  // A closed box four pixels wide on whole pixels: its outer corners are
  // filled, as a mitre fills them.
  scene.items.push_back(Stroke{{Box(8, 8, 32, 32)}, true, 4, {{0, 0, 0}}});
  // An open line, one pixel wide on the pixel centres: butt ends stop at its points.
  scene.items.push_back(Stroke{{{{14, 20.5}, {26, 20.5}}}, false, 1, {{200, 0, 0}}});
  const BothDrawings both = DrawBoth(scene);
  ASSERT_TRUE(SameSize(both));
  const std::vector<std::pair<int, int>> inked = {{6, 6},  {33, 6}, {6, 33},  {33, 33},
                                                  {20, 7}, {9, 20}, {14, 20}, {25, 20}};
  const std::vector<std::pair<int, int>> bare = {{5, 5}, {34, 34}, {20, 11}, {13, 20}, {26, 20}, {20, 19}};
  for (const auto& [x, y] : inked) EXPECT_FALSE(both.ours.At(x, y) == kWhite) << x << ", " << y;
  for (const auto& [x, y] : bare) EXPECT_TRUE(both.ours.At(x, y) == kWhite) << x << ", " << y;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      ASSERT_TRUE(both.cairo.At(x, y) == both.ours.At(x, y))
          << "(" << x << ", " << y << "): cairo " << Shown(both.cairo.At(x, y)) << ", ours "
          << Shown(both.ours.At(x, y));
    }
  }
}

// Shapes reaching past the picture are cut to it; broken ones (a point at
// infinity or not a number, a path of one point, no text) draw nothing.
TEST(RasterCanvas, ShapesAreCutToThePictureAndBrokenOnesLeftOut) {
  Scene scene;
  scene.width = 12;
  scene.height = 12;
  const double inf = HUGE_VAL, nan = std::nan("");
  scene.items.push_back(Fill{{Box(-1e12, -100, 5, 5)}, {{0, 0, 0}}});
  scene.items.push_back(Fill{{{{6, 6}, {inf, 6}, {8, 10}}, {{nan, 1}, {9, 9}, {9, 1}}, {}}, {{0, 0, 0}}});
  scene.items.push_back(Disc{{8, 8}, nan, {{0, 0, 0}}});
  scene.items.push_back(Disc{{8, 8}, -3, {{0, 0, 0}}});
  scene.items.push_back(Stroke{{{{8, 8}}, {}}, true, 2, {{0, 0, 0}}});
  scene.items.push_back(Text{{8, 8}, "", Font::kText, 12, {{0, 0, 0}}, TextAnchor::kInkCentre});
  scene.items.push_back(Fill{{Box(10, 10, 1e12, 1e12)}, {{0, 0, 0}}});
  const RgbPixels pixels = RasterizeScene(scene);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      const bool inked = (x < 5 && y < 5) || (x >= 10 && y >= 10);
      EXPECT_TRUE(pixels.At(x, y) == (inked ? Rgb{0, 0, 0} : kWhite)) << x << ", " << y;
    }
  }
}

TEST(RasterCanvas, DiscsCoverTheirInsideOnly) {
  Scene scene;
  scene.width = 30;
  scene.height = 30;
  scene.items.push_back(Disc{{15, 15}, 10, {{0, 100, 0}}});
  const BothDrawings both = DrawBoth(scene);
  ASSERT_TRUE(SameSize(both));
  int differing = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 30; ++x) {
      const double dx = x + 0.5 - 15, dy = y + 0.5 - 15, distance = std::sqrt(dx * dx + dy * dy);
      // Pixels wholly inside or outside the circle are exact; its edge is anti-aliased alike.
      if (distance < 9.2) {
        EXPECT_TRUE(both.ours.At(x, y) == (Rgb{0, 100, 0})) << x << ", " << y;
      }
      if (distance > 10.8) {
        EXPECT_TRUE(both.ours.At(x, y) == kWhite) << x << ", " << y;
      }
      const Rgb a = both.cairo.At(x, y), b = both.ours.At(x, y);
      if (std::abs(a.g - b.g) > 16) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
}

// Text turned upwards (a plot's axis label) reads along the vertical.
TEST(RasterCanvas, UpwardTextStandsOnItsSide) {
  Scene scene;
  scene.width = 40;
  scene.height = 120;
  scene.items.push_back(Text{{20, 60}, "floors", Font::kText, 12, {{0, 0, 0}}, TextAnchor::kMiddle, true});
  const BothDrawings both = DrawBoth(scene);
  ASSERT_TRUE(SameSize(both));
  const InkBox ours = FindInk(both.ours, 0, 0, 40, 120), cairo = FindInk(both.cairo, 0, 0, 40, 120);
  ASSERT_FALSE(ours.Empty());
  EXPECT_GT(ours.bottom - ours.top, 2 * (ours.right - ours.left));
  EXPECT_LE(std::abs(ours.top - cairo.top), 1);
  EXPECT_LE(std::abs(ours.bottom - cairo.bottom), 1);
  EXPECT_LE(std::abs(ours.left - cairo.left), 1);
  EXPECT_LE(std::abs(ours.right - cairo.right), 1);
}

// A histogram drawn by either drawer: bars and labels alike.
TEST(RasterCanvas, HistogramAsCairoDrawsIt) {
  Histogram histogram;
  histogram.title = "rooms per floor";
  histogram.subtitle = "seeds 0 to 999, 1000 floors";
  histogram.xLabel = "rooms";
  histogram.firstValue = 3;
  histogram.counts = {5, 40, 300, 420, 200, 35};
  const Scene scene = DescribeHistogram(histogram);
  const BothDrawings both = DrawBoth(scene);
  ASSERT_TRUE(SameSize(both));
  const HistogramLayout layout = LayOutHistogram(histogram);
  for (std::size_t bin = 0; bin < histogram.counts.size(); ++bin) {
    const int x = (BarLeft(layout, histogram, bin) + BarLeft(layout, histogram, bin + 1)) / 2;
    const int y = (BarTop(layout, histogram.counts[bin]) + layout.plotBottom) / 2;
    EXPECT_TRUE(both.ours.At(x, y) == (Rgb{kBarRgb[0], kBarRgb[1], kBarRgb[2]})) << bin;
  }
  ExpectSameInk(both, 0, 10, layout.width, 30, "title");
  ExpectSameInk(both, 0, layout.plotTop, 40, layout.plotBottom, "count label");
  ExpectSameInk(both, 0, layout.plotBottom + 6, layout.width, layout.plotBottom + 24, "value labels");
}

TEST(RasterCanvas, PngIsDecodableAndHoldsThePixels) {
  Scene scene;
  scene.width = 37;
  scene.height = 11;
  scene.background = {10, 20, 30};
  scene.items.push_back(Fill{{Box(5, 2, 30, 9)}, {{250, 128, 3}}});
  const RgbPixels pixels = RasterizeScene(scene);
  const Pixels png = DecodePng(EncodePng(pixels));
  ASSERT_EQ(png.width, 37);
  ASSERT_EQ(png.height, 11);
  for (int y = 0; y < 11; ++y) {
    for (int x = 0; x < 37; ++x) ASSERT_TRUE(png.At(x, y) == pixels.At(x, y)) << x << ", " << y;
  }
  EXPECT_TRUE(png.At(0, 0) == (Rgb{10, 20, 30}));
  EXPECT_TRUE(png.At(10, 5) == (Rgb{250, 128, 3}));
}

std::string Attribute(const std::string& svg, const std::string& name) {
  std::smatch match;
  if (!std::regex_search(svg, match, std::regex("<svg[^>]* " + name + "=\"([^\"]*)\""))) return "";
  return match[1];
}

TEST(SvgWriter, WellFormedOfTheSceneSizeWithEveryItem) {
  const cli::FloorKind& hall = cli::FloorKinds()[2];
  const cli::RenderRequest request{&hall, 31, 2, "a <&> \"b\".svg", 16, 2};
  const auto floors = cli::MakeFloors(request);
  const Scene scene = DescribePicture(cli::PictureOf(request, floors));
  const std::string svg = SceneSvg(scene);
  EXPECT_EQ(testing::XmlProblem(svg), "");
  EXPECT_EQ(Attribute(svg, "width"), std::to_string(scene.width));
  EXPECT_EQ(Attribute(svg, "height"), std::to_string(scene.height));
  // The root, the background, one element for each item (text that has
  // ink) and the closing tag, each on a line of its own.
  std::size_t elements = 0;
  for (std::size_t at = 0; (at = svg.find("\n<", at)) != std::string::npos; ++at) ++elements;
  std::size_t blank = 0;
  for (const SceneItem& item : scene.items) {
    if (const auto* text = std::get_if<Text>(&item); text && text->text.find_first_not_of(' ') == std::string::npos) {
      ++blank;
    }
  }
  EXPECT_EQ(elements, scene.items.size() - blank + 3);
  EXPECT_NE(svg.find("fill-opacity=\"0.15\""), std::string::npos);
  EXPECT_EQ(testing::XmlProblem(SceneSvg(DescribeHistogram({}))), "");
}

}  // namespace
}  // namespace varnak::render
