#include <memory>

#include <benchmark/benchmark.h>

#include "allocation_count.h"
#include "floor/furnish_dungeon.h"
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

// What one fast step buys, in the driver: the fast driver with one fast
// step replaced by the reference steps it stands for (which keep the
// bookkeeping the fast line step needs). A fast form is kept where the
// difference to the fast driver is at least a tenth of its time, or where
// the generator would miss its time goal without it: the split and the
// corridor runs each buy some 5 to 9 %, and the area floor needs both to
// stay under 0.8 us.
void Split(AreaGeneration& g) { fast::SplitArea(g, kWholeMap); }
void ReferenceSplit(AreaGeneration& g) { reference::SplitArea(g, kWholeMap); }
void ReferenceLineSteps(AreaGeneration& g) {
  reference::TrimLineStubs(g);
  reference::LinesToCorridors(g);
  reference::ShapeJunctions(g);
}

template <void (*kSplit)(AreaGeneration&), void (*kRooms)(AreaGeneration&), void (*kCorridors)(AreaGeneration&),
          void (*kLines)(AreaGeneration&)>
void MixedDriver(AreaGeneration& g, std::uint32_t seed) {
  g.random.Seed(seed);
  g.grid.Clear();
  g.areas.clear();
  g.lines.clear();
  kSplit(g);
  kRooms(g);
  kCorridors(g);
  kLines(g);
  g.furnishWidened = fast::FurnishDungeon(g.grid, g.random, g.floor);
}

constexpr auto kFastLines = fast::TrimLineStubsAndLinesToCorridorsAndShapeJunctions;
BENCHMARK(BM_AreaFloorInMemory<MixedDriver<ReferenceSplit, fast::PlaceAreaRooms, fast::DigCorridors, kFastLines>>)
    ->Name("BM_AreaFloorInMemory/reference SplitArea");
BENCHMARK(BM_AreaFloorInMemory<MixedDriver<Split, reference::PlaceAreaRooms, fast::DigCorridors, kFastLines>>)
    ->Name("BM_AreaFloorInMemory/reference PlaceAreaRooms");
BENCHMARK(BM_AreaFloorInMemory<MixedDriver<Split, fast::PlaceAreaRooms, reference::DigCorridors, kFastLines>>)
    ->Name("BM_AreaFloorInMemory/reference DigCorridors");
// The reference line steps read the guide codes, which only the reference
// split draws: what the fast line step buys is this against "reference SplitArea".
BENCHMARK(
    BM_AreaFloorInMemory<MixedDriver<ReferenceSplit, fast::PlaceAreaRooms, fast::DigCorridors, ReferenceLineSteps>>)
    ->Name("BM_AreaFloorInMemory/reference SplitArea and line steps");

}  // namespace
}  // namespace varnak
