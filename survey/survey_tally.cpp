// Adding one seed's facts to a tally and merging tallies.
#include "survey_tally.h"

#include <algorithm>

namespace varnak::cli {

namespace {

// Earlier index wins a tie, so the result does not depend on merge order.
void KeepSmaller(Extreme& e, const Extreme& other) {
  if (!other.set) return;
  if (!e.set || other.value < e.value || (other.value == e.value && other.index < e.index)) e = other;
}

// A tie goes to the earlier index here too, not to the later one.
void KeepLarger(Extreme& e, const Extreme& other) {
  if (!other.set) return;
  if (!e.set || other.value > e.value || (other.value == e.value && other.index < e.index)) e = other;
}

// Both lists must be sorted by index, then rule. Each holds the earliest entries of its own seeds
// up to the cap, so cutting the merged list at the cap still leaves the earliest of both together.
void MergeList(std::vector<ListedSeed>& list, const std::vector<ListedSeed>& other, std::size_t cap) {
  std::vector<ListedSeed> merged;
  merged.reserve(std::min(cap, list.size() + other.size()));
  std::merge(list.begin(), list.end(), other.begin(), other.end(), std::back_inserter(merged),
             [](const ListedSeed& a, const ListedSeed& b) {
               return a.index != b.index ? a.index < b.index : a.rule < b.rule;
             });
  if (merged.size() > cap) merged.resize(cap);
  list = std::move(merged);
}

}  // namespace

// An empty dense_ means no dense value was counted; otherwise it has kDenseValues slots, so the
// loop can index both arrays alike.
void Histogram::Merge(const Histogram& other) {
  if (!other.dense_.empty()) {
    if (dense_.empty()) dense_.resize(kDenseValues);
    for (std::size_t i = 0; i < kDenseValues; ++i) dense_[i] += other.dense_[i];
  }
  for (const auto& [value, n] : other.sparse_) sparse_[value] += n;
}

// Slot i stands for value i - 1, so slot 0 is value -1, the distance of a floor with no way to its
// stairs.
std::map<int, std::uint64_t> Histogram::Counts() const {
  std::map<int, std::uint64_t> counts = sparse_;
  for (std::size_t i = 0; i < dense_.size(); ++i) {
    if (dense_[i] != 0) counts[static_cast<int>(i) - 1] += dense_[i];
  }
  return counts;
}

void SurveyTally::Add(const SeedFacts& facts) {
  // Seeds come to one tally in index order, so appending keeps lists sorted.
  ++seeds;
  // Rules are taken in ascending order, which gives one seed's entries the order MergeList
  // expects.
  for (int r = 0; r < kSurveyRuleCount; ++r) {
    if ((facts.violations & RuleBit(static_cast<SurveyRule>(r))) == 0) continue;
    ++violations;
    ++byRule[static_cast<std::size_t>(r)];
    if (violationList.size() < kListedViolations) {
      violationList.push_back({facts.index, facts.seed, static_cast<SurveyRule>(r)});
    }
  }
  if (facts.fallback) {
    ++fallbacks;
    // The rule is a filler here: a fallback is no violation.
    if (fallbackList.size() < kListedFallbacks) fallbackList.push_back({facts.index, facts.seed, SurveyRule::kCode});
  }
  // A runaway counts as a seed and a violation but goes no further, since its draws are just the
  // budget and its measures are defaults that would distort the extremes and histograms.
  if ((facts.violations & RuleBit(SurveyRule::kRunaway)) != 0) return;
  ++finished;
  drawSum += facts.draws;
  digest += facts.floorHash;
  if (facts.bare) ++bare;
  const Extreme e{facts.draws, facts.seed, facts.index, true};
  KeepSmaller(drawMin, e);
  KeepLarger(drawMax, e);
  rooms.Add(facts.rooms);
  floorCells.Add(facts.floorCells);
  stairsDistance.Add(facts.stairsDistance);
  draws.Add(static_cast<int>(facts.draws));  // below the draw budget, so it fits
}

// Sums, extremes and capped lists each come out the same whichever tally is merged first, so
// blocks can be merged as they finish. The two tallies must not share seeds, or those would count
// twice.
void SurveyTally::Merge(const SurveyTally& other) {
  seeds += other.seeds;
  violations += other.violations;
  for (std::size_t r = 0; r < byRule.size(); ++r) byRule[r] += other.byRule[r];
  MergeList(violationList, other.violationList, kListedViolations);
  fallbacks += other.fallbacks;
  MergeList(fallbackList, other.fallbackList, kListedFallbacks);
  finished += other.finished;
  drawSum += other.drawSum;
  digest += other.digest;
  bare += other.bare;
  KeepSmaller(drawMin, other.drawMin);
  KeepLarger(drawMax, other.drawMax);
  rooms.Merge(other.rooms);
  floorCells.Merge(other.floorCells);
  stairsDistance.Merge(other.stairsDistance);
  draws.Merge(other.draws);
}

}  // namespace varnak::cli
