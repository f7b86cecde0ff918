#include <benchmark/benchmark.h>

#include <memory>

#include "gen_area/area_driver.h"

namespace varnak {
namespace {

// One complete area floor, from seeding to furnishing, without the file.
void BM_AreaFloorInMemory(benchmark::State& state) {
  auto g = std::make_unique<AreaGeneration>();
  std::uint32_t seed = 0;
  for (auto _ : state) {
    GenerateAreaFloor(*g, seed++);
    ResetAreaGeneration(*g);
    benchmark::DoNotOptimize(g->grid.cells.data());
  }
}
BENCHMARK(BM_AreaFloorInMemory);

}  // namespace
}  // namespace varnak
