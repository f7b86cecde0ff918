// The three generators behind FloorKinds(), each run on a generation state
// that its thread keeps from floor to floor.
#include "floor_kinds.h"

#include <array>
#include <memory>

#include "gen_area/area_driver.h"
#include "gen_hall/hall_driver.h"
#include "gen_hall/hall_map.h"
#include "gen_sector/sector_driver.h"

namespace varnak::cli {

namespace {

// The survey's draw count and budget, read off the source after the floor
// is made: the generators' source keeps no count of its own, so the
// plug-ins' draws cost nothing for it.
void TakeDraws(FinishedFloor& floor, const RandomSource& random, std::uint64_t drawBudget) {
  floor.draws = random.Draws();
  if (floor.draws > drawBudget) throw DrawBudgetExceeded{};
}

template <int N>
void Finish(FinishedFloor& floor, const TileGrid<N>& grid, std::int32_t trailing, GlyphTable glyphs) {
  floor.cells.assign(grid.cells.begin(), grid.cells.end());  // keeps the vector's room from the last floor
  floor.side = N;
  floor.trailing = trailing;
  floor.glyphs = glyphs;
}

// Each thread keeps one generation of each kind: every call seeds and clears
// what it uses, so a generation gives the same floor whatever it held.
template <class Generation>
Generation& ThreadGeneration() {
  thread_local const auto generation = std::make_unique<Generation>();
  // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDelete): the analyzer frees a thread_local at return, not thread exit
  return *generation;
}

void FillSector(FinishedFloor& floor, std::uint32_t seed, std::int32_t /*floorType*/, std::uint64_t drawBudget) {
  SectorGeneration& g = ThreadGeneration<SectorGeneration>();
  GenerateSectorFloor(g, seed);
  Finish(floor, g.grid, 0, DungeonGlyphs());
  TakeDraws(floor, g.random, drawBudget);
  floor.rooms = static_cast<int>(g.rooms.size());
  floor.fallback = g.furnishWidened;
}

void FillArea(FinishedFloor& floor, std::uint32_t seed, std::int32_t /*floorType*/, std::uint64_t drawBudget) {
  AreaGeneration& g = ThreadGeneration<AreaGeneration>();
  GenerateAreaFloor(g, seed);
  Finish(floor, g.grid, 0, DungeonGlyphs());
  TakeDraws(floor, g.random, drawBudget);
  floor.rooms = static_cast<int>(g.areas.size());  // one room in every area
  floor.fallback = g.furnishWidened;
}

void FillHall(FinishedFloor& floor, std::uint32_t seed, std::int32_t floorType, std::uint64_t drawBudget) {
  HallGeneration& g = ThreadGeneration<HallGeneration>();
  GenerateHallFloor(g, seed, floorType);
  Finish(floor, g.grid, HallTrailingValue(floorType), HallGlyphs());
  TakeDraws(floor, g.random, drawBudget);
  floor.rooms = 1;
  floor.fallback = g.stationOnHiraO;
}

template <void (*Fill)(FinishedFloor&, std::uint32_t, std::int32_t, std::uint64_t)>
FinishedFloor Made(std::uint32_t seed, std::int32_t floorType) {
  FinishedFloor floor;
  Fill(floor, seed, floorType, kNoDrawBudget);
  return floor;
}

constexpr std::array kKinds = {
    FloorKind{"area", false, FloorFamily::kArea, Made<FillArea>, FillArea},
    FloorKind{"sector", false, FloorFamily::kSector, Made<FillSector>, FillSector},
    FloorKind{"hall", true, FloorFamily::kHall, Made<FillHall>, FillHall},
};

}  // namespace

std::span<const FloorKind> FloorKinds() { return kKinds; }

std::string_view PluginName(FloorFamily family) {
  switch (family) {
    case FloorFamily::kArea: return "varnak";
    case FloorFamily::kSector: return "varnak2";
    case FloorFamily::kHall: return "varnak3";
  }
  return "";
}

std::string KindChoices() {
  std::string text;
  for (const FloorKind& kind : kKinds) {
    if (!text.empty()) text += ", ";
    text += std::string(kind.name) + " (" + std::string(PluginName(kind.family)) + ")";
  }
  return text;
}

std::string UnknownKindMessage(std::string_view name) {
  return "unknown generator '" + std::string(name) + "': choose " + KindChoices();
}

}  // namespace varnak::cli
