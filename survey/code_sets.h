// The code sets by which the survey reads floors, taken from the tile table
// (floor/tile_table.h), so that the survey's open cells and allowed codes
// are the ones `floorgen codes` and the guide state.
#pragma once

#include <array>
#include <cstddef>

#include "cell_classes.h"
#include "floor/hall_codes.h"
#include "floor/tile_table.h"

namespace varnak::cli {

template <std::size_t N>
constexpr CodeSet FromRanges(const std::array<CodeRange, N>& ranges) {
  static_assert(N <= std::tuple_size_v<decltype(CodeSet::ranges)>);
  CodeSet set;
  for (std::size_t i = 0; i < N; ++i) set.ranges[i] = {ranges[i].lo, ranges[i].hi};
  return set;
}

// Open cells, those a walker can stand on: in a dungeon room floor and
// everything standing on it, doors and corridors; in a hall everything
// inside the walls. Codes that no plug-in writes are judged by the other
// rules, so they may join the ranges.
inline constexpr CodeSet kDungeonOpen = FromRanges(WalkableRanges<2>(CodeTable::kDungeon));
inline constexpr CodeSet kHallOpen = FromRanges(WalkableRanges<2>(CodeTable::kHall));

// The codes each generator may leave; a dungeon's guide codes 1 and 2 join
// them, as they are left to the guide-line rule.
inline constexpr CodeSet kSectorCodes =
    FromRanges(LeftRanges<4>(CodeTable::kDungeon, kBySector, {TILE_GUIDE_V, TILE_GUIDE_H}));
inline constexpr CodeSet kAreaCodes =
    FromRanges(LeftRanges<4>(CodeTable::kDungeon, kByArea, {TILE_GUIDE_V, TILE_GUIDE_H}));
inline constexpr CodeSet kHallCodes = FromRanges(LeftRanges<4>(CodeTable::kHall, kByHall));

// Guide-line codes, a sector corridor or bend, and the neighbours a corridor
// counts as open (>= 15).
inline constexpr CodeSet kGuideCodes{{{{TILE_GUIDE_V, TILE_GUIDE_H}}}};
inline constexpr CodeSet kCorridorCodes{{{{TILE_CORRIDOR_V, TILE_BEND_NE}}}};
inline constexpr CodeSet kCorridorWays{{{{15, CodeSet::kAbove}}}};

// What a hall's furnishing scatters: monsters and the two objects.
static_assert(HALL_OBJECT_HIRA_O == HALL_MONSTER + 1 && HALL_OBJECT_KATA_O == HALL_MONSTER + 2,
              "the scattered hall codes are one range");
inline constexpr CodeSet kHallScattered{{{{HALL_MONSTER, HALL_OBJECT_KATA_O}}}};

}  // namespace varnak::cli
