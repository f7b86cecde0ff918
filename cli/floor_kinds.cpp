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

FinishedFloor MakeSector(std::uint32_t seed, std::int32_t /*floorType*/) {
  auto g = std::make_unique<SectorGeneration>();
  GenerateSectorFloor(*g, seed);
  return Finished(g->grid, 0, DungeonGlyphs());
}

FinishedFloor MakeArea(std::uint32_t seed, std::int32_t /*floorType*/) {
  auto g = std::make_unique<AreaGeneration>();
  GenerateAreaFloor(*g, seed);
  return Finished(g->grid, 0, DungeonGlyphs());
}

FinishedFloor MakeHall(std::uint32_t seed, std::int32_t floorType) {
  auto g = std::make_unique<HallGeneration>();
  GenerateHallFloor(*g, seed, floorType);
  return Finished(g->grid, HallTrailingValue(floorType), HallGlyphs());
}

constexpr std::array kKinds = {
    FloorKind{"area", false, MakeArea},
    FloorKind{"sector", false, MakeSector},
    FloorKind{"hall", true, MakeHall},
};

}  // namespace

std::span<const FloorKind> FloorKinds() { return kKinds; }

}  // namespace varnak::cli
