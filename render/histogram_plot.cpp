// Histograms of survey tallies described as scenes: bars, axes, ticks and
// labels, drawn by the build's drawer.

#include "render/histogram_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "render/drawing.h"

namespace varnak::render {

namespace {

// Turns counted values into a drawable picture in two stages: LayOutHistogram fixes the pixel area
// and the axis steps, then DescribeHistogram turns that layout and the counts into scene items,
// which DrawHistogram hands to DrawSceneFile. BarLeft and BarTop are the one mapping from bins and
// counts to pixels, shared by bars, grid lines and ticks, so these stay aligned. The order of the
// items matters, since later ones cover earlier ones: grid, then bars, then axes.
constexpr int kWidth = 760;
constexpr int kHeight = 440;
constexpr int kLeft = 86;  // room for the count labels and the y label
constexpr int kRight = 24;
constexpr int kTop = 64;     // title and subtitle
constexpr int kBottom = 62;  // value labels and the x label
constexpr Rgb kAxis{40, 40, 40};
constexpr Rgb kGrid{225, 225, 225};

}  // namespace

// Walks 1, 2, 5, 10, 20, 50 and so on, and returns the first that is not below span / ticks
// rounded up. A span of 42 with 5 ticks needs at least 9, so the step is 10. `ticks` must be
// positive, since it divides.
std::uint64_t NiceStep(std::uint64_t span, int ticks) {
  const std::uint64_t least =
      std::max<std::uint64_t>(1, (span + static_cast<std::uint64_t>(ticks) - 1) / static_cast<std::uint64_t>(ticks));
  for (std::uint64_t power = 1;; power *= 10) {
    for (std::uint64_t factor : {1u, 2u, 5u}) {
      if (factor * power >= least) return factor * power;
    }
    // Stops once 5e18 has been tried: the next round would reach 2e19, past the 64-bit limit of
    // about 1.8e19.
    if (power > UINT64_MAX / 100) return UINT64_MAX;
  }
}

// Divides by 1000 until the value rounds to at most three whole digits, then picks the decimals by
// size: 1234567 becomes 1.234567 and prints as "1.23M". Counts below 1000 are printed exactly,
// from the integer.
std::string ShortCount(std::uint64_t count) {
  static constexpr const char* kUnits[] = {"", "k", "M", "G", "T", "P", "E"};
  double value = static_cast<double>(count);
  int unit = 0;
  // 999999 is "1.00M", not "1000k".
  while (value >= 999.5 && unit < 6) {
    value /= 1000;
    ++unit;
  }
  char text[32];
  // At most twenty digits, or a number below 1000 with its unit: always fits.
  if (unit == 0) {
    (void)std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(count));
  } else {
    (void)std::snprintf(text, sizeof text,
                        value < 10    ? "%.2f%s"
                        : value < 100 ? "%.1f%s"
                                      : "%.0f%s",
                        value, kUnits[unit]);
  }
  return text;
}

HistogramLayout LayOutHistogram(const Histogram& histogram) {
  HistogramLayout layout;
  layout.width = kWidth;
  layout.height = kHeight;
  layout.plotLeft = kLeft;
  layout.plotTop = kTop;
  layout.plotRight = kWidth - kRight;
  layout.plotBottom = kHeight - kBottom;
  const std::uint64_t largest =
      histogram.counts.empty() ? 0 : *std::max_element(histogram.counts.begin(), histogram.counts.end());
  // A histogram that is empty or holds only zeros is scaled as if its largest count were 1, so
  // yMax is never 0 there and BarTop can divide by it.
  layout.yStep = NiceStep(std::max<std::uint64_t>(largest, 1), 5);
  // The largest count rounded up to a whole step, so that the top grid line lies on the plot's
  // upper edge: 42 with step 10 gives 51 / 10 * 10 = 50.
  layout.yMax = (std::max<std::uint64_t>(largest, 1) + layout.yStep - 1) / layout.yStep * layout.yStep;
  layout.xStep = static_cast<std::size_t>(NiceStep(std::max<std::size_t>(histogram.counts.size(), 1), 10));
  return layout;
}

// Each edge is computed from the bin's number instead of adding up a rounded width, so rounding
// does not build up. With 100 bins over 650 pixels, bins 1, 2 and 3 start at 92, 99 and 105. `bin`
// may equal the number of bins, which gives plotRight.
int BarLeft(const HistogramLayout& layout, const Histogram& histogram, std::size_t bin) {
  const std::size_t bins = std::max<std::size_t>(histogram.counts.size(), 1);
  return layout.plotLeft + static_cast<int>(static_cast<double>(layout.plotRight - layout.plotLeft) *
                                            static_cast<double>(bin) / static_cast<double>(bins));
}

