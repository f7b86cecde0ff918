/*
 * Judges a finished floor straight from its codes, reading the grid again for each rule instead of
 * sharing masks between rules. JudgeFloor wraps the cells in a Floor, picks the code sets and the
 * stairs and entrance codes by family, and gathers broken rules as bits in one verdict. Halls are
 * then held against their outline and, for floor type 2, their stations; the other families are
 * tested for connection, and sector floors also for their corridors. Distances serves both the
 * connection test and the walk from entrance to stairs.
 */
#include "judge_floor.h"

#include <cstddef>
#include <deque>
#include <vector>

#include "floor/hall_codes.h"
#include "gen_hall/hall_rules.h"
#include "survey/code_sets.h"
#include "survey/hall_checks.h"

namespace varnak::cli::reference {

namespace {

// A view of a square grid stored row after row; it owns nothing, so the caller's cells must
// outlive it. At does no range check, so callers keep r and c within 0 to side - 1.
struct Floor {
  std::span<const std::int32_t> cells;
  int side;

  std::int32_t At(int r, int c) const { return cells[static_cast<std::size_t>(r * side + c)]; }
  int Count(std::int32_t code) const {
    int n = 0;
    for (std::int32_t cell : cells) n += cell == code ? 1 : 0;
    return n;
  }
  // Gives the grid index r * side + c of the lowest match, or -1 when the code is absent.
  int First(std::int32_t code) const {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (cells[i] == code) return static_cast<int>(i);
    }
    return -1;
  }
};

// Steps from `start` to every open cell, side neighbours only; -1 where no way.
template <class Open>
std::vector<int> Distances(const Floor& f, int start, Open open) {
  std::vector<int> distance(f.cells.size(), -1);
  // A start of -1, as when no cell is open, leaves every distance at -1.
  if (start < 0) return distance;
  std::deque<int> queue{start};
  distance[static_cast<std::size_t>(start)] = 0;
  while (!queue.empty()) {
    const int cell = queue.front();
    queue.pop_front();
    const int r = cell / f.side, c = cell % f.side;
    const int next[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
    for (const auto& n : next) {
      if (n[0] < 0 || n[0] >= f.side || n[1] < 0 || n[1] >= f.side) continue;
      const int i = n[0] * f.side + n[1];
      // A distance of 0 or more doubles as the visited mark. It is set when a cell is queued, so
      // no cell is queued twice, and the queue's order makes the first distance found the
      // shortest.
      if (!open(f.At(n[0], n[1])) || distance[static_cast<std::size_t>(i)] >= 0) continue;
      distance[static_cast<std::size_t>(i)] = distance[static_cast<std::size_t>(cell)] + 1;
      queue.push_back(i);
    }
  }
  return distance;
}

bool HallOutlineHolds(const Floor& f, HallShape hall) {
  // Below 3 rows or columns there would be no inside, and top and base or left and right could be
  // the same line.
  if (hall.rows > f.side || hall.columns > f.side || hall.rows < 3 || hall.columns < 3) return false;
  for (int r = 0; r < f.side; ++r) {
    for (int c = 0; c < f.side; ++c) {
      const std::int32_t code = f.At(r, c);
      if (r >= hall.rows || c >= hall.columns) {
        if (code != TILE_EMPTY) return false;
        continue;
      }
      const bool top = r == 0, base = r == hall.rows - 1, left = c == 0, right = c == hall.columns - 1;
      // -1 means an inside cell, where any open code will do. Corners are settled by the top and
      // base rows, so the side walls are set only between them.
      std::int32_t wall = -1;
      if (top) wall = left ? TILE_CORNER_NW : right ? TILE_CORNER_NE : TILE_WALL_N;
      if (base) wall = left ? TILE_CORNER_SW : right ? TILE_CORNER_SE : TILE_WALL_S;
      if (!top && !base && left) wall = HALL_WALL_W;
      if (!top && !base && right) wall = HALL_WALL_E;
      if (wall >= 0 ? code != wall : !In<kHallOpen>(code)) return false;
    }
  }
  return true;
}

}  // namespace

FloorVerdict JudgeFloor(FloorFamily family, std::int32_t floorType, std::span<const std::int32_t> cells, int side,
                        HallShape hall) {
  const Floor f{cells, side};
  const bool isHall = family == FloorFamily::kHall;
  const auto allowed = [family](std::int32_t code) {
    switch (family) {
      case FloorFamily::kSector: return In<kSectorCodes>(code);
      case FloorFamily::kArea: return In<kAreaCodes>(code);
      case FloorFamily::kHall: return In<kHallCodes>(code);
    }
    return false;
  };
  const auto open = [isHall](std::int32_t code) { return isHall ? In<kHallOpen>(code) : In<kDungeonOpen>(code); };
  const std::int32_t stairs = isHall ? HALL_STAIRS : TILE_STAIRS;
  const std::int32_t entrance = isHall ? HALL_ENTRANCE : TILE_ENTRANCE;

  FloorVerdict verdict;
  RuleMask& broken = verdict.broken;
  for (std::int32_t code : cells) {
    // The allowed sets of both dungeon families include the guide codes, so a leftover guide code
    // breaks kGuideLine alone and not kCode as well.
    if (!allowed(code)) broken |= RuleBit(SurveyRule::kCode);
    if (!isHall && In<kGuideCodes>(code)) broken |= RuleBit(SurveyRule::kGuideLine);
  }
  if (f.Count(stairs) != 1) broken |= RuleBit(SurveyRule::kStairs);
  if (f.Count(entrance) != 1) broken |= RuleBit(SurveyRule::kEntrance);

  int firstOpen = -1;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (open(cells[i])) {
      ++verdict.measures.openCells;
      if (firstOpen < 0) firstOpen = static_cast<int>(i);
    }
  }

