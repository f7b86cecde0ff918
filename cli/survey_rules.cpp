#include "survey_rules.h"

#include <array>
#include <bit>
#include <vector>

#include "floor/random_source.h"
#include "gen_hall/hall_codes.h"
#include "gen_hall/hall_generation.h"

namespace varnak::cli {

namespace {

constexpr std::array<std::string_view, kSurveyRuleCount> kRuleNames = {
    "code", "guide-line", "stairs", "entrance", "connected", "corridor-neighbours", "outline", "stations", "runaway",
};

// One bit per column; grids are at most 24 wide.
using BitRows = std::vector<std::uint32_t>;

bool IsOpen(FloorFamily family, std::int32_t code) {
  return code == TILE_FLOOR || code >= (family == FloorFamily::kHall ? 16 : TILE_DOOR_N);
}

BitRows OpenRows(FloorFamily family, std::span<const std::int32_t> cells, int side) {
  BitRows rows(static_cast<std::size_t>(side), 0);
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c < side; ++c) {
      if (IsOpen(family, cells[static_cast<std::size_t>(r * side + c)])) rows[static_cast<std::size_t>(r)] |= 1u << c;
    }
  }
  return rows;
}

// One step of walking: every open cell beside a reached one.
bool Spread(BitRows& reached, const BitRows& open) {
  bool grew = false;
  const std::size_t n = reached.size();
  BitRows next(n);
  for (std::size_t r = 0; r < n; ++r) {
    std::uint32_t row = reached[r] | (reached[r] << 1) | (reached[r] >> 1);
    if (r > 0) row |= reached[r - 1];
    if (r + 1 < n) row |= reached[r + 1];
    next[r] = row & open[r];
    grew = grew || next[r] != reached[r];
  }
  reached = next;
  return grew;
}

bool AllConnected(const BitRows& open) {
  BitRows reached(open.size(), 0);
  for (std::size_t r = 0; r < open.size(); ++r) {
    if (open[r] != 0) {
      reached[r] = open[r] & (~open[r] + 1);  // the lowest open cell of the first open row
      break;
    }
  }
  while (Spread(reached, open)) {
  }
  return reached == open;
}

// Guide codes 1 and 2 are left to the guide-line rule.
bool AllowedCode(FloorFamily family, std::int32_t code) {
  switch (family) {
    case FloorFamily::kSector:
      return (code >= 0 && code <= 25) || (code >= 45 && code <= 51);
    case FloorFamily::kArea:
      return (code >= 0 && code <= 17) || (code >= 22 && code <= 29) || (code >= 40 && code <= 51);
    case FloorFamily::kHall:
      return code == 0 || (code >= 3 && code <= 11) || (code >= 16 && code <= 29) || (code >= 31 && code <= 34);
  }
  return false;
}

int Count(std::span<const std::int32_t> cells, std::int32_t code) {
  int n = 0;
  for (std::int32_t cell : cells) n += cell == code ? 1 : 0;
  return n;
}

bool CorridorsHaveTwoWays(std::span<const std::int32_t> cells, int side) {
  auto openAt = [&](int r, int c) {
    return r >= 0 && c >= 0 && r < side && c < side && cells[static_cast<std::size_t>(r * side + c)] >= 15;
  };
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c < side; ++c) {
      const std::int32_t code = cells[static_cast<std::size_t>(r * side + c)];
      if (code < TILE_CORRIDOR_V || code > TILE_BEND_NE) continue;
      const int ways = openAt(r - 1, c) + openAt(r + 1, c) + openAt(r, c - 1) + openAt(r, c + 1);
      if (ways != 2) return false;
    }
  }
  return true;
}

std::int32_t ExpectedHallCode(HallShape hall, int r, int c) {
  if (r >= hall.rows || c >= hall.columns) return TILE_EMPTY;
  const bool top = r == 0, base = r == hall.rows - 1, left = c == 0, right = c == hall.columns - 1;
  if (top) return left ? TILE_CORNER_NW : right ? TILE_CORNER_NE : TILE_WALL_N;
  if (base) return left ? TILE_CORNER_SW : right ? TILE_CORNER_SE : TILE_WALL_S;
  if (left) return HALL_WALL_W;
  if (right) return HALL_WALL_E;
  return -1;  // inside: anything open
}

