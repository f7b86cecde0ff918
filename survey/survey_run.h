// A survey: every seed of a plan generated and judged on worker threads, its
// facts tallied, its catalog and cells lines written in survey order.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "outline_changes.h"
#include "survey_tally.h"
#include "tools/floor_kinds.h"

namespace varnak::cli {

// No floor of today's generators takes more than a few thousand draws.
inline constexpr std::uint64_t kSurveyDrawBudget = 1'000'000;

// With a digest, the survey also counts the distinct floor files (by their
// catalog hash) up to this many; past it the count is given up.
inline constexpr std::uint64_t kMostDistinctFloorsCounted = std::uint64_t{1} << 20;

// Seed number i of a survey is from + i * stride (mod 2^32), i < count.
struct SurveyPlan {
  const FloorKind* kind = nullptr;
  std::int32_t floorType = 0;
  std::uint32_t from = 0;
  std::uint64_t count = 0;  // at most 2^32
  std::uint32_t stride = 1;
  unsigned threads = 1;
  std::uint64_t drawBudget = kSurveyDrawBudget;
  std::ostream* catalog = nullptr;  // catalog lines, in survey order
  std::ostream* cells = nullptr;    // "<seed> <cells>" lines, in survey order
  bool progress = false;            // a progress line on standard error
  bool allFloors = false;           // from 0, count 2^31: each distinct floor once
  bool digest = false;              // hash every floor file and sum the hashes (SurveyTally::digest)
  std::uint64_t mostDistinctCounted = kMostDistinctFloorsCounted;
};

// With a digest, the summary names this many of the most repeated floor files.
inline constexpr std::size_t kMostRepeatedListed = 5;

// A floor file that several seeds of a survey give.
struct RepeatedFloor {
  std::uint64_t hash = 0;   // its catalog hash
  std::uint64_t count = 0;  // seeds that give it
  std::uint32_t firstSeed = 0;
  std::uint64_t firstIndex = 0;
};

struct SurveyResult {
  SurveyTally tally;
  double seconds = 0;
  // Distinct finished floors, with a digest and at most
  // plan.mostDistinctCounted of them; nullopt otherwise.
  std::optional<std::uint64_t> distinctFloors;
  // With distinctFloors: the files given by more than one seed, most seeds
  // first (earlier first seed first), at most kMostRepeatedListed.
  std::vector<RepeatedFloor> mostRepeated;
  // Halls only.
  std::optional<OutlineChanges> outlineChanges;
};

// Generates and checks one seed. A generation past the budget is a runaway.
// With hashFloor (or a catalog line wanted) the facts carry the floor's hash.
SeedFacts SurveySeed(const FloorKind& kind, std::int32_t floorType, std::uint32_t seed, std::uint64_t drawBudget,
                     std::string* catalogLine, std::string* cellsLine, bool hashFloor = false);

SurveyResult RunSurvey(const SurveyPlan& plan);

}  // namespace varnak::cli
