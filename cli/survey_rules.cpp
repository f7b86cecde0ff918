#include "survey_rules.h"

#include <array>
#include <bit>
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// A set of codes as up to four ranges lo..hi; an empty range has lo > hi.
struct CodeSet {
  struct Range {
    std::int32_t lo = 1;
    std::int32_t hi = 0;
  };
  std::array<Range, 4> ranges{};

  static constexpr std::int32_t kAbove = std::numeric_limits<std::int32_t>::max();

};

// Whether the code is in the set; ranges left unused fold away.
template <CodeSet::Range R>
constexpr bool InRange(std::int32_t code) {
  if constexpr (R.lo > R.hi) {
    return false;
  } else {
    return code >= R.lo && code <= R.hi;
  }
}
template <CodeSet Set>
constexpr bool In(std::int32_t code) {
  return InRange<Set.ranges[0]>(code) | InRange<Set.ranges[1]>(code) | InRange<Set.ranges[2]>(code) |
         InRange<Set.ranges[3]>(code);
}

#if defined(__SSE2__)
// All ones in the lanes whose code is outside the range.
template <CodeSet::Range R>
[[gnu::always_inline]] inline __m128i Outside(__m128i codes) {
  if constexpr (R.lo > R.hi) {
    return _mm_set1_epi32(-1);
  } else {
    return _mm_or_si128(_mm_cmplt_epi32(codes, _mm_set1_epi32(R.lo)), _mm_cmpgt_epi32(codes, _mm_set1_epi32(R.hi)));
  }
}

// All ones in the lanes whose code is outside the set.
template <CodeSet Set>
[[gnu::always_inline]] inline __m128i OutsideSet(__m128i codes) {
  return _mm_and_si128(_mm_and_si128(Outside<Set.ranges[0]>(codes), Outside<Set.ranges[1]>(codes)),
                       _mm_and_si128(Outside<Set.ranges[2]>(codes), Outside<Set.ranges[3]>(codes)));
}

int SumOfLanes(__m128i lanes) {
  alignas(16) std::int32_t each[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(each), lanes);
  return each[0] + each[1] + each[2] + each[3];
}
#endif

// Bit i set when cell i of the n (at most 32) cells from `first` is in the
// set. Every mask of the survey is built on it, so it takes four cells at a
// time where the processor can; the scalar loop gives the same bits.
template <CodeSet Set>
[[gnu::always_inline]] inline std::uint32_t CellsIn(const std::int32_t* first, int n) {
  std::uint32_t bits = 0;
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4) {
    const __m128i codes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + i));
    const __m128i out = OutsideSet<Set>(codes);
    bits |= (~static_cast<std::uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(out))) & 0xFu) << i;
  }
  if (i < n && n >= 4) {  // the last four cells again, overlapping the ones done
    const __m128i codes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + n - 4));
    const __m128i out = OutsideSet<Set>(codes);
    bits |= (~static_cast<std::uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(out))) & 0xFu) << (n - 4);
    i = n;
  }
#endif
  for (; i < n; ++i) bits |= static_cast<std::uint32_t>(In<Set>(first[i])) << i;
  return bits;
}

template <CodeSet Set>
BitRows RowsIn(std::span<const std::int32_t> cells, int side) {
  BitRows rows;
  for (int r = 0; r < side; ++r) rows[r] = CellsIn<Set>(cells.data() + static_cast<std::ptrdiff_t>(r) * side, side);
  return rows;
}

// How many cells are in the set.
template <CodeSet Set>
int CountIn(std::span<const std::int32_t> cells) {
  int n = 0;
  std::size_t i = 0;
#if defined(__SSE2__)
  __m128i outside = _mm_setzero_si128();  // a lane goes down by one per cell outside
  for (; i + 4 <= cells.size(); i += 4) {
    outside = _mm_add_epi32(outside, OutsideSet<Set>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cells.data() + i))));
  }
  n = static_cast<int>(i) + SumOfLanes(outside);
#endif
  for (; i < cells.size(); ++i) n += In<Set>(cells[i]) ? 1 : 0;
  return n;
}

constexpr CodeSet Just(std::int32_t code) { return {{{{code, code}}}}; }

