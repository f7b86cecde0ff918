// The rules of the dungeon furnishing shared by the area and sector
// generators, as data: the scatter every floor cell goes through, and the
// chances of the stairs and the entrance in the placement passes. The fast
// furnishing derives its tables from these at compile time.
#pragma once

#include "rule_terms.h"
#include "tile_codes.h"

namespace varnak::dungeon_furnishing_rules {

// Scatter, one chain per floor cell in grid order: a monster on a multiple
// of the first step's modulus; else the cell stays floor unless a draw is a
// multiple of the second's; then an urn, a barrel, treasure, each on a
// multiple of its step's modulus, and the other object when none is.
inline constexpr ScatterChain<5> kScatter{
    .steps = {{
        {.modulus = 6, .onMultiple = true, .code = TILE_MONSTER},
        {.modulus = 7, .onMultiple = false, .code = TILE_FLOOR},
        {.modulus = 2, .onMultiple = true, .code = TILE_URN},
        {.modulus = 2, .onMultiple = true, .code = TILE_BARREL},
        {.modulus = 2, .onMultiple = true, .code = TILE_TREASURE},
    }},
    .otherwise = TILE_OBJECT_RE,
};

// Placement passes: at every cell still floor, the first draw places the
// stairs (while they are not placed), else a second draw places the entrance
// (while it is not placed).
inline constexpr MultipleChance kStairs{.modulus = 15};
inline constexpr MultipleChance kEntrance{.modulus = 15};

static_assert(kScatter.ModuliFitDraws(), "the scatter: every step takes a modulus from 1 to the highest draw, 32767");
static_assert(kStairs.ModulusFitsDraws() && kEntrance.ModulusFitsDraws(),
              "the stairs and the entrance: each takes a modulus from 1 to the highest draw, 32767");

}  // namespace varnak::dungeon_furnishing_rules
