#include "survey_rules.h"

#include <array>
#include <bit>
#include <cassert>

#include "floor/random_source.h"
#include "gen_hall/hall_codes.h"
#include "gen_hall/hall_generation.h"

namespace varnak::cli {

namespace {

constexpr std::array<std::string_view, kSurveyRuleCount> kRuleNames = {
    "code", "guide-line", "stairs", "entrance", "connected", "corridor-neighbours", "outline", "stations", "runaway",
};

// One bit per column, a word per row; grids are at most 32 wide. Rows past
// the side stay empty, so the walks below need no bounds.
constexpr int kMaxSide = 32;
struct BitRows {
  std::array<std::uint32_t, kMaxSide + 2> words{};  // words[0] and words[side + 1] stay empty
  std::uint32_t& operator[](int r) { return words[static_cast<std::size_t>(r + 1)]; }
  std::uint32_t operator[](int r) const { return words[static_cast<std::size_t>(r + 1)]; }
  friend bool operator==(const BitRows&, const BitRows&) = default;
};

bool IsOpen(FloorFamily family, std::int32_t code) {
  return code == TILE_FLOOR || code >= (family == FloorFamily::kHall ? 16 : TILE_DOOR_N);
}

template <class Test>
BitRows RowsWhere(std::span<const std::int32_t> cells, int side, Test test) {
  BitRows rows;
  for (int r = 0; r < side; ++r) {
    std::uint32_t row = 0;
    for (int c = 0; c < side; ++c) {
      row |= static_cast<std::uint32_t>(test(cells[static_cast<std::size_t>(r * side + c)])) << c;
    }
    rows[r] = row;
  }
  return rows;
}

BitRows OpenRows(FloorFamily family, std::span<const std::int32_t> cells, int side) {
  return RowsWhere(cells, side, [family](std::int32_t code) { return IsOpen(family, code); });
}

// One step of walking: every open cell beside a reached one. Returns whether
// any was added.
bool Spread(BitRows& reached, const BitRows& open, int side) {
  std::uint32_t above = 0;  // the row above as it was before this step
  bool grew = false;
  for (int r = 0; r < side; ++r) {
    const std::uint32_t row = reached[r];
    const std::uint32_t next = (row | (row << 1) | (row >> 1) | above | reached[r + 1]) & open[r];
    grew = grew || next != row;
    above = row;
    reached[r] = next;
  }
  return grew;
}

// The open cells of a row joined, along the row, to the reached ones (which
// are open): doubling shifts carry the reach across each run of open cells.
std::uint32_t FillAlongRow(std::uint32_t reached, std::uint32_t open) {
  std::uint32_t left = reached, right = reached, openLeft = open, openRight = open;
  for (int shift = 1; shift < 32; shift *= 2) {
    left |= openLeft & (left << shift);
    openLeft &= openLeft << shift;
    right |= openRight & (right >> shift);
    openRight &= openRight >> shift;
  }
  return left | right;
}

// Whether every open cell can be walked to from the first one: sweeps down
// and up the rows, each row filled along itself from what touches it, until
// nothing more is reached.
bool AllConnected(const BitRows& open, int side) {
  BitRows reached;
  for (int r = 0; r < side; ++r) {
    if (open[r] != 0) {
      reached[r] = open[r] & (~open[r] + 1);  // the lowest open cell of the first open row
      break;
    }
  }
  auto visit = [&](int r, bool& grew) {
    const std::uint32_t row = FillAlongRow((reached[r] | reached[r - 1] | reached[r + 1]) & open[r], open[r]);
    grew = grew || row != reached[r];
    reached[r] = row;
  };
  for (bool grew = true; grew;) {
    grew = false;
    for (int r = 0; r < side; ++r) visit(r, grew);
    for (int r = side - 1; r >= 0; --r) visit(r, grew);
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

// How often each code 0..63 occurs, with a tally of all other codes: one pass
// answers every count rule.
struct CodeCounts {
  std::array<int, 64> of{};
  int outside = 0;

  explicit CodeCounts(std::span<const std::int32_t> cells) {
    for (std::int32_t code : cells) {
      if (static_cast<std::uint32_t>(code) < of.size()) {
        ++of[static_cast<std::size_t>(code)];
      } else {
        ++outside;
      }
    }
  }
  int operator[](std::int32_t code) const { return of[static_cast<std::size_t>(code)]; }
};

// Every corridor or bend cell has exactly two open (>= 15) side neighbours;
// the four neighbour rows are added bit by bit, all columns at once.
bool CorridorsHaveTwoWays(std::span<const std::int32_t> cells, int side) {
  const BitRows corridor = RowsWhere(
      cells, side, [](std::int32_t code) { return code >= TILE_CORRIDOR_V && code <= TILE_BEND_NE; });
  const BitRows open = RowsWhere(cells, side, [](std::int32_t code) { return code >= 15; });
  for (int r = 0; r < side; ++r) {
    const std::uint32_t up = open[r - 1], down = open[r + 1], left = open[r] << 1, right = open[r] >> 1;
    const std::uint32_t verticalOne = up ^ down, verticalTwo = up & down;
    const std::uint32_t sideOne = left ^ right, sideTwo = left & right;
    const std::uint32_t exactlyTwo =
        (verticalOne & sideOne) | (~verticalOne & ~sideOne & (verticalTwo ^ sideTwo));
    if ((corridor[r] & ~exactlyTwo) != 0) return false;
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
  assert(side <= kMaxSide);
  RuleMask broken = 0;
  const CodeCounts counts(cells);
  bool codesOk = counts.outside == 0;
  for (std::int32_t code = 0; code < 64; ++code) codesOk = codesOk && (counts[code] == 0 || AllowedCode(family, code));
  if (!codesOk) broken |= RuleBit(SurveyRule::kCode);
  const bool isHall = family == FloorFamily::kHall;
  if (!isHall && (counts[TILE_GUIDE_V] != 0 || counts[TILE_GUIDE_H] != 0)) broken |= RuleBit(SurveyRule::kGuideLine);
  if (counts[isHall ? HALL_STAIRS : TILE_STAIRS] != 1) broken |= RuleBit(SurveyRule::kStairs);
  if (counts[isHall ? HALL_ENTRANCE : TILE_ENTRANCE] != 1) broken |= RuleBit(SurveyRule::kEntrance);
  if (isHall) {
    if (!OutlineHolds(cells, side, hall)) broken |= RuleBit(SurveyRule::kOutline);
    if (floorType == 2) {
      for (std::int32_t station : kStationOrder) {
        if (counts[station] != 1) broken |= RuleBit(SurveyRule::kStations);
      }
    }
    return broken;
  }
  if (!AllConnected(OpenRows(family, cells, side), side)) broken |= RuleBit(SurveyRule::kConnected);
  if (family == FloorFamily::kSector && !CorridorsHaveTwoWays(cells, side)) {
    broken |= RuleBit(SurveyRule::kCorridorNeighbours);
  }
  return broken;
}

FloorMeasures MeasureFloor(FloorFamily family, std::span<const std::int32_t> cells, int side) {
  FloorMeasures measures;
  const BitRows open = OpenRows(family, cells, side);
  for (std::uint32_t row : open.words) measures.openCells += std::popcount(row);
  const bool isHall = family == FloorFamily::kHall;
  const int entrance = CellOf(cells, isHall ? HALL_ENTRANCE : TILE_ENTRANCE);
  const int stairs = CellOf(cells, isHall ? HALL_STAIRS : TILE_STAIRS);
  if (entrance < 0 || stairs < 0) return measures;
  BitRows reached;
  reached[entrance / side] = 1u << (entrance % side);
  const int stairsRow = stairs / side;
  const std::uint32_t stairsBit = 1u << (stairs % side);
  for (int steps = 0;; ++steps) {
    if ((reached[stairsRow] & stairsBit) != 0) {
      measures.stairsDistance = steps;
      return measures;
    }
    if (!Spread(reached, open, side)) return measures;
  }
}

}  // namespace varnak::cli
