#include <benchmark/benchmark.h>

#include "allocation_count.h"
#include "gen_hall/hall_driver.h"
#include "gen_hall/reference/hall_steps.h"

namespace varnak {
namespace {

// One whole hall in memory (seed, size and outline draws, furnishing) per
// iteration, for floor types 0, 1, 2 and 3 (3 stands for every type with
// only the fixed cells).
void BM_HallFloorInMemory(benchmark::State& state) {
  const auto floorType = static_cast<std::int32_t>(state.range(0));
  HallGeneration g;
  std::uint32_t seed = 0;
  const AllocationsPerCall allocations(state);
  for (auto _ : state) {
    GenerateHallFloor(g, seed, floorType);
    seed += 2654435761u;  // neighbouring seeds would all draw the largest hall
    benchmark::DoNotOptimize(g.grid.cells.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_HallFloorInMemory)->ArgName("floorType")->Arg(0)->Arg(1)->Arg(2)->Arg(3);

// The same halls by the reference steps: what the fast furnishing buys.
void BM_HallFloorReference(benchmark::State& state) {
  const auto floorType = static_cast<std::int32_t>(state.range(0));
  HallGeneration g;
  std::uint32_t seed = 0;
  for (auto _ : state) {
    reference::GenerateHallFloor(g, seed, floorType);
    seed += 2654435761u;
    benchmark::DoNotOptimize(g.grid.cells.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_HallFloorReference)->ArgName("floorType")->Arg(0)->Arg(1)->Arg(2)->Arg(3);

}  // namespace
}  // namespace varnak
