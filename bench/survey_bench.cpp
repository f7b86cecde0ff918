#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "allocation_count.h"
#include "survey/survey_rules.h"
#include "survey/survey_run.h"
#include "survey/survey_tally.h"
#include "tools/floor_kinds.h"

namespace varnak::cli {
namespace {

// Kinds as a survey runs them: area, sector, and hall floor types 0 and 2.
struct SurveyedKind {
  FloorFamily family;
  std::int32_t floorType;
};
constexpr SurveyedKind kSurveyed[] = {
    {FloorFamily::kArea, 0}, {FloorFamily::kSector, 0}, {FloorFamily::kHall, 0}, {FloorFamily::kHall, 2}};

const FloorKind& KindOf(FloorFamily family) {
  for (const FloorKind& kind : FloorKinds()) {
    if (kind.family == family) return kind;
  }
  std::abort();
}

void SetLabel(benchmark::State& state, const SurveyedKind& surveyed) {
  const FloorKind& kind = KindOf(surveyed.family);
  state.SetLabel(kind.takesFloorType ? std::string(kind.name) + " type " + std::to_string(surveyed.floorType)
                                     : std::string(kind.name));
}

// Every rule and both measures of one finished floor, over a ring of floors
// made beforehand, so that the branches see varied floors.
void BM_JudgeFloor(benchmark::State& state) {
  const SurveyedKind surveyed = kSurveyed[state.range(0)];
  const FloorKind& kind = KindOf(surveyed.family);
  struct Made {
    FinishedFloor floor;
    HallShape shape;
  };
  std::vector<Made> floors;
  // More floors than the branch predictor could learn by heart, still all in
  // the second-level cache.
  for (std::uint32_t i = 0; i < 1024; ++i) {
    const std::uint32_t seed = i * 2654435761u;
    floors.push_back({kind.make(seed, surveyed.floorType),
                      surveyed.family == FloorFamily::kHall ? DrawnHallShape(seed) : HallShape{}});
  }
  SetLabel(state, surveyed);
  std::size_t next = 0;
  const AllocationsPerCall allocations(state);
  for (auto _ : state) {
    const Made& m = floors[next];
    next = (next + 1) % floors.size();
    const FloorVerdict verdict = JudgeFloor(surveyed.family, surveyed.floorType, m.floor.cells, m.floor.side, m.shape);
    benchmark::DoNotOptimize(verdict);
  }
}
BENCHMARK(BM_JudgeFloor)->ArgName("kind")->DenseRange(0, 3);

// One seed of a survey: the floor made, judged and tallied; with digest 1 its
// floor file also formatted and hashed, as `survey --digest` does.
void BM_SurveySeed(benchmark::State& state) {
  const SurveyedKind surveyed = kSurveyed[state.range(0)];
  const bool digest = state.range(1) != 0;
  const FloorKind& kind = KindOf(surveyed.family);
  SetLabel(state, surveyed);
  SurveyTally tally;
  tally.Add(SurveySeed(kind, surveyed.floorType, 0, 1000000, nullptr, nullptr, digest));  // the tally's arrays made
  std::uint32_t seed = 0;
  const AllocationsPerCall allocations(state);
  for (auto _ : state) {
    tally.Add(SurveySeed(kind, surveyed.floorType, seed, 1000000, nullptr, nullptr, digest));
    seed += 2654435761u;
  }
  benchmark::DoNotOptimize(tally.seeds);
  benchmark::DoNotOptimize(tally.digest);
}
BENCHMARK(BM_SurveySeed)->ArgNames({"kind", "digest"})->ArgsProduct({{0, 1, 2, 3}, {0, 1}});

}  // namespace
}  // namespace varnak::cli