  // Halls get no walk for connection: an outline that holds has every inside cell open, which
  // already joins them all.
  if (isHall) {
    verdict.measures.bare = true;
    for (std::int32_t code : cells) {
      if (In<kHallScattered>(code)) verdict.measures.bare = false;
    }
    if (!HallOutlineHolds(f, hall)) broken |= RuleBit(SurveyRule::kOutline);
    if (floorType == 2) {
      for (std::int32_t station : hall_rules::kStationOrder) {
        if (f.Count(station) != 1) broken |= RuleBit(SurveyRule::kStations);
      }
    }
  } else {
    // One walk from any open cell is enough, as side neighbours connect both ways. With no open
    // cell the rule holds, since the loop below finds nothing to test.
    const std::vector<int> reached = Distances(f, firstOpen, open);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (open(cells[i]) && reached[i] < 0) broken |= RuleBit(SurveyRule::kConnected);
    }
  }
  if (family == FloorFamily::kSector) {
    for (int r = 0; r < side; ++r) {
      for (int c = 0; c < side; ++c) {
        if (!In<kCorridorCodes>(f.At(r, c))) continue;
        // Neighbours off the grid count as closed. A corridor with open cells above and below and
        // walls at its sides has 2 ways; a dead end has 1 and a junction 3, and both break the
        // rule.
        int ways = 0;
        if (r > 0 && In<kCorridorWays>(f.At(r - 1, c))) ++ways;
        if (r + 1 < side && In<kCorridorWays>(f.At(r + 1, c))) ++ways;
        if (c > 0 && In<kCorridorWays>(f.At(r, c - 1))) ++ways;
        if (c + 1 < side && In<kCorridorWays>(f.At(r, c + 1))) ++ways;
        if (ways != 2) broken |= RuleBit(SurveyRule::kCorridorNeighbours);
      }
    }
  }

  const int from = f.First(entrance);
  const int to = f.First(stairs);
  // Measured only when both codes are present; otherwise the measure keeps its initial value. If a
  // code stands more than once, the first in grid order is used.
  if (from >= 0 && to >= 0) verdict.measures.stairsDistance = Distances(f, from, open)[static_cast<std::size_t>(to)];
  return verdict;
}

}  // namespace varnak::cli::reference