// The index of the first cell in the set, or -1.
template <CodeSet Set>
int FirstCell(std::span<const std::int32_t> cells, int side) {
  for (int r = 0; r < side; ++r) {
    const std::uint32_t row = CellsIn<Set>(cells.data() + static_cast<std::ptrdiff_t>(r) * side, side);
    if (row != 0) return r * side + std::countr_zero(row);
  }
  return -1;
}

// How many cells hold the code: four compares at a time where the processor
// can, the remainder one by one.
int Count(std::span<const std::int32_t> cells, std::int32_t code) {
  int n = 0;
  std::size_t i = 0;
#if defined(__SSE2__)
  __m128i matches = _mm_setzero_si128();  // a lane goes down by one per match
  const __m128i wanted = _mm_set1_epi32(code);
  for (; i + 4 <= cells.size(); i += 4) {
    const __m128i codes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells.data() + i));
    matches = _mm_add_epi32(matches, _mm_cmpeq_epi32(codes, wanted));
  }
  n = -SumOfLanes(matches);
#endif
  for (; i < cells.size(); ++i) n += cells[i] == code ? 1 : 0;
  return n;
}

// Open cells: room floor and everything standing on it, doors and corridors.
constexpr CodeSet kDungeonOpen{{{{TILE_FLOOR, TILE_FLOOR}, {TILE_DOOR_N, CodeSet::kAbove}}}};
constexpr CodeSet kHallOpen{{{{TILE_FLOOR, TILE_FLOOR}, {16, CodeSet::kAbove}}}};

BitRows OpenRows(FloorFamily family, std::span<const std::int32_t> cells, int side) {
  return family == FloorFamily::kHall ? RowsIn<kHallOpen>(cells, side) : RowsIn<kDungeonOpen>(cells, side);
}

// One step of walking: every open cell beside a reached one. Returns whether
// any was added.
// Only rows first..last can change: the caller keeps the rest empty of reach
// and out of reach.
bool Spread(BitRows& reached, const BitRows& open, int first, int last) {
  std::uint32_t above = reached[first - 1];  // the row above as it was before this step
  bool grew = false;
  for (int r = first; r <= last; ++r) {
    const std::uint32_t row = reached[r];
    const std::uint32_t next = (row | (row << 1) | (row >> 1) | above | reached[r + 1]) & open[r];
    grew = grew || next != row;
    above = row;
    reached[r] = next;
  }
  return grew;
}

// The open cells of a row joined, along the row, to the reached ones (which
// are open).
std::uint32_t FillAlongRow(std::uint32_t reached, std::uint32_t open) {
  // Towards higher columns an addition does it: a reached bit carries up
  // through the open cells above it and stops past the run's end.
  const std::uint32_t up = (((open + reached) ^ open) | reached) & open;
  std::uint32_t down = reached, openDown = open;
  for (int shift = 1; shift < 32; shift *= 2) {
    down |= openDown & (down >> shift);
    openDown &= openDown >> shift;
  }
  return up | down;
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
  // A row is filled again only when a neighbour has gained since its last fill.
  // The starting cell is new, so its row and both neighbours start stale.
  const std::uint64_t rows = (std::uint64_t{1} << side) - 1;
  auto around = [rows](int r) { return (std::uint64_t{7} << r >> 1) & rows; };  // rows r - 1, r, r + 1
  std::uint64_t stale = 0;
  for (int r = 0; r < side; ++r) stale |= reached[r] != 0 ? around(r) : 0;
  auto visit = [&](int r) {
    if ((stale >> r & 1u) == 0) return;
    stale &= ~(std::uint64_t{1} << r);
    const std::uint32_t row = FillAlongRow((reached[r] | reached[r - 1] | reached[r + 1]) & open[r], open[r]);
    if (row == reached[r]) return;
    reached[r] = row;
    stale |= around(r) & ~(std::uint64_t{1} << r);  // the row itself is filled
  };
  while (stale != 0) {
    for (int r = 0; r < side; ++r) visit(r);
    for (int r = side - 1; r >= 0; --r) visit(r);
  }
  return reached == open;
}

