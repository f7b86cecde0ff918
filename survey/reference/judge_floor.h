// The survey's rules as they read, cell by cell: what the fast judge is
// checked against. The survey's tests link it; the survey itself does not.
#pragma once

#include <cstdint>
#include <span>

#include "survey/survey_rules.h"

namespace varnak::cli::reference {

// The rules a finished floor breaks and its measures, each rule on its own
// pass over the cells, walks breadth first.
FloorVerdict JudgeFloor(FloorFamily family, std::int32_t floorType, std::span<const std::int32_t> cells, int side,
                        HallShape hall);

}  // namespace varnak::cli::reference
