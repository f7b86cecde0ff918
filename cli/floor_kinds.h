#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "floor/map_render.h"

namespace varnak::cli {

// A finished floor as a script call would write it: the grid before the
// driver clears it, and the trailing value of its floor file.
struct FinishedFloor {
  std::vector<std::int32_t> cells;  // row-major
  int side = 0;
  std::int32_t trailing = 0;
  GlyphTable glyphs;
};

// One generator that floorgen can run. `make` must give exactly the floor
// that the generator's driver makes and writes for this seed (and, where the
// generator uses one, this floor type).
struct FloorKind {
  std::string_view name;
  bool takesFloorType;
  FinishedFloor (*make)(std::uint32_t seed, std::int32_t floorType);
};

std::span<const FloorKind> FloorKinds();

}  // namespace varnak::cli
