#include <algorithm>
#include <array>
#include <utility>

#include "draws_ahead.h"
#include "hall_generation.h"

namespace varnak {

namespace {

// The scatter rules of the floor types, step by step: a step draws R() and,
// if R() % modulus is zero (or, with onZero false, is not), the cell takes
// the step's code and the rule ends; after the last step the cell stays
// floor. Every R() is a new draw, taken only when the rule gets that far.
struct ScatterStep {
  int modulus;  // 2 to 8
  bool onZero;
  std::int32_t code;
};
template <std::size_t K>
using ScatterRule = std::array<ScatterStep, K>;

constexpr ScatterRule<3> kScatterType0 = {{
    {3, false, TILE_FLOOR},
    {4, true, HALL_OBJECT_HIRA_O},
    {8, true, HALL_OBJECT_KATA_O},
}};
constexpr ScatterRule<4> kScatterType1 = {{
    {2, false, TILE_FLOOR},
    {3, true, HALL_MONSTER},
    {3, true, HALL_OBJECT_HIRA_O},
    {3, true, HALL_OBJECT_KATA_O},
}};
constexpr ScatterRule<3> kScatterType2 = {{
    {2, false, TILE_FLOOR},
    {3, true, HALL_OBJECT_HIRA_O},
    {5, true, HALL_OBJECT_KATA_O},
}};

// cond ? a : b, without a branch.
// The hint tells the compiler that cond is a coin toss, which it then
// evaluates with a conditional move.
constexpr std::uint32_t Select(bool cond, std::uint32_t a, std::uint32_t b) {
  return __builtin_expect_with_probability(cond, 1, 0.5) ? a : b;
}

// Rows 3..S-3, columns 2..S-3 for both outlines: in the narrow hall the last
// two columns visited are its right wall and the empty cells beyond, which
// never hold floor.
//
// A branch on each random test would go wrong about every second cell, so
// at each floor cell all the draws the rule might take are computed at once
// from the state, every step is tested, and the first step that ends the
// rule picks code and next state by selection. The state is followed locally
// and the source moved on by all the draws at the end.
template <std::size_t K, const ScatterRule<K>& kRule>
void Scatter(HallGeneration& g) {
  const int s = g.hallSize;
  std::uint32_t state = g.random.State();
  std::uint32_t draws = 0;
  for (int r = 3; r <= s - 3; ++r) {
    for (int c = 2; c <= s - 3; ++c) {
      if (g.grid[r][c] != TILE_FLOOR) continue;
      const DrawsAhead<K> ahead(state);
      std::uint32_t code = TILE_FLOOR;
      std::uint32_t used = K;
      std::uint32_t next = ahead.StateAfter(K);
      // From the last step to the first, so that the first step that ends wins.
      [&]<std::size_t... i>(std::index_sequence<i...>) {
        (
            [&] {
              constexpr std::size_t k = K - 1 - i;
              constexpr ScatterStep step = kRule[k];
              const bool ends = ahead.template IsMultiple<step.modulus>(k) == step.onZero;
              code = Select(ends, static_cast<std::uint32_t>(step.code), code);
              used = Select(ends, k + 1, used);
              next = Select(ends, ahead.StateAfter(k + 1), next);
            }(),
            ...);
      }(std::make_index_sequence<K>());
      g.grid[r][c] = static_cast<std::int32_t>(code);
      state = next;
      draws += used;
    }
  }
  g.random.Skip(draws);
}

}  // namespace

void FurnishHallType0(HallGeneration& g, int outline) {
  Scatter<3, kScatterType0>(g);
  const int m = HallCentreColumn(g.hallSize, outline);
  // A cleared cross around the centre piece, whatever the scatter left there.
  g.grid[5][m + 1] = TILE_FLOOR;
  g.grid[5][m - 1] = TILE_FLOOR;
  g.grid[4][m] = TILE_FLOOR;
  g.grid[3][m] = TILE_FLOOR;
  g.grid[6][m] = TILE_FLOOR;
  g.grid[7][m] = TILE_FLOOR;
  g.grid[5][m] = HALL_OBJECT_BO;
  g.grid[2][m - 1] = HALL_OBJECT_KO;
  g.grid[2][m] = HALL_OBJECT_KO;
  g.grid[2][m + 1] = HALL_OBJECT_KO;
}

void FurnishHallType1(HallGeneration& g) { Scatter<4, kScatterType1>(g); }

void FurnishHallType2(HallGeneration& g) {
  Scatter<3, kScatterType2>(g);
  PlaceStations(g);
}

void PlaceStations(HallGeneration& g) {
  // The cells a station may take, floor or KATA_O in the station region, in
  // the order PlaceStation's passes visit them. Its passes go round this list,
  // one draw per cell, until a draw is a multiple of 7; a placed station
  // leaves the list.
  const int s = g.hallSize;
  std::array<std::uint8_t, kHallSide * kHallSide> cells;
  int count = 0;
  for (int r = 3; r <= s - 4; ++r) {
    for (int c = 2; c <= s - 3; ++c) {
      const std::int32_t cell = g.grid[r][c];
      cells[static_cast<std::size_t>(count)] = static_cast<std::uint8_t>(r * kHallSide + c);
      count += cell == TILE_FLOOR || cell == HALL_OBJECT_KATA_O ? 1 : 0;
    }
  }
  // The list is cells[first, first + count). A station mostly takes one of
  // the first few cells, so its gap is closed from the front.
  std::size_t first = 0;
  RandomSource random = g.random;  // kept in registers: a cell store could alias the source
  for (std::int32_t code : kStationOrder) {
    if (count == 0) {  // only HIRA_O left to stand on: the plain passes widen
      g.random = random;
      PlaceStation(g, code);
      random = g.random;
      continue;
    }
    int taken = 0;
    while (random.Next() % 7 != 0) ++taken;
    while (taken >= count) taken -= count;  // rare: more draws than cells left
    const auto at = cells.begin() + static_cast<std::ptrdiff_t>(first);
    g.grid.cells[at[taken]] = code;
    std::copy_backward(at, at + taken, at + taken + 1);
    ++first;
    --count;
  }
  g.random = random;
}

void PlaceStation(HallGeneration& g, std::int32_t code) {
  const int s = g.hallSize;
  // Stations take floor or a KATA_O. Once a whole pass has found neither, the
  // scatter has filled the region with HIRA_O (possible in the smallest
  // halls), and the later passes take those cells too, so the step ends.
  bool takeHiraO = false;
  for (;;) {
    bool anyQualifying = false;
    for (int r = 3; r <= s - 4; ++r) {
      for (int c = 2; c <= s - 3; ++c) {
        const std::int32_t cell = g.grid[r][c];
        const bool qualifies = cell == TILE_FLOOR || cell == HALL_OBJECT_KATA_O ||
                               (takeHiraO && cell == HALL_OBJECT_HIRA_O);
        if (!qualifies) continue;
        anyQualifying = true;
        if (g.random.Next() % 7 == 0) {
          g.grid[r][c] = code;
          return;
        }
      }
    }
    if (!anyQualifying) {
      if (takeHiraO) return;  // nothing a station could stand on: leave the region as it is
      takeHiraO = true;
      g.stationOnHiraO = true;
    }
  }
}

void FurnishHall(HallGeneration& g, std::int32_t floorType, int outline) {
  switch (floorType) {
    case 0: FurnishHallType0(g, outline); break;
    case 1: FurnishHallType1(g); break;
    case 2: FurnishHallType2(g); break;
    default: break;
  }
  const int s = g.hallSize;
  const int m = HallCentreColumn(s, outline);
  const std::int32_t beside = floorType == 2 ? TILE_FLOOR : HALL_TREASURE;
  g.grid[1][m] = HALL_STAIRS;
  g.grid[1][m - 1] = beside;
  g.grid[1][m - 2] = beside;
  g.grid[1][m + 1] = beside;
  g.grid[1][m + 2] = beside;
  g.grid[s - 3][m] = TILE_FLOOR;  // the cell in front of the entrance is always free
  g.grid[s - 2][m] = HALL_ENTRANCE;
}

}  // namespace varnak
