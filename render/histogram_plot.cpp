// Histograms of survey tallies drawn with cairo: bars, axes, ticks and labels.

#include "render/histogram_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "render/cairo_canvas.h"

namespace varnak::render {

namespace {

constexpr int kWidth = 760;
constexpr int kHeight = 440;
constexpr int kLeft = 86;  // room for the count labels and the y label
constexpr int kRight = 24;
constexpr int kTop = 64;     // title and subtitle
constexpr int kBottom = 62;  // value labels and the x label
constexpr Rgb kAxis{40, 40, 40};
constexpr Rgb kGrid{225, 225, 225};

}  // namespace

std::uint64_t NiceStep(std::uint64_t span, int ticks) {
  const std::uint64_t least =
      std::max<std::uint64_t>(1, (span + static_cast<std::uint64_t>(ticks) - 1) / static_cast<std::uint64_t>(ticks));
  for (std::uint64_t power = 1;; power *= 10) {
    for (std::uint64_t factor : {1u, 2u, 5u}) {
      if (factor * power >= least) return factor * power;
    }
    if (power > UINT64_MAX / 100) return UINT64_MAX;
  }
}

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
  if (unit == 0) {
    std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(count));
  } else {
    std::snprintf(text, sizeof text, value < 10 ? "%.2f%s" : value < 100 ? "%.1f%s" : "%.0f%s", value, kUnits[unit]);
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
  layout.yStep = NiceStep(std::max<std::uint64_t>(largest, 1), 5);
  layout.yMax = (std::max<std::uint64_t>(largest, 1) + layout.yStep - 1) / layout.yStep * layout.yStep;
  layout.xStep = static_cast<std::size_t>(NiceStep(std::max<std::size_t>(histogram.counts.size(), 1), 10));
  return layout;
}

int BarLeft(const HistogramLayout& layout, const Histogram& histogram, std::size_t bin) {
  const std::size_t bins = std::max<std::size_t>(histogram.counts.size(), 1);
  return layout.plotLeft + static_cast<int>(static_cast<double>(layout.plotRight - layout.plotLeft) *
                                            static_cast<double>(bin) / static_cast<double>(bins));
}

int BarTop(const HistogramLayout& layout, std::uint64_t count) {
  const double share = static_cast<double>(count) / static_cast<double>(layout.yMax);
  return layout.plotBottom - static_cast<int>(std::lround(share * (layout.plotBottom - layout.plotTop)));
}

Image DrawHistogram(const Histogram& histogram, ImageFormat format) {
  const HistogramLayout layout = LayOutHistogram(histogram);
  Canvas canvas(format, layout.width, layout.height);
  cairo_t* cr = canvas.cr();
  SetColour(cr, {255, 255, 255});
  cairo_paint(cr);

  SetColour(cr, kInkColour);
  SelectFont(cr, Font::kTitle, 16);
  DrawText(cr, 16, 26, histogram.title);
  SelectFont(cr, Font::kText, 12);
  SetColour(cr, {70, 70, 70});
  DrawText(cr, 16, 46, histogram.subtitle);

  // Count axis: grid lines and labels at every step.
  SelectFont(cr, Font::kText, 11);
  for (std::uint64_t tick = 0; tick <= layout.yMax; tick += layout.yStep) {
    const int y = BarTop(layout, tick);
    SetColour(cr, kGrid);
    cairo_rectangle(cr, layout.plotLeft, y, layout.plotRight - layout.plotLeft, 1);
    cairo_fill(cr);
    SetColour(cr, kAxis);
    const std::string label = ShortCount(tick);
    DrawText(cr, layout.plotLeft - 6 - TextWidth(cr, label), y + 4, label);
    if (layout.yMax - tick < layout.yStep) break;
  }

  SetColour(cr, {kBarRgb[0], kBarRgb[1], kBarRgb[2]});
  for (std::size_t bin = 0; bin < histogram.counts.size(); ++bin) {
    const int left = BarLeft(layout, histogram, bin), right = BarLeft(layout, histogram, bin + 1);
    const int top = BarTop(layout, histogram.counts[bin]);
    // A one-pixel gap between bars while they are wide enough to show it.
    const int gap = right - left > 3 ? 1 : 0;
    cairo_rectangle(cr, left, top, right - left - gap, layout.plotBottom - top);
  }
  cairo_fill(cr);

  // Value axis: a label under every xStep-th bin (its lowest value).
  SetColour(cr, kAxis);
  cairo_rectangle(cr, layout.plotLeft, layout.plotBottom, layout.plotRight - layout.plotLeft, 1);
  cairo_rectangle(cr, layout.plotLeft - 1, layout.plotTop, 1, layout.plotBottom - layout.plotTop + 1);
  cairo_fill(cr);
  for (std::size_t bin = 0; bin < histogram.counts.size(); bin += layout.xStep) {
    const int left = BarLeft(layout, histogram, bin), right = BarLeft(layout, histogram, bin + 1);
    const std::string label =
        std::to_string(histogram.firstValue + static_cast<std::int64_t>(bin) * histogram.binWidth);
    const double centre = histogram.binWidth == 1 ? (left + right) / 2.0 : left;
    cairo_rectangle(cr, std::floor(centre), layout.plotBottom, 1, 5);
    cairo_fill(cr);
    DrawText(cr, centre - TextWidth(cr, label) / 2, layout.plotBottom + 18, label);
  }

  SelectFont(cr, Font::kText, 12);
  std::string xLabel = histogram.xLabel;
  if (histogram.binWidth != 1) xLabel += " (bars of " + std::to_string(histogram.binWidth) + ")";
  DrawText(cr, (layout.plotLeft + layout.plotRight) / 2.0 - TextWidth(cr, xLabel) / 2, layout.height - 16, xLabel);
  cairo_save(cr);
  cairo_translate(cr, 20, (layout.plotTop + layout.plotBottom) / 2.0 + TextWidth(cr, histogram.yLabel) / 2);
  cairo_rotate(cr, -M_PI / 2);
  DrawText(cr, 0, 0, histogram.yLabel);
  cairo_restore(cr);
  return canvas.Finish();
}

}  // namespace varnak::render
