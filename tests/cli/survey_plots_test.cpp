/*
 * Checks how counted values become histogram bars and how a survey's plots are labelled. The first
 * test bins maps of value to count under a limit on bins; the second fills a plan and a tally by
 * hand, without running a survey, and reads the labels back.
 */
#include "survey/survey_plots.h"

#include <gtest/gtest.h>

namespace varnak::cli {
namespace {

TEST(BinnedHistogram, KeepsEveryCountInABinOfRoundEdges) {
  struct Case {
    std::map<int, std::uint64_t> counts;
    std::size_t maxBins;
    std::int64_t firstValue, binWidth;
    std::vector<std::uint64_t> bins;
  };
  const Case cases[] = {
      {{{4, 7}}, 60, 4, 1, {7}},                             // one value
      {{{3, 1}, {5, 2}}, 60, 3, 1, {1, 0, 2}},               // a gap stays an empty bar
      {{{-1, 2}, {0, 1}, {2, 5}}, 60, -1, 1, {2, 1, 0, 5}},  // "no way" distances come first
      {{{101, 1}, {150, 2}, {219, 3}}, 10, 96, 12, {1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 3}},
      {{{-3, 1}, {4, 1}}, 2, -4, 4, {1, 0, 1}},  // negative start rounds down
  };
  for (const Case& c : cases) {
    const render::Histogram h = BinnedHistogram(c.counts, c.maxBins);
    EXPECT_EQ(h.firstValue, c.firstValue);
    EXPECT_EQ(h.binWidth, c.binWidth);
    EXPECT_EQ(h.counts, c.bins);
    // Rounding the start down to a multiple of the width can cost one extra bin: 101 to 219 fits
    // ten bins of 12 from 101, but counted from 96 the value 219 lands in an eleventh.
    EXPECT_LE(h.counts.size(), c.maxBins + 1);
  }
  EXPECT_TRUE(BinnedHistogram({}, 60).counts.empty());
}

TEST(SurveyPlots, NameTheGeneratorTheSeedRangeAndWhatWasCounted) {
  SurveyPlan plan;
  plan.kind = &FloorKinds()[2];
  plan.floorType = 2;
  plan.from = 4294967290u;
  plan.count = 10;  // wraps past the last seed
  SurveyResult result;
  result.tally.rooms.Add(1, 10);
  result.tally.draws.Add(150, 4);
  result.tally.draws.Add(260, 6);
  const std::vector<SurveyPlot> plots = SurveyPlots(plan, result);
  ASSERT_EQ(plots.size(), 4u);
  EXPECT_EQ(plots[0].fileName, "rooms.svg");
  EXPECT_EQ(plots[0].histogram.title, "hall floor type 2: rooms per floor");
  EXPECT_EQ(plots[0].histogram.subtitle, "seeds 4294967290 to 3, 10 floors");
  EXPECT_EQ(plots[2].fileName, "draws.svg");
  // The lowest and highest draw counts sit in the end bins, which together hold all 4 + 6 floors.
  EXPECT_EQ(plots[2].histogram.counts.front() + plots[2].histogram.counts.back(), 10u);
  plan.kind = &FloorKinds()[1];
  // With this step the subtitle names the step instead of the last seed.
  plan.stride = 7;
  EXPECT_EQ(SurveyPlots(plan, result)[1].histogram.title, "sector: open cells per floor");
  EXPECT_EQ(SurveyPlots(plan, result)[1].histogram.subtitle, "seeds 4294967290, step 7, 10 floors");
}

}  // namespace
}  // namespace varnak::cli
