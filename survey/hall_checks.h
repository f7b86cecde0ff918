// What the survey checks of halls: the codes a hall may hold, its walls and
// what lies beyond them against the outline the hall generator says its seed
// draws, and the stations of floor type 2.
#pragma once

#include <cstdint>
#include <span>

#include "cell_classes.h"
#include "floor/tile_codes.h"
#include "survey_rules.h"

namespace varnak::cli {

// Open cells of a hall: its floor and everything standing inside the walls.
inline constexpr CodeSet kHallOpen{{{{TILE_FLOOR, TILE_FLOOR}, {16, CodeSet::kAbove}}}};
// The codes a hall may leave.
inline constexpr CodeSet kHallCodes{{{{0, 0}, {3, 11}, {16, 29}, {31, 34}}}};

// The walls and corners of the drawn outline, every inside cell open and
// every cell beyond it empty.
bool OutlineHolds(std::span<const std::int32_t> cells, const BitRows& open, const BitRows& empty, int side,
                  HallShape hall);

// Each station of floor type 2 stands exactly once.
bool EachStationOnce(const CellClasses& classes);

}  // namespace varnak::cli
