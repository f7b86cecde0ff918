// The generators as the tools run them: one entry per kind of floor, each
// giving the very floor its plug-in writes for a seed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "floor/map_render.h"

namespace varnak::cli {

// A finished floor as a script call would write it: the grid before the
// driver clears it, and the trailing value of its floor file; with what the
// generation took to make it.
struct FinishedFloor {
  std::vector<std::int32_t> cells;  // row-major
  int side = 0;
  std::int32_t trailing = 0;
  GlyphTable glyphs;
  std::uint64_t draws = 0;  // random draws of the whole generation
  int rooms = 0;            // a hall counts as one room
  bool fallback = false;    // furnishing widened (dungeons) or a station took a HIRA_O (halls)
};

enum class FloorFamily { kArea, kSector, kHall };

inline constexpr std::uint64_t kNoDrawBudget = ~std::uint64_t{0};

// Thrown by a FloorKind's fill when the floor took more draws than its budget.
struct DrawBudgetExceeded {};

// One generator that floorgen can run. `make` must give exactly the floor
// that the generator's driver makes and writes for this seed (and, where the
// generator uses one, this floor type). `fill` puts the same floor into
// `floor`, reusing its storage, but a generation that took more than
// drawBudget draws throws DrawBudgetExceeded once it has ended.
struct FloorKind {
  std::string_view name;
  bool takesFloorType;
  FloorFamily family;
  FinishedFloor (*make)(std::uint32_t seed, std::int32_t floorType);
  void (*fill)(FinishedFloor& floor, std::uint32_t seed, std::int32_t floorType, std::uint64_t drawBudget);
};

std::span<const FloorKind> FloorKinds();

// The plug-in whose floors a kind makes: varnak, varnak2 or varnak3.
std::string_view PluginName(FloorFamily family);

// The kinds with their plug-ins, for help texts and messages:
// "area (varnak), sector (varnak2), hall (varnak3)".
std::string KindChoices();

// What to say when a generator name is none of the kinds.
std::string UnknownKindMessage(std::string_view name);

}  // namespace varnak::cli
