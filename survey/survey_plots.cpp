// Histograms of a survey binned to a readable number of bars, and the four
// plots of a survey with their titles and file names.
#include "survey_plots.h"

#include <algorithm>

namespace varnak::cli {

namespace {

constexpr std::size_t kMaxBins = 60;

std::string SeedRange(const SurveyPlan& plan) {
  // Summed in 64 bits and cut to 32 when printed, because seeds wrap: from 4294967290 with 10
  // floors and step 1 the sum is 4294967299, shown as seed 3. It is used only when count is above
  // 1.
  const std::uint64_t last = plan.from + (plan.count - 1) * std::uint64_t{plan.stride};
  std::string text = "seeds " + std::to_string(plan.from);
  if (plan.count > 1) {
    text += plan.stride == 1 ? " to " + std::to_string(static_cast<std::uint32_t>(last))
                             : ", step " + std::to_string(plan.stride);
  }
  return text + ", " + std::to_string(plan.count) + (plan.count == 1 ? " floor" : " floors");
}

std::string Subject(const SurveyPlan& plan) {
  std::string subject(plan.kind->name);
  if (plan.kind->takesFloorType) subject += " floor type " + std::to_string(plan.floorType);
  return subject;
}

}  // namespace

render::Histogram BinnedHistogram(const std::map<int, std::uint64_t>& counts, std::size_t maxBins) {
  render::Histogram h;
  if (counts.empty()) return h;
  // The map is ordered by value, so its two ends are the extremes. They are widened to 64 bits so
  // that hi - lo + 1 cannot overflow an int.
  const std::int64_t lo = counts.begin()->first;
  const std::int64_t hi = counts.rbegin()->first;
  const auto span = static_cast<std::uint64_t>(hi - lo + 1);
  // At least 1, so that a maxBins of 0 does not divide by zero.
  const auto bins = static_cast<std::uint64_t>(std::max<std::size_t>(maxBins, 1));
  // Rounded up: values 0 to 130 span 131, and with 60 bins (131 + 59) / 60 gives a width of 3.
  h.binWidth = static_cast<std::int64_t>((span + bins - 1) / bins);
  // Bins start on multiples of their width, so their edges are round numbers.
  h.firstValue = lo - ((lo % h.binWidth) + h.binWidth) % h.binWidth;
  h.counts.assign(static_cast<std::size_t>((hi - h.firstValue) / h.binWidth + 1), 0);
  // firstValue is never above the lowest value, so the difference is never negative and the
  // division picks the right bar. With width 3 and a lowest value of -1, firstValue is -3: -1
  // falls in bar 0 and 0 in bar 1.
  for (const auto& [value, n] : counts) h.counts[static_cast<std::size_t>((value - h.firstValue) / h.binWidth)] += n;
  return h;
}

std::vector<SurveyPlot> SurveyPlots(const SurveyPlan& plan, const SurveyResult& result) {
  const SurveyTally& t = result.tally;
  struct Source {
    const char* fileName;
    const char* title;
    const char* xLabel;
    const Histogram* counts;
  };
  // The rows are tied to kSurveyPlotNames by index, so both must keep the same order. The pointers
  // lead into the result's tally and are used only within this call.
  const Source sources[] = {
      {kSurveyPlotNames[0], "rooms per floor", "rooms", &t.rooms},
      {kSurveyPlotNames[1], "open cells per floor", "cells of floor, doors and corridors", &t.floorCells},
      {kSurveyPlotNames[2], "random draws per floor", "draws", &t.draws},
      {kSurveyPlotNames[3], "walking distance from entrance to stairs", "steps (-1: not reachable)", &t.stairsDistance},
  };
  std::vector<SurveyPlot> plots;
  for (const Source& source : sources) {
    render::Histogram h = BinnedHistogram(source.counts->Counts(), kMaxBins);
    h.title = Subject(plan) + ": " + source.title;
    h.subtitle = SeedRange(plan);
    h.xLabel = source.xLabel;
    plots.push_back({source.fileName, std::move(h)});
  }
  return plots;
}

}  // namespace varnak::cli
