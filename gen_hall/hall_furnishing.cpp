#include <array>
#include <utility>

#include "floor/vector/draws_ahead.h"
#include "floor/vector/shift_list.h"
#include "hall_generation.h"
#include "hall_rules.h"

namespace varnak {

namespace {

namespace rules = hall_rules;

// Draws followed on a copy of the source's state: the source is moved on by
// all of them in one step at the end of the furnishing.
struct PendingDraws {
  std::uint32_t state;  // the source's state after them
  std::uint32_t count;  // how many
};

// The outcome of a scatter rule for every cell that could start at one of
// the next draws: each rule step's test as a bit mask over the draws, and
// from those, per start, how many draws the rule takes and which code it
// leaves, with no branch on a draw and no wait on the draw before.
template <std::size_t K, const ScatterChain<K>& kRule, class = std::make_index_sequence<K>>
struct RuleMultiples;
template <std::size_t K, const ScatterChain<K>& kRule, std::size_t... k>
struct RuleMultiples<K, kRule, std::index_sequence<k...>> {
  using Type = vector::MultiplesAhead<kRule.steps[k].modulus...>;  // one mask per step
};

template <std::size_t K, const ScatterChain<K>& kRule>
class ScatterAhead {
  using Multiples = typename RuleMultiples<K, kRule>::Type;

 public:
  // Cells may start at draws 0..kStarts - 1 (from 0): their rule's draws are
  // all among the 64.
  static constexpr int kStarts = static_cast<int>(Multiples::kDraws) - static_cast<int>(K) + 1;

  explicit ScatterAhead(std::uint32_t state) {
    const Multiples multiples(state);
    // ends: bit j when the rule, started at draw j, ends at step k.
    // atLeast_[k]: bit j when it has not ended after k steps.
    std::uint64_t going = ~std::uint64_t{0};
    for (std::size_t k = 0; k < K; ++k) {
      const std::uint64_t multiple = multiples.Mask(k);
      const std::uint64_t ends = (kRule.steps[k].onMultiple ? multiple : ~multiple) >> k;
      going &= ~ends;
      atLeast_[k] = going;
    }
  }

  // The rule of a cell whose first draw is draw j: draws taken, code left.
  struct Outcome {
    int draws;
    std::int32_t code;
  };
  Outcome At(int j) const {
    int steps = 0;  // steps passed without an end, 0..K
    for (std::size_t k = 0; k < K; ++k) steps += static_cast<int>(atLeast_[k] >> j & 1u);
    const int draws = 1 + steps - static_cast<int>(atLeast_[K - 1] >> j & 1u);
    return {draws, kCodes[static_cast<std::size_t>(steps)]};
  }

 private:
  // The code after `steps` steps without an end: the ending step's, or the
  // chain's last word.
  static constexpr auto kCodes = [] {
    std::array<std::int32_t, K + 1> codes{};
    for (std::size_t k = 0; k < K; ++k) codes[k] = kRule.steps[k].code;
    codes[K] = kRule.otherwise;
    return codes;
  }();
  std::array<std::uint64_t, K> atLeast_{};
};

// The scatter region (rules::kScatterTop and the others), the same columns
// for both outlines: in the narrow hall the last columns visited are its
// right wall and the empty cells beyond, which never hold floor.
//
// A branch on each random test would go wrong about every second cell, and
// a cell's draws cannot start before the cell before has taken its own; so
// the rule's outcome is worked out ahead for every draw a cell could start
// at, 64 draws at a time, and the cells only step through those outcomes.
// The draws are added to `drawn`, not taken from the source.
//
// visited(r, c, code) sees every cell of the region with the code it holds
// after the scatter.
template <std::size_t K, const ScatterChain<K>& kRule, class Visited>
void Scatter(HallGeneration& g, PendingDraws& drawn, Visited visited) {
  using Ahead = ScatterAhead<K, kRule>;
  const int s = g.hallSize;
  std::uint32_t state = drawn.state;  // at the first draw of `ahead`
  std::uint32_t draws = drawn.count;
  Ahead ahead(state);
  int j = 0;  // the next cell's first draw in `ahead`
  for (int r = rules::kScatterTop; r <= s - rules::kScatterBelow; ++r) {
    for (int c = rules::kScatterLeft; c <= s - rules::kScatterRight; ++c) {
      if (g.grid[r][c] != TILE_FLOOR) {
        visited(r, c, g.grid[r][c]);
        continue;
      }
      if (j >= Ahead::kStarts) {
        state = vector::MultiplesAhead<>::StateAfter(state, static_cast<std::size_t>(j));
        draws += static_cast<std::uint32_t>(j);
        ahead = Ahead(state);
        j = 0;
      }
      const auto outcome = ahead.At(j);
      g.grid[r][c] = outcome.code;
      visited(r, c, outcome.code);
      j += outcome.draws;
    }
  }
  if (j > 0) state = vector::MultiplesAhead<>::StateAfter(state, static_cast<std::size_t>(j));
  drawn = {state, draws + static_cast<std::uint32_t>(j)};
}

void NoVisit(int, int, std::int32_t) {}

// The cells a station may take, floor or KATA_O in the station region (the
// scatter region's rows down to S - rules::kStationBelow), in the
// order the placement passes visit them.
class StationCells {
 public:
  // Visit the region's cells in order.
  void Visit(int r, int c, std::int32_t code) {
    cells_[static_cast<std::size_t>(1 + count_)] = static_cast<std::uint16_t>(r * kHallSide + c);
    count_ += code == TILE_FLOOR || code == HALL_OBJECT_KATA_O ? 1 : 0;
  }

