#include <memory>

#include <benchmark/benchmark.h>

#include "allocation_count.h"
#include "gen_area/area_driver.h"
#include "gen_area/reference/area_reference.h"

namespace varnak {
namespace {

constexpr std::uint32_t kSeedStep = 2654435761u;  // neighbouring seeds make nearly the same first draws
constexpr Area kWholeMap{0, 0, kDungeonSide, kDungeonSide};

// One complete area floor, from seeding to furnishing, without the file.
template <void (*kGenerate)(AreaGeneration&, std::uint32_t)>
void BM_AreaFloorInMemory(benchmark::State& state) {
  auto g = std::make_unique<AreaGeneration>();
  std::uint32_t seed = 0;
  const AllocationsPerCall allocations(state);
  for (auto _ : state) {
    kGenerate(*g, seed);
    seed += kSeedStep;
    ResetAreaGeneration(*g);
    benchmark::DoNotOptimize(g->grid.cells.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_AreaFloorInMemory<GenerateAreaFloor>)->Name("BM_AreaFloorInMemory");
BENCHMARK(BM_AreaFloorInMemory<reference::GenerateAreaFloor>)->Name("BM_AreaFloorInMemory/reference");

// What one fast step buys: the driver's steps up to the step, then the
// step in the form measured. The difference of a fast and a reference pair
// is the step's own difference; the steps before it are the same in both.
void StartSplit(AreaGeneration& g, std::uint32_t seed) {
  g.random.Seed(seed);
  g.grid.Clear();
  g.areas.clear();
  g.lines.clear();
}

// The split and the corridor runs have no fast form left: theirs (an
// explicit stack and remainders by multiply for the split, runs written in
// blocks of four for the corridors) bought about 50 and 40 to 70 ns of
// about 1.1 us here, less than a tenth of the generator's time.
void UpToRooms(AreaGeneration& g) { SplitArea(g, kWholeMap); }
void UpToLines(AreaGeneration& g) {
  UpToRooms(g);
  PlaceAreaRooms(g);
  DigCorridors(g);
}

void ReferenceLineSteps(AreaGeneration& g) {
  reference::TrimLineStubs(g);
  reference::LinesToCorridors(g);
  reference::ShapeJunctions(g);
}

template <void (*kBefore)(AreaGeneration&), void (*kStep)(AreaGeneration&)>
void BM_AreaStep(benchmark::State& state) {
  auto g = std::make_unique<AreaGeneration>();
  std::uint32_t seed = 0;
  for (auto _ : state) {
    StartSplit(*g, seed);
    kBefore(*g);
    kStep(*g);
    seed += kSeedStep;
    benchmark::DoNotOptimize(g->grid.cells.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_AreaStep<UpToRooms, PlaceAreaRooms>)->Name("BM_AreaStep/PlaceAreaRooms/fast");
BENCHMARK(BM_AreaStep<UpToRooms, reference::PlaceAreaRooms>)->Name("BM_AreaStep/PlaceAreaRooms/reference");
BENCHMARK(BM_AreaStep<UpToLines, TrimLineStubsAndLinesToCorridorsAndShapeJunctions>)
    ->Name("BM_AreaStep/LineSteps/fast");
BENCHMARK(BM_AreaStep<UpToLines, ReferenceLineSteps>)->Name("BM_AreaStep/LineSteps/reference");

}  // namespace
}  // namespace varnak
