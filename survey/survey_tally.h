// What a survey keeps of its seeds: per-rule counts, listed seeds, extremes
// and histograms, merged alike whatever the thread count.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "survey_rules.h"

namespace varnak::cli {

// What the survey learnt about one seed. `index` is its place in the survey,
// which orders everything that is listed.
struct SeedFacts {
  std::uint64_t index = 0;
  std::uint32_t seed = 0;
  RuleMask violations = 0;
  bool fallback = false;
  std::uint64_t draws = 0;
  int rooms = 0;
  int floorCells = 0;
  int stairsDistance = -1;
  bool bare = false;            // a hall with nothing scattered on it (no 18, 19 or 20)
  std::uint64_t floorHash = 0;  // the catalog's hash of its floor file; 0 unhashed or a runaway
};

// A smallest or largest value and the first seed that had it.
struct Extreme {
  std::uint64_t value = 0;
  std::uint32_t seed = 0;
  std::uint64_t index = 0;
  bool set = false;
};

struct ListedSeed {
  std::uint64_t index = 0;
  std::uint32_t seed = 0;
  SurveyRule rule = SurveyRule::kCode;  // violations only

  friend bool operator==(const ListedSeed&, const ListedSeed&) = default;
};

// Counts per value. The values a survey meets by the million (-1 up to
// kDenseValues - 2) are counted in an array, any other value in a map.
class Histogram {
 public:
  void Add(int value, std::uint64_t n = 1) {
    const auto slot = static_cast<std::size_t>(static_cast<std::int64_t>(value) + 1);
    if (slot >= kDenseValues) {
      sparse_[value] += n;
      return;
    }
    if (dense_.empty()) dense_.resize(kDenseValues);
    dense_[slot] += n;
  }
  void Merge(const Histogram& other);
  // Every value counted, ascending, with its count.
  std::map<int, std::uint64_t> Counts() const;

 private:
  static constexpr std::size_t kDenseValues = 1024;
  std::vector<std::uint64_t> dense_;  // [value + 1]; sized on the first dense value
  std::map<int, std::uint64_t> sparse_;
};

inline constexpr std::size_t kListedViolations = 1000;
inline constexpr std::size_t kListedFallbacks = 10000;

// Totals over any set of seeds. Merging tallies of disjoint seed sets gives
// the same tally in any order, so the thread count cannot change it.
struct SurveyTally {
  std::uint64_t seeds = 0;
  std::uint64_t violations = 0;  // (seed, rule) pairs
  std::array<std::uint64_t, kSurveyRuleCount> byRule{};
  std::vector<ListedSeed> violationList;  // the first kListedViolations, in survey order
  std::uint64_t fallbacks = 0;
  std::vector<ListedSeed> fallbackList;  // the first kListedFallbacks
  // Draws and the histograms cover the finished floors (runaways excluded).
  std::uint64_t finished = 0;
  std::uint64_t drawSum = 0;
  Extreme drawMin, drawMax;
  Histogram rooms, floorCells, stairsDistance, draws;
  std::uint64_t bare = 0;  // finished halls with nothing scattered
  // The floor hashes of the finished floors summed mod 2^64: the same in any
  // order of adding and merging.
  std::uint64_t digest = 0;

  void Add(const SeedFacts& facts);
  void Merge(const SurveyTally& other);
};

}  // namespace varnak::cli