// Whether every cell holds a code its generator may leave; guide codes 1 and
// 2 are left to the guide-line rule.
bool CodesAllowed(FloorFamily family, std::span<const std::int32_t> cells) {
  const int all = static_cast<int>(cells.size());
  switch (family) {
    case FloorFamily::kSector:
      return CountIn<CodeSet{{{{0, 25}, {45, 51}}}}>(cells) == all;
    case FloorFamily::kArea:
      return CountIn<CodeSet{{{{0, 17}, {22, 29}, {40, 51}}}}>(cells) == all;
    case FloorFamily::kHall:
      return CountIn<CodeSet{{{{0, 0}, {3, 11}, {16, 29}, {31, 34}}}}>(cells) == all;
  }
  return false;
}

// Every corridor or bend cell has exactly two open (>= 15) side neighbours;
// the four neighbour rows are added bit by bit, all columns at once.
bool CorridorsHaveTwoWays(std::span<const std::int32_t> cells, int side) {
  const BitRows corridor = RowsIn<CodeSet{{{{TILE_CORRIDOR_V, TILE_BEND_NE}}}}>(cells, side);
  const BitRows open = RowsIn<CodeSet{{{{15, CodeSet::kAbove}}}}>(cells, side);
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

// The walls and beyond cell by cell only on the top and base rows; the other
// rows by their masks of open and empty cells and their two side walls.
bool OutlineHolds(std::span<const std::int32_t> cells, int side, HallShape hall) {
  if (hall.rows > side || hall.columns > side || hall.rows < 3 || hall.columns < 3) return false;
  const BitRows open = RowsIn<kHallOpen>(cells, side);
  const BitRows empty = RowsIn<Just(TILE_EMPTY)>(cells, side);
  const std::uint32_t row = (std::uint32_t{1} << side) - 1;
  const std::uint32_t hallColumns = (std::uint32_t{1} << hall.columns) - 1;
  const std::uint32_t beyond = row & ~hallColumns;
  const std::uint32_t inside = hallColumns & ~1u & ~(std::uint32_t{1} << (hall.columns - 1));
  const auto code = [&](int r, int c) { return cells[static_cast<std::size_t>(r * side + c)]; };
  for (int r = 0; r < side; ++r) {
    if (r >= hall.rows) {
      if (empty[r] != row) return false;
      continue;
    }
    if ((empty[r] & beyond) != beyond) return false;
    if (r == 0 || r == hall.rows - 1) {
      for (int c = 0; c < hall.columns; ++c) {
        if (code(r, c) != ExpectedHallCode(hall, r, c)) return false;
      }
      continue;
    }
    if (code(r, 0) != HALL_WALL_W || code(r, hall.columns - 1) != HALL_WALL_E || (open[r] & inside) != inside) {
      return false;
    }
  }
  return true;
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
  if (!CodesAllowed(family, cells)) broken |= RuleBit(SurveyRule::kCode);
  const bool isHall = family == FloorFamily::kHall;
  if (!isHall && CountIn<CodeSet{{{{TILE_GUIDE_V, TILE_GUIDE_H}}}}>(cells) != 0) broken |= RuleBit(SurveyRule::kGuideLine);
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
  const int entrance = isHall ? FirstCell<Just(HALL_ENTRANCE)>(cells, side) : FirstCell<Just(TILE_ENTRANCE)>(cells, side);
  const int stairs = isHall ? FirstCell<Just(HALL_STAIRS)>(cells, side) : FirstCell<Just(TILE_STAIRS)>(cells, side);
  if (entrance < 0 || stairs < 0) return measures;
  BitRows reached;
  reached[entrance / side] = 1u << (entrance % side);
  const int stairsRow = stairs / side;
  const std::uint32_t stairsBit = 1u << (stairs % side);
  // Each step reaches at most one row further up and down.
  int first = entrance / side, last = first;
  for (int steps = 0;; ++steps) {
    if ((reached[stairsRow] & stairsBit) != 0) {
      measures.stairsDistance = steps;
      return measures;
    }
    first = std::max(first - 1, 0);
    last = std::min(last + 1, side - 1);
    if (!Spread(reached, open, first, last)) return measures;
  }
}

}  // namespace varnak::cli