bool OutlineHolds(std::span<const std::int32_t> cells, int side, HallShape hall) {
  if (hall.rows > side || hall.columns > side || hall.rows < 3 || hall.columns < 3) return false;
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c < side; ++c) {
      const std::int32_t code = cells[static_cast<std::size_t>(r * side + c)];
      const std::int32_t expected = ExpectedHallCode(hall, r, c);
      if (expected < 0 ? !IsOpen(FloorFamily::kHall, code) : code != expected) return false;
    }
  }
  return true;
}

int CellOf(std::span<const std::int32_t> cells, std::int32_t code) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (cells[i] == code) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

std::string_view RuleName(SurveyRule rule) { return kRuleNames[static_cast<std::size_t>(rule)]; }

HallShape DrawnHallShape(std::uint32_t seed) {
  RandomSource random;
  random.Seed(seed);
  int rows = 15 - RandRange(random, 0, 4);
  if (RandRange(random, 0, 1) == 0) {
    rows -= rows % 2 == 0 ? 1 : 0;  // square: odd side
    return {rows, rows};
  }
  rows -= rows % 2 != 0 ? 1 : 0;  // narrow: even, three columns fewer
  return {rows, rows - 3};
}

RuleMask CheckFloor(FloorFamily family, std::int32_t floorType, std::span<const std::int32_t> cells, int side,
                    HallShape hall) {
  RuleMask broken = 0;
  bool codesOk = true;
  for (std::int32_t code : cells) codesOk = codesOk && AllowedCode(family, code);
  if (!codesOk) broken |= RuleBit(SurveyRule::kCode);
  const bool isHall = family == FloorFamily::kHall;
  if (!isHall && (Count(cells, TILE_GUIDE_V) != 0 || Count(cells, TILE_GUIDE_H) != 0)) {
    broken |= RuleBit(SurveyRule::kGuideLine);
  }
  if (Count(cells, isHall ? HALL_STAIRS : TILE_STAIRS) != 1) broken |= RuleBit(SurveyRule::kStairs);
  if (Count(cells, isHall ? HALL_ENTRANCE : TILE_ENTRANCE) != 1) broken |= RuleBit(SurveyRule::kEntrance);
  if (isHall) {
    if (!OutlineHolds(cells, side, hall)) broken |= RuleBit(SurveyRule::kOutline);
    if (floorType == 2) {
      for (std::int32_t station : kStationOrder) {
        if (Count(cells, station) != 1) broken |= RuleBit(SurveyRule::kStations);
      }
    }
    return broken;
  }
  if (!AllConnected(OpenRows(family, cells, side))) broken |= RuleBit(SurveyRule::kConnected);
  if (family == FloorFamily::kSector && !CorridorsHaveTwoWays(cells, side)) {
    broken |= RuleBit(SurveyRule::kCorridorNeighbours);
  }
  return broken;
}

FloorMeasures MeasureFloor(FloorFamily family, std::span<const std::int32_t> cells, int side) {
  FloorMeasures measures;
  const BitRows open = OpenRows(family, cells, side);
  for (std::uint32_t row : open) measures.openCells += std::popcount(row);
  const bool isHall = family == FloorFamily::kHall;
  const int entrance = CellOf(cells, isHall ? HALL_ENTRANCE : TILE_ENTRANCE);
  const int stairs = CellOf(cells, isHall ? HALL_STAIRS : TILE_STAIRS);
  if (entrance < 0 || stairs < 0) return measures;
  BitRows reached(open.size(), 0);
  reached[static_cast<std::size_t>(entrance / side)] = 1u << (entrance % side);
  const std::size_t stairsRow = static_cast<std::size_t>(stairs / side);
  const std::uint32_t stairsBit = 1u << (stairs % side);
  for (int steps = 0;; ++steps) {
    if ((reached[stairsRow] & stairsBit) != 0) {
      measures.stairsDistance = steps;
      return measures;
    }
    if (!Spread(reached, open)) return measures;
  }
}

}  // namespace varnak::cli
