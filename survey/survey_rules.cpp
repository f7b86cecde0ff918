// The rules every floor must keep, judged from one reading of its cells:
// the codes each generator may leave, exactly one stairs and one entrance,
// every open cell reachable, a sector's corridors with two ways each, and
// (hall_checks.h) a hall's outline and stations; with the measures the survey
// counts, the open cells and the steps from the entrance to the stairs.
#include "survey_rules.h"

#include <array>
#include <cassert>
#include <cstddef>

#include "cell_classes.h"
#include "code_sets.h"
#include "floor/hall_codes.h"
#include "floor/tile_codes.h"
#include "hall_checks.h"
#include "row_walk.h"

namespace varnak::cli {

namespace {

constexpr std::array<std::string_view, kSurveyRuleCount> kRuleNames = {
    "code", "guide-line", "stairs", "entrance", "connected", "corridor-neighbours", "outline", "stations", "runaway",
};

// What the rules read of a floor's cells, all from one pass over them.
struct FloorCells {
  CellBits allowed, stairs, entrance, open;
  CellBits guide;                   // dungeons
  CellBits corridor, corridorWays;  // sector
  CellBits empty, scattered;        // halls
};

FloorCells ReadCells(FloorFamily family, const CellClasses& classes) {
  FloorCells f;
  switch (family) {
    case FloorFamily::kSector:
      classes.Into<kSectorCodes, kGuideCodes, Just(TILE_STAIRS), Just(TILE_ENTRANCE), kDungeonOpen, kCorridorCodes,
                   kCorridorWays>(
          {&f.allowed, &f.guide, &f.stairs, &f.entrance, &f.open, &f.corridor, &f.corridorWays});
      break;
    case FloorFamily::kArea:
      classes.Into<kAreaCodes, kGuideCodes, Just(TILE_STAIRS), Just(TILE_ENTRANCE), kDungeonOpen>(
          {&f.allowed, &f.guide, &f.stairs, &f.entrance, &f.open});
      break;
    case FloorFamily::kHall:
      classes.Into<kHallCodes, Just(HALL_STAIRS), Just(HALL_ENTRANCE), kHallOpen, Just(TILE_EMPTY), kHallScattered>(
          {&f.allowed, &f.stairs, &f.entrance, &f.open, &f.empty, &f.scattered});
      break;
  }
  return f;
}

// Every corridor or bend cell has exactly two open (>= 15) side neighbours;
// the four neighbour rows are added bit by bit, all columns at once.
bool CorridorsHaveTwoWays(const BitRows& corridor, const BitRows& open, int side) {
  for (int r = 0; r < side; ++r) {
    const std::uint32_t up = open[r - 1], down = open[r + 1], left = open[r] << 1, right = open[r] >> 1;
    const std::uint32_t verticalOne = up ^ down, verticalTwo = up & down;
    const std::uint32_t sideOne = left ^ right, sideTwo = left & right;
    const std::uint32_t exactlyTwo = (verticalOne & sideOne) | (~verticalOne & ~sideOne & (verticalTwo ^ sideTwo));
    if ((corridor[r] & ~exactlyTwo) != 0) return false;
  }
  return true;
}

}  // namespace

std::string_view RuleName(SurveyRule rule) { return kRuleNames[static_cast<std::size_t>(rule)]; }

FloorVerdict JudgeFloor(FloorFamily family, std::int32_t floorType, std::span<const std::int32_t> cells, int side,
                        HallShape hall) {
  assert(side <= kMaxSide && cells.size() == static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
  const CellClasses classes(cells);
  const FloorCells read = ReadCells(family, classes);
  FloorVerdict verdict;
  RuleMask& broken = verdict.broken;
  if (!read.allowed.AllOf(static_cast<int>(cells.size()))) broken |= RuleBit(SurveyRule::kCode);
  if (read.guide.First() >= 0) broken |= RuleBit(SurveyRule::kGuideLine);
  if (!read.stairs.ExactlyOne()) broken |= RuleBit(SurveyRule::kStairs);
  if (!read.entrance.ExactlyOne()) broken |= RuleBit(SurveyRule::kEntrance);
  const BitRows open = read.open.Rows(side);
  // One walk from the entrance (or any open cell) through the whole dungeon
  // decides the connected rule.
  const bool walkAll = family != FloorFamily::kHall;
  if (family == FloorFamily::kHall) {
    if (!OutlineHolds(cells, open, read.empty.Rows(side), side, hall)) broken |= RuleBit(SurveyRule::kOutline);
    if (floorType == 2 && !EachStationOnce(classes)) broken |= RuleBit(SurveyRule::kStations);
  } else {
    if (family == FloorFamily::kSector &&
        !CorridorsHaveTwoWays(read.corridor.Rows(side), read.corridorWays.Rows(side), side)) {
      broken |= RuleBit(SurveyRule::kCorridorNeighbours);
    }
  }

  FloorMeasures& measures = verdict.measures;
  measures.openCells = read.open.Count();
  measures.bare = family == FloorFamily::kHall && read.scattered.First() < 0;

  // The walk from the entrance gives the steps to the stairs.
  const int from = read.entrance.First();
  const int to = from >= 0 ? read.stairs.First() : -1;
  const WalkEnd walk = WalkFrom(open, side, from >= 0 ? from : walkAll ? FirstOpenCell(open, side) : -1, to, walkAll);
  measures.stairsDistance = walk.stepsToTarget;
  if (walkAll && !walk.reachedAllOpen) broken |= RuleBit(SurveyRule::kConnected);
  return verdict;
}

}  // namespace varnak::cli
