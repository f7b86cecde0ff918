#include <memory>

#include <benchmark/benchmark.h>

#include "allocation_count.h"
#include "gen_area/area_driver.h"

namespace varnak {
namespace {

// One complete area floor, from seeding to furnishing, without the file.
void BM_AreaFloorInMemory(benchmark::State& state) {
  auto g = std::make_unique<AreaGeneration>();
  std::uint32_t seed = 0;
  const AllocationsPerCall allocations(state);
  for (auto _ : state) {
    GenerateAreaFloor(*g, seed);
    seed += 2654435761u;  // neighbouring seeds make nearly the same first draws
    ResetAreaGeneration(*g);
    benchmark::DoNotOptimize(g->grid.cells.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_AreaFloorInMemory);

}  // namespace
}  // namespace varnak
