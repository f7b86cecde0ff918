// What the survey checks of halls: the codes a hall may hold, its walls and
// what lies beyond them against the outline the hall generator says its seed
// draws, and the stations of floor type 2.
#pragma once

#include <cstdint>
#include <span>

#include "cell_classes.h"
#include "code_sets.h"
#include "floor/tile_codes.h"
#include "survey_rules.h"

namespace varnak::cli {

// The walls and corners of the drawn outline, every inside cell open and
// every cell beyond it empty.
bool OutlineHolds(std::span<const std::int32_t> cells, const BitRows& open, const BitRows& empty, int side,
                  HallShape hall);

// Each station of floor type 2 stands exactly once.
bool EachStationOnce(const CellClasses& classes);

}  // namespace varnak::cli
