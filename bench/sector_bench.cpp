#include <memory>

#include <benchmark/benchmark.h>

#include "allocation_count.h"
#include "gen_sector/sector_driver.h"

namespace varnak {
namespace {

// One complete sector floor, from seeding to furnishing, without the file.
void BM_SectorFloorInMemory(benchmark::State& state) {
  auto g = std::make_unique<SectorGeneration>();
  std::uint32_t seed = 0;
  const AllocationsPerCall allocations(state);
  for (auto _ : state) {
    GenerateSectorFloor(*g, seed);
    seed += 2654435761u;  // neighbouring seeds make nearly the same first draws
    ResetGeneration(*g);
    benchmark::DoNotOptimize(g->grid.cells.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SectorFloorInMemory);

}  // namespace
}  // namespace varnak
