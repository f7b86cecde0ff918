/*
 * Runs the three generators behind one common signature and lists them in a table. Each maker
 * builds its generation state on the heap, sets the draw budget, runs the driver, and copies the
 * grid and the measures into a FinishedFloor, which therefore outlives that state. FloorKinds
 * hands out the table, where each entry carries its maker twice: without a budget and with the
 * caller's.
 */
#include "floor_kinds.h"

#include <array>
#include <memory>

#include "gen_area/area_driver.h"
#include "gen_hall/hall_driver.h"
#include "gen_hall/hall_map.h"
#include "gen_sector/sector_driver.h"

namespace varnak::cli {

namespace {

template <int N>
FinishedFloor Finished(const TileGrid<N>& grid, std::int32_t trailing, GlyphTable glyphs) {
  return {std::vector<std::int32_t>(grid.cells.begin(), grid.cells.end()), N, trailing, glyphs};
}

FinishedFloor MakeSector(std::uint32_t seed, std::int32_t /*floorType*/, std::uint64_t drawBudget) {
  auto g = std::make_unique<SectorGeneration>();
  // The budget has to be in place before the driver starts drawing.
  g->random.SetDrawBudget(drawBudget);
  GenerateSectorFloor(*g, seed);
  FinishedFloor floor = Finished(g->grid, 0, DungeonGlyphs());
  floor.draws = g->random.Draws();
  floor.rooms = static_cast<int>(g->rooms.size());
  floor.fallback = g->furnishWidened;
  return floor;
}

FinishedFloor MakeArea(std::uint32_t seed, std::int32_t /*floorType*/, std::uint64_t drawBudget) {
  auto g = std::make_unique<AreaGeneration>();
  g->random.SetDrawBudget(drawBudget);
  GenerateAreaFloor(*g, seed);
  FinishedFloor floor = Finished(g->grid, 0, DungeonGlyphs());
  floor.draws = g->random.Draws();
  floor.rooms = static_cast<int>(g->areas.size());  // one room in every area
  floor.fallback = g->furnishWidened;
  return floor;
}

FinishedFloor MakeHall(std::uint32_t seed, std::int32_t floorType, std::uint64_t drawBudget) {
  auto g = std::make_unique<HallGeneration>();
  g->random.SetDrawBudget(drawBudget);
  GenerateHallFloor(*g, seed, floorType);
  // Of the three makers only this one uses the floor type, both for the driver and for the
  // trailing value; the other two pass 0 as trailing value.
  FinishedFloor floor = Finished(g->grid, HallTrailingValue(floorType), HallGlyphs());
  floor.draws = g->random.Draws();
  floor.rooms = 1;
  floor.fallback = g->stationOnHiraO;
  return floor;
}

// Adapts a maker to the two-argument signature of make. The maker is a template argument, so the
// result is a plain function that a function pointer can hold.
template <FinishedFloor (*Within)(std::uint32_t, std::int32_t, std::uint64_t)>
FinishedFloor Unlimited(std::uint32_t seed, std::int32_t floorType) {
  return Within(seed, floorType, kNoDrawBudget);
}

constexpr std::array kKinds = {
    FloorKind{"area", false, FloorFamily::kArea, Unlimited<MakeArea>, MakeArea},
    FloorKind{"sector", false, FloorFamily::kSector, Unlimited<MakeSector>, MakeSector},
    FloorKind{"hall", true, FloorFamily::kHall, Unlimited<MakeHall>, MakeHall},
};

}  // namespace

std::span<const FloorKind> FloorKinds() { return kKinds; }

}  // namespace varnak::cli
