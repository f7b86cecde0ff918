/*
 * Checks the histogram drawing from its number helpers to its pixels. NiceStep and ShortCount are
 * tested on plain values; the bar test then lays out a histogram, draws it and looks for each bar
 * at the position that BarLeft and BarTop give. The last test draws SVG and checks that it is
 * sound XML.
 */
#include "render/histogram_plot.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "png_pixels.h"
#include "xml_check.h"

namespace varnak::render {
namespace {

TEST(HistogramPlot, NiceStepIsOneTwoOrFiveTimesAPowerOfTen) {
  struct Case {
    std::uint64_t span;
    int ticks;
    std::uint64_t step;
  };
  // The step is the smallest allowed one that covers the span within the given ticks, and never
  // below 1: 11 / 5 = 2.2 goes up to 5, and 1001 / 10 = 100.1 goes up to 200.
  for (const Case& c : {Case{0, 5, 1}, Case{1, 5, 1}, Case{5, 5, 1}, Case{6, 5, 2}, Case{10, 5, 2}, Case{11, 5, 5},
                        Case{26, 5, 10}, Case{1000, 10, 100}, Case{1001, 10, 200}, Case{4294967296, 5, 1000000000}}) {
    EXPECT_EQ(NiceStep(c.span, c.ticks), c.step) << c.span << " / " << c.ticks;
  }
}

// Three digits are kept from 1000 on. Rounding can reach the next unit: 999999 becomes 1.00M, not
// 1000k, while 999499 stays at 999k.
TEST(HistogramPlot, ShortCounts) {
  const std::vector<std::pair<std::uint64_t, std::string>> cases = {
      {0, "0"},          {999, "999"},     {1000, "1.00k"},    {12500, "12.5k"},
      {999999, "1.00M"}, {999499, "999k"}, {3200000, "3.20M"}, {4294967296, "4.29G"}};
  for (const auto& [count, text] : cases) EXPECT_EQ(ShortCount(count), text) << count;
}

// Each bar reaches exactly the height of its count on the count axis.
TEST(HistogramPlot, BarHeightsFollowTheCounts) {
  for (const std::vector<std::uint64_t>& counts :
       {std::vector<std::uint64_t>{0, 5, 10, 3, 7}, std::vector<std::uint64_t>{4294967296, 1, 2147483648},
        std::vector<std::uint64_t>(300, 9)}) {
    Histogram histogram{"rooms per floor", "seeds 0 to 99", "rooms", "floors", 3, 1, counts};
    const HistogramLayout layout = LayOutHistogram(histogram);
    // The axis must reach the largest count and end on a whole step, with at most six steps.
    EXPECT_GE(layout.yMax, *std::max_element(counts.begin(), counts.end()));
    EXPECT_EQ(layout.yMax % layout.yStep, 0u);
    EXPECT_LE(layout.yMax / layout.yStep, 6u);
    const testing::Pixels pixels = testing::DecodePng(DrawHistogram(histogram, ImageFormat::kPng).bytes);
    ASSERT_EQ(pixels.width, layout.width);
    const Rgb bar{kBarRgb[0], kBarRgb[1], kBarRgb[2]};
    for (std::size_t bin = 0; bin < counts.size(); ++bin) {
      const int x = BarLeft(layout, histogram, bin);  // the bar's first column
      const int top = BarTop(layout, counts[bin]);
      // A bar without height has no pixel of its own to read, so just the space above it is
      // checked.
      if (top < layout.plotBottom) {
        EXPECT_EQ(pixels.At(x, top), bar) << "bin " << bin;
      }
      EXPECT_FALSE(pixels.At(x, top - 2) == bar) << "bin " << bin << " reaches above its count";
    }
  }
}

TEST(HistogramPlot, SvgIsWellFormedAlsoWhenEmpty) {
  // No bins and bins that are all zero both leave no largest count to scale by, yet a sound
  // picture must result.
  for (const std::vector<std::uint64_t>& counts :
       {std::vector<std::uint64_t>{}, std::vector<std::uint64_t>{0, 0}, std::vector<std::uint64_t>{1, 20000, 300}}) {
    Histogram histogram{"draws <per> floor & more", "seeds 0 to 4294967295", "draws", "floors", 100, 50, counts};
    const Image image = DrawHistogram(histogram, ImageFormat::kSvg);
    ASSERT_EQ(image.error, "");
    EXPECT_EQ(testing::XmlProblem(image.bytes), "");
  }
}

}  // namespace
}  // namespace varnak::render
