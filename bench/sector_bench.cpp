#include <memory>

#include <benchmark/benchmark.h>

#include "allocation_count.h"
#include "floor/furnish_dungeon.h"
#include "gen_sector/reference/sector_reference.h"
#include "gen_sector/sector_driver.h"

namespace varnak {
namespace {

// One complete sector floor, from seeding to furnishing, without the file.
template <void (*Generate)(SectorGeneration&, std::uint32_t)>
void SectorFloorInMemory(benchmark::State& state) {
  auto g = std::make_unique<SectorGeneration>();
  std::uint32_t seed = 0;
  const AllocationsPerCall allocations(state);
  for (auto _ : state) {
    Generate(*g, seed);
    seed += 2654435761u;  // neighbouring seeds make nearly the same first draws
    ResetGeneration(*g);
    benchmark::DoNotOptimize(g->grid.cells.data());
    benchmark::ClobberMemory();
  }
}

// The fast driver with some of its steps in their reference form: against
// BM_SectorFloorInMemory, what each fast step buys in a whole floor's time.
// Steps are timed inside whole floors of ever new seeds, as the drivers run
// them: on a few prepared states, branches on random draws would be learnt.
template <bool kFastRooms, bool kFastDoors, bool kFastLines>
void MixedSectorFloor(SectorGeneration& g, std::uint32_t seed) {
  static_assert(kFastLines ? kFastDoors : true, "the fast guide-line step reads the ends the fast doors record");
  g.random.Seed(seed);
  g.grid.Clear();
  if constexpr (!kFastLines) reference::DrawGuideLines(g);
  if constexpr (kFastRooms) {
    fast::PlaceRooms(g);
  } else {
    reference::PlaceRooms(g);
  }
  if constexpr (kFastDoors) {
    fast::ConnectRooms(g);
  } else {
    reference::ConnectRooms(g);
  }
  if constexpr (kFastLines) {
    fast::DrawTrimAndShapeGuideLines(g);
  } else {
    reference::TrimGuideLines(g);
    reference::ShapeBends(g);
  }
  if constexpr (!kFastRooms) g.floor = reference::FloorCells(g.grid);
  g.furnishWidened = fast::FurnishDungeon(g.grid, g.random, g.floor);
}

void BM_SectorFloorInMemory(benchmark::State& state) { SectorFloorInMemory<GenerateSectorFloor>(state); }
void BM_SectorFloorInMemoryReference(benchmark::State& state) {
  SectorFloorInMemory<reference::GenerateSectorFloor>(state);
}
void BM_SectorFloorReferencePlaceRooms(benchmark::State& state) {
  SectorFloorInMemory<MixedSectorFloor<false, true, true>>(state);
}
void BM_SectorFloorReferenceGuideLines(benchmark::State& state) {
  SectorFloorInMemory<MixedSectorFloor<true, true, false>>(state);
}
// Against BM_SectorFloorReferenceGuideLines: the fast guide-line step needs the fast doors.
void BM_SectorFloorReferenceGuideLinesAndConnectRooms(benchmark::State& state) {
  SectorFloorInMemory<MixedSectorFloor<true, false, false>>(state);
}
BENCHMARK(BM_SectorFloorInMemory);
BENCHMARK(BM_SectorFloorInMemoryReference);
BENCHMARK(BM_SectorFloorReferencePlaceRooms);
BENCHMARK(BM_SectorFloorReferenceGuideLines);
BENCHMARK(BM_SectorFloorReferenceGuideLinesAndConnectRooms);

}  // namespace
}  // namespace varnak
