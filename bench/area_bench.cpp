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

// What one fast step buys: the driver's fast steps up to the step, then the
// step in the form measured. The difference of a fast and a reference pair
// is the step's own difference; the steps before it are the same in both.
void StartSplit(AreaGeneration& g, std::uint32_t seed) {
  g.random.Seed(seed);
  g.grid.Clear();
  g.areas.clear();
  g.lines.clear();
}

void FastSplit(AreaGeneration& g) { SplitArea(g, kWholeMap); }
void ReferenceSplit(AreaGeneration& g) { reference::SplitArea(g, kWholeMap); }
void FastUpToRooms(AreaGeneration& g) { FastSplit(g); }
void FastUpToCorridors(AreaGeneration& g) {
  FastSplit(g);
  PlaceAreaRooms(g);
}
void FastUpToLines(AreaGeneration& g) {
  FastUpToCorridors(g);
  DigCorridors(g);
}
void Nothing(AreaGeneration&) {}

// The reference line steps need the guide codes the fast split leaves out:
// drawing them is part of what the fast line step saves.
void ReferenceLineSteps(AreaGeneration& g) {
  for (const GridLine& line : g.lines) {
    for (int k = line.first; k <= line.last; ++k) {
      if (line.vertical) {
        if (g.grid[k][line.at] == TILE_EMPTY) g.grid[k][line.at] = TILE_GUIDE_V;
      } else {
        if (g.grid[line.at][k] == TILE_EMPTY) g.grid[line.at][k] = TILE_GUIDE_H;
      }
    }
  }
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
BENCHMARK(BM_AreaStep<Nothing, FastSplit>)->Name("BM_AreaStep/SplitArea/fast");
BENCHMARK(BM_AreaStep<Nothing, ReferenceSplit>)->Name("BM_AreaStep/SplitArea/reference");
BENCHMARK(BM_AreaStep<FastUpToRooms, PlaceAreaRooms>)->Name("BM_AreaStep/PlaceAreaRooms/fast");
BENCHMARK(BM_AreaStep<FastUpToRooms, reference::PlaceAreaRooms>)->Name("BM_AreaStep/PlaceAreaRooms/reference");
BENCHMARK(BM_AreaStep<FastUpToCorridors, DigCorridors>)->Name("BM_AreaStep/DigCorridors/fast");
BENCHMARK(BM_AreaStep<FastUpToCorridors, reference::DigCorridors>)->Name("BM_AreaStep/DigCorridors/reference");
BENCHMARK(BM_AreaStep<FastUpToLines, TrimLineStubsAndLinesToCorridorsAndShapeJunctions>)
    ->Name("BM_AreaStep/LineSteps/fast");
BENCHMARK(BM_AreaStep<FastUpToLines, ReferenceLineSteps>)->Name("BM_AreaStep/LineSteps/reference");

}  // namespace
}  // namespace varnak
