#include <benchmark/benchmark.h>

#include <memory>

#include "gen_sector/sector_driver.h"

namespace varnak {
namespace {

void BM_SectorFloorInMemory(benchmark::State& state) {
  auto g = std::make_unique<SectorGeneration>();
  std::uint32_t seed = 0;
  for (auto _ : state) {
    GenerateSectorFloor(*g, seed++);
    ResetGeneration(*g);
    benchmark::DoNotOptimize(g->grid.cells.data());
  }
}
BENCHMARK(BM_SectorFloorInMemory);

}  // namespace
}  // namespace varnak
