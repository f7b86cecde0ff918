#include <array>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "allocation_count.h"
#include "floor/furnish_dungeon.h"
#include "floor/reference/furnish_dungeon.h"
#include "gen_area/area_driver.h"
#include "gen_sector/sector_driver.h"

namespace varnak {
namespace {

// Floors of both generators as they stand before the furnishing: the
// finished floors with their furnishing taken back to floor.
struct Unfurnished {
  DungeonGrid grid;
  DungeonRows floor{};
};

const std::vector<Unfurnished>& Floors() {
  static const std::vector<Unfurnished> floors = [] {
    std::vector<Unfurnished> all;
    static AreaGeneration area;
    static SectorGeneration sector;
    for (std::uint32_t i = 0; i < 256; ++i) {
      const std::uint32_t seed = i * 2654435761u;
      const DungeonGrid& finished = i % 2 == 0 ? (GenerateAreaFloor(area, seed), area.grid)
                                               : (GenerateSectorFloor(sector, seed), sector.grid);
      Unfurnished u;
      u.grid = finished;
      for (int r = 0; r < kDungeonSide; ++r) {
        for (int c = 0; c < kDungeonSide; ++c) {
          std::int32_t& cell = u.grid[r][c];
          if (cell >= TILE_MONSTER && cell <= TILE_ENTRANCE) cell = TILE_FLOOR;
          if (cell == TILE_FLOOR) u.floor[static_cast<std::size_t>(r)] |= std::uint32_t{1} << c;
        }
      }
      all.push_back(u);
    }
    return all;
  }();
  return floors;
}

// One furnishing per iteration, fast (arg 0) or by the reference (arg 1),
// on a floor copied in first; the copy costs both alike.
void BM_FurnishDungeon(benchmark::State& state) {
  const bool reference = state.range(0) != 0;
  const std::vector<Unfurnished>& floors = Floors();
  DungeonGrid grid;
  RandomSource random;
  std::size_t i = 0;
  std::uint32_t seed = 0;
  const AllocationsPerCall allocations(state);
  for (auto _ : state) {
    const Unfurnished& u = floors[i];
    i = (i + 1) % floors.size();
    grid = u.grid;
    random.Seed(seed);
    seed += 2654435761u;
    const bool widened = reference ? reference::FurnishDungeon(grid, random, u.floor)
                                   : fast::FurnishDungeon(grid, random, u.floor);
    benchmark::DoNotOptimize(widened);
    benchmark::DoNotOptimize(grid.cells.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FurnishDungeon)->ArgName("reference")->Arg(0)->Arg(1);

}  // namespace
}  // namespace varnak
