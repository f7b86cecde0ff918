#pragma once

// Plots of counted values (for surveys of many floors): one bar per bin,
// with both axes ticked and labelled, a title and a subtitle (the seed range).

#include <cstdint>
#include <string>
#include <vector>

#include "render/image_file.h"
#include "render/scene.h"

namespace varnak::render {

struct Histogram {
  std::string title;     // what was counted, e.g. "rooms per floor"
  std::string subtitle;  // e.g. "seeds 0 to 4294967295, 4294967296 floors"
  std::string xLabel;    // the value's name, e.g. "rooms"
  std::string yLabel = "floors";
  std::int64_t firstValue = 0;  // bin i holds the values firstValue + i*binWidth ... + binWidth - 1
  std::int64_t binWidth = 1;
  std::vector<std::uint64_t> counts;
};

// The plot area and scales, in pixels from the picture's top-left corner.
struct HistogramLayout {
  int width = 0;
  int height = 0;
  int plotLeft = 0, plotTop = 0, plotRight = 0, plotBottom = 0;
  std::uint64_t yMax = 0;   // the count at the top of the y axis
  std::uint64_t yStep = 0;  // between y ticks
  std::size_t xStep = 1;    // bins between x labels
};

// The tick step for an axis from 0 to about `span` with at most `ticks`
// steps: 1, 2 or 5 times a power of ten.
std::uint64_t NiceStep(std::uint64_t span, int ticks);

// "950", "12.5k", "3.2M", "4.29G": short labels for large counts.
std::string ShortCount(std::uint64_t count);

HistogramLayout LayOutHistogram(const Histogram& histogram);

// The bar of bin i spans the whole pixels [BarLeft(i), BarLeft(i+1)) of x.
int BarLeft(const HistogramLayout& layout, const Histogram& histogram, std::size_t bin);
// The top pixel row of a bar of this count (plotBottom for 0).
int BarTop(const HistogramLayout& layout, std::uint64_t count);

inline constexpr std::uint8_t kBarRgb[3] = {70, 110, 170};

// What the plot shows, laid out as LayOutHistogram says.
Scene DescribeHistogram(const Histogram& histogram);

Image DrawHistogram(const Histogram& histogram, ImageFormat format);

}  // namespace varnak::render
