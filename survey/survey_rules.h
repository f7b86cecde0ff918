// The rules every finished floor must keep, and what the survey measures on
// it: one judgement of a floor's cells.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "gen_hall/hall_generation.h"
#include "tools/floor_kinds.h"

namespace varnak::cli {

// What the survey checks on every floor. A floor's violations are a mask of
// RuleBit values.
enum class SurveyRule {
  kCode,                // a code outside the generator's set
  kGuideLine,           // a guide or division line code (1 or 2) left over
  kStairs,              // not exactly one stairs
  kEntrance,            // not exactly one entrance
  kConnected,           // an open cell that cannot be walked to from the others
  kCorridorNeighbours,  // sector: a corridor or bend cell without exactly two open (>= 15) neighbours
  kOutline,             // hall: walls, corners and inside not those of the drawn size
  kStations,            // hall type 2: not exactly one of each station
  kRunaway,             // the generation went past the draw budget
};
inline constexpr int kSurveyRuleCount = 9;

std::string_view RuleName(SurveyRule rule);

using RuleMask = std::uint32_t;
constexpr RuleMask RuleBit(SurveyRule rule) { return RuleMask{1} << static_cast<int>(rule); }

// The hall outline the first two draws of a seed give, rows and columns, as
// the hall generator draws it.
using varnak::DrawnHallShape;
using varnak::HallShape;

// Open cells are those a walker can stand on: room floor and everything
// standing on it, doors and every corridor cell in a dungeon (3 and 12 up);
// in a hall every cell inside the walls (3 and 16 up).
struct FloorMeasures {
  int openCells = 0;
  int stairsDistance = -1;  // steps between side neighbours, entrance to stairs; -1 when no way
  bool bare = false;        // a hall with nothing scattered on it (no monster or object)
};

struct FloorVerdict {
  RuleMask broken = 0;  // never kRunaway
  FloorMeasures measures;
};

// The rules a finished floor breaks and its measures, from one reading of
// its cells. `hall` is the drawn outline; only halls use it.
FloorVerdict JudgeFloor(FloorFamily family, std::int32_t floorType, std::span<const std::int32_t> cells, int side,
                        HallShape hall);

}  // namespace varnak::cli
