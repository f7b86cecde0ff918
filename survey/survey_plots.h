// The survey's plots: its histograms binned and titled for drawing.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "render/histogram_plot.h"
#include "survey_run.h"

namespace varnak::cli {

// A histogram of counted values, binned so that it stays readable: at most
// `maxBins` bars, each the same whole number of values wide.
render::Histogram BinnedHistogram(const std::map<int, std::uint64_t>& counts, std::size_t maxBins);

// One plot of the survey: its file name in the plots folder and the plot.
struct SurveyPlot {
  std::string fileName;
  render::Histogram histogram;
};

// The file names of the four plots, in the order SurveyPlots gives them.
inline constexpr const char* kSurveyPlotNames[] = {"rooms.svg", "floor-cells.svg", "draws.svg", "stairs-distance.svg"};

// The four plots of a survey (rooms, carved floor cells, draws per floor,
// entrance-to-stairs distance), titled with the generator and seed range.
std::vector<SurveyPlot> SurveyPlots(const SurveyPlan& plan, const SurveyResult& result);

}  // namespace varnak::cli
