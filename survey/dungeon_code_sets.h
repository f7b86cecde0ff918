// The code sets the survey's rules read dungeon floors by.
#pragma once

#include "cell_classes.h"
#include "floor/tile_codes.h"

namespace varnak::cli {

// Open cells: room floor and everything standing on it, doors and corridors.
inline constexpr CodeSet kDungeonOpen{{{{TILE_FLOOR, TILE_FLOOR}, {TILE_DOOR_N, CodeSet::kAbove}}}};

// The codes each dungeon generator may leave (a hall's: hall_checks.h); guide
// codes 1 and 2 are left to the guide-line rule.
inline constexpr CodeSet kSectorCodes{{{{0, 25}, {45, 51}}}};
inline constexpr CodeSet kAreaCodes{{{{0, 17}, {22, 29}, {40, 51}}}};
inline constexpr CodeSet kGuideCodes{{{{TILE_GUIDE_V, TILE_GUIDE_H}}}};
// A sector corridor or bend, and the neighbours it counts as open (>= 15).
inline constexpr CodeSet kCorridorCodes{{{{TILE_CORRIDOR_V, TILE_BEND_NE}}}};
inline constexpr CodeSet kCorridorWays{{{{15, CodeSet::kAbove}}}};

}  // namespace varnak::cli
