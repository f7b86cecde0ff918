// The rules of the dungeon furnishing shared by the area and sector
// generators, as data: the scatter every floor cell goes through, and the
// chances of the stairs and the entrance in the placement passes. The fast
// furnishing derives its tables from these at compile time.
#pragma once

#include "rule_terms.h"
#include "tile_codes.h"

namespace varnak::dungeon_furnishing_rules {

// Scatter, one chain per floor cell in grid order: a monster on one draw in
// six; else the cell stays floor unless a draw is a multiple of 7; then an
// urn, a barrel, treasure on even draws, the other object otherwise.
inline constexpr ScatterChain<5> kScatter{
    {{
        {6, true, TILE_MONSTER},
        {7, false, TILE_FLOOR},
        {2, true, TILE_URN},
        {2, true, TILE_BARREL},
        {2, true, TILE_TREASURE},
    }},
    TILE_OBJECT_RE,
};

// Placement passes: at every cell still floor, the first draw places the
// stairs (while they are not placed), else a second draw places the entrance
// (while it is not placed).
inline constexpr MultipleChance kStairs{15};
inline constexpr MultipleChance kEntrance{15};

}  // namespace varnak::dungeon_furnishing_rules