  int Count() const { return count_; }

  // Takes the taken-th cell left (from 0), which leaves the list.
  std::uint16_t Take(int taken) {
    // A station mostly takes one of the first few cells, so the gap is
    // closed from the front.
    std::uint16_t* at = cells_.data() + first_;
    const std::uint16_t cell = at[taken];
    vector::ShiftUpTo(at, taken);
    ++first_;
    --count_;
    return cell;
  }

 private:
  // Not bytes: a byte store could alias count_ and keep it out of registers.
  // One cell of room before the list and a vector's worth after it, for
  // the moves' reads.
  std::array<std::uint16_t, 1 + kHallSide * kHallSide + vector::kShiftedAtOnce> cells_;
  std::ptrdiff_t first_ = 1;  // the list is cells_[first_, first_ + count_)
  int count_ = 0;
};

void PlaceStationsOn(HallGeneration& g, StationCells& cells, PendingDraws drawn);
// One station by whole passes over the station region, as the rule reads;
// for a region with fewer cells to take than stations.
void PlaceStationByPasses(HallGeneration& g, std::int32_t code) {
  const int s = g.hallSize;
  // Stations take floor or a KATA_O. Once a whole pass has found neither, the
  // scatter has filled the region with HIRA_O (possible in the smallest
  // halls), and the later passes take those cells too, so the step ends.
  bool takeHiraO = false;
  for (;;) {
    bool anyQualifying = false;
    for (int r = rules::kScatterTop; r <= s - rules::kStationBelow; ++r) {
      for (int c = rules::kScatterLeft; c <= s - rules::kScatterRight; ++c) {
        const std::int32_t cell = g.grid[r][c];
        const bool qualifies = cell == TILE_FLOOR || cell == HALL_OBJECT_KATA_O ||
                               (takeHiraO && cell == HALL_OBJECT_HIRA_O);
        if (!qualifies) continue;
        anyQualifying = true;
        if (rules::kStation.Passes(g.random.Next())) {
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

void PlaceFixedPieces(HallGrid& grid, std::int32_t centre) {
  for (const rules::FixedPiece& piece : rules::kCentrePieceType0)
    grid[piece.row][centre + piece.fromCentre] = piece.code;
}

}  // namespace

void fast::FurnishHallType0(HallGeneration& g, int outline) {
  PendingDraws drawn{g.random.State(), 0};
  Scatter<rules::kScatterType0.kMostDraws, rules::kScatterType0>(g, drawn, NoVisit);
  g.random.Skip(drawn.count);
  PlaceFixedPieces(g.grid, HallCentreColumn(g.hallSize, outline));
}

void fast::FurnishHallType1(HallGeneration& g) {
  PendingDraws drawn{g.random.State(), 0};
  Scatter<rules::kScatterType1.kMostDraws, rules::kScatterType1>(g, drawn, NoVisit);
  g.random.Skip(drawn.count);
}

void fast::FurnishHallType2(HallGeneration& g) {
  // The scatter notes the station cells as it goes, where their reading
  // costs nothing while it waits on its draws.
  StationCells cells;
  const int lastStationRow = g.hallSize - rules::kStationBelow;
  static_assert(rules::kStationBelow >= rules::kScatterBelow,
                "the station region lies in the scatter region, which notes its cells as it passes them");
  PendingDraws drawn{g.random.State(), 0};
  Scatter<rules::kScatterType2.kMostDraws, rules::kScatterType2>(g, drawn, [&](int r, int c, std::int32_t code) {
    if (r <= lastStationRow) cells.Visit(r, c, code);
  });
  PlaceStationsOn(g, cells, drawn);
}

namespace {

// For each station in turn, how many draws its passes take: the draws up to
// and including the next one that takes a cell. Eight draws are looked at together,
// so only the end of the search waits on a random test.
struct StationDraws {
  std::array<int, rules::kStationOrder.size()> perStation;
  std::uint32_t total;
};

StationDraws DrawsOfStations(std::uint32_t state) {
  constexpr std::size_t kAhead = 8;
  // Draw numbers (from 0) that take a station (rules::kStation); a block may find up to
  // kAhead more than are needed.
  std::array<int, rules::kStationOrder.size() + kAhead> multiples;
  std::size_t found = 0;
  for (int block = 0; found < rules::kStationOrder.size(); block += static_cast<int>(kAhead)) {
    const vector::DrawsAhead<kAhead> ahead(state);
    for (std::size_t k = 0; k < kAhead; ++k) {
      multiples[found] = block + static_cast<int>(k);
      found += ahead.IsMultiple<rules::kStation.modulus>(k) ? 1u : 0u;
    }
    state = ahead.StateAfter(kAhead);
  }
  StationDraws draws;
  int last = -1;
  for (std::size_t i = 0; i < rules::kStationOrder.size(); ++i) {
    draws.perStation[i] = multiples[i] - last;
    last = multiples[i];
  }
  draws.total = static_cast<std::uint32_t>(last + 1);
  return draws;
}

// The placement passes go round the list of cells a station may take, one
// draw per cell, until a draw takes the cell; a placed station leaves the
// list.
void PlaceStationsOn(HallGeneration& g, StationCells& cells, PendingDraws drawn) {
  if (cells.Count() < static_cast<int>(rules::kStationOrder.size())) {
    g.random.Skip(drawn.count);
    // The list would run dry and the passes widen to HIRA_O (rare, only in
    // the smallest halls): the plain passes.
    for (std::int32_t code : rules::kStationOrder) PlaceStationByPasses(g, code);
    return;
  }
  const StationDraws draws = DrawsOfStations(drawn.state);
  for (std::size_t i = 0; i < rules::kStationOrder.size(); ++i) {
    int taken = draws.perStation[i] - 1;
    while (taken >= cells.Count()) taken -= cells.Count();  // rare: more draws than cells left
    g.grid.cells[cells.Take(taken)] = rules::kStationOrder[i];
  }
  g.random.Skip(drawn.count + draws.total);
}

}  // namespace

void fast::FurnishHall(HallGeneration& g, std::int32_t floorType, int outline) {
  switch (floorType) {
    case 0: fast::FurnishHallType0(g, outline); break;
    case 1: fast::FurnishHallType1(g); break;
    case 2: fast::FurnishHallType2(g); break;
    default: break;
  }
  const int s = g.hallSize;
  const int m = HallCentreColumn(s, outline);
  const std::int32_t beside = floorType == 2 ? TILE_FLOOR : HALL_TREASURE;
  g.grid[rules::kStairsRow][m] = HALL_STAIRS;
  for (int d = 1; d <= rules::kBesideStairs; ++d) {
    g.grid[rules::kStairsRow][m - d] = beside;
    g.grid[rules::kStairsRow][m + d] = beside;
  }
  g.grid[s - rules::kFreeBelow][m] = TILE_FLOOR;  // the cell in front of the entrance is always free
  g.grid[s - rules::kEntranceBelow][m] = HALL_ENTRANCE;
}

}  // namespace varnak