// Rounds the height to whole pixels: 42 of 50 over 314 pixels is 263.76, so the bar is 264 high
// and starts at row 114.
int BarTop(const HistogramLayout& layout, std::uint64_t count) {
  const double share = static_cast<double>(count) / static_cast<double>(layout.yMax);
  return layout.plotBottom - static_cast<int>(std::lround(share * (layout.plotBottom - layout.plotTop)));
}

Scene DescribeHistogram(const Histogram& histogram) {
  const HistogramLayout layout = LayOutHistogram(histogram);
  Scene scene;
  scene.width = layout.width;
  scene.height = layout.height;
  auto text = [&](double x, double y, std::string words, Font font, double size, Rgb colour, TextAnchor anchor) {
    scene.items.push_back(Text{{x, y}, std::move(words), font, size, {colour}, anchor});
  };
  auto fill = [&](std::vector<std::vector<Point>> boxes, Rgb colour) {
    // Without any boxes no item is added, as when no bar is visible.
    if (!boxes.empty()) scene.items.emplace_back(Fill{std::move(boxes), Paint{colour, 1.0}});
  };
  text(16, 26, histogram.title, Font::kTitle, 16, kInkColour, TextAnchor::kStart);
  text(16, 46, histogram.subtitle, Font::kText, 12, {70, 70, 70}, TextAnchor::kStart);

  // Count axis: grid lines and labels at every step.
  for (std::uint64_t tick = 0; tick <= layout.yMax; tick += layout.yStep) {
    const int y = BarTop(layout, tick);
    // The line for tick 0 falls on the same pixel row as the horizontal axis, which is drawn later
    // and covers it.
    fill({Box(layout.plotLeft, y, layout.plotRight, y + 1)}, kGrid);
    text(layout.plotLeft - 6, y + 4, ShortCount(tick), Font::kText, 11, kAxis, TextAnchor::kEnd);
    // Leaves before the addition could wrap past 64 bits, which would keep tick <= yMax true and
    // the loop running.
    if (layout.yMax - tick < layout.yStep) break;
  }

  std::vector<std::vector<Point>> bars;
  for (std::size_t bin = 0; bin < histogram.counts.size(); ++bin) {
    const int left = BarLeft(layout, histogram, bin), right = BarLeft(layout, histogram, bin + 1);
    const int top = BarTop(layout, histogram.counts[bin]);
    // A one-pixel gap between bars while they are wide enough to show it.
    const int gap = right - left > 3 ? 1 : 0;
    // A small count can round to no height, and with more bins than pixels some bars have no
    // width; neither gets a box.
    if (top < layout.plotBottom && right - gap > left) bars.push_back(Box(left, top, right - gap, layout.plotBottom));
  }
  fill(std::move(bars), {kBarRgb[0], kBarRgb[1], kBarRgb[2]});

  // Value axis: a label under every xStep-th bin (its lowest value).
  fill({Box(layout.plotLeft, layout.plotBottom, layout.plotRight, layout.plotBottom + 1),
        Box(layout.plotLeft - 1, layout.plotTop, layout.plotLeft, layout.plotBottom + 1)},
       kAxis);
  for (std::size_t bin = 0; bin < histogram.counts.size(); bin += layout.xStep) {
    const int left = BarLeft(layout, histogram, bin), right = BarLeft(layout, histogram, bin + 1);
    const std::string label =
        std::to_string(histogram.firstValue + static_cast<std::int64_t>(bin) * histogram.binWidth);
    // A bin of one value is labelled under its bar's middle; a wider bin at its left edge, where
    // its lowest value begins.
    const double centre = histogram.binWidth == 1 ? (left + right) / 2.0 : left;
    // Cut to a whole pixel so that the tick stays sharp: a centre of 95.5 fills the column from 95
    // to 96.
    fill({Box(std::floor(centre), layout.plotBottom, std::floor(centre) + 1, layout.plotBottom + 5)}, kAxis);
    text(centre, layout.plotBottom + 18, label, Font::kText, 11, kAxis, TextAnchor::kMiddle);
  }

  std::string xLabel = histogram.xLabel;
  if (histogram.binWidth != 1) xLabel += " (bars of " + std::to_string(histogram.binWidth) + ")";
  text((layout.plotLeft + layout.plotRight) / 2.0, layout.height - 16, xLabel, Font::kText, 12, kAxis,
       TextAnchor::kMiddle);
  // Built directly because the `text` helper has no parameter for `upward`, the last field here.
  scene.items.push_back(Text{{20, (layout.plotTop + layout.plotBottom) / 2.0},
                             histogram.yLabel,
                             Font::kText,
                             12,
                             {kAxis},
                             TextAnchor::kMiddle,
                             true});
  return scene;
}

Image DrawHistogram(const Histogram& histogram, ImageFormat format) {
  return DrawSceneFile(DescribeHistogram(histogram), format);
}

}  // namespace varnak::render
