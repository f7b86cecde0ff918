// The walk, with the grid's rows held whole (survey/vector/spread_rows.h):
// one form for each count of row groups a side needs.
#include "row_walk.h"

#include <bit>
#include <cassert>

#include "survey/vector/spread_rows.h"

namespace varnak::cli {

namespace {

BitRows OneCell(int cell, int side) {
  BitRows rows;
  rows[cell / side] = 1u << (cell % side);
  return rows;
}

template <std::size_t kGroups>
WalkEnd Walk(const BitRows& open, int side, int start, int target, bool reachAll) {
  const auto grouped = [](const BitRows& rows) {
    return GroupedRows<kGroups>::Of(rows.words.data() + BitRows::kBefore);
  };
  RowSpread<kGroups> spread(grouped(open), grouped(OneCell(start, side)));
  WalkEnd end;
  if (target >= 0) {
    const GroupedRows<kGroups> targetCell = grouped(OneCell(target, side));
    // Whether the walk still grows is asked every eighth step only: one
    // that cannot reach its target ends at most seven steps late.
    int steps = 0;
    while (!spread.Meets(targetCell)) {
      if (++steps % 8 != 0) {
        spread.template Step<false>();
      } else if (!spread.template Step<true>()) {
        steps = -1;
        break;
      }
    }
    end.stepsToTarget = steps;
  }
  if (reachAll) {
    // On one cell a step until none is left (asked every second step): a
    // step costs so little that filling whole runs a step costs more than
    // the steps it saves.
    do {
      spread.template Step<false>();
    } while (spread.template Step<true>());
    end.reachedAllOpen = spread.ReachedAllOpen();
  }
  return end;
}

}  // namespace

WalkEnd WalkFrom(const BitRows& open, int side, int start, int target, bool reachAll) {
  assert(side >= 1 && side <= kMaxSide);
  if (start < 0) return {.stepsToTarget = -1, .reachedAllOpen = open == BitRows{}};
  switch ((side + 3) / 4) {
    case 1: return Walk<1>(open, side, start, target, reachAll);
    case 2: return Walk<2>(open, side, start, target, reachAll);
    case 3: return Walk<3>(open, side, start, target, reachAll);
    case 4: return Walk<4>(open, side, start, target, reachAll);
    case 5: return Walk<5>(open, side, start, target, reachAll);
    case 6: return Walk<6>(open, side, start, target, reachAll);
    case 7: return Walk<7>(open, side, start, target, reachAll);
    default: return Walk<8>(open, side, start, target, reachAll);
  }
}

int FirstOpenCell(const BitRows& open, int side) {
  for (int r = 0; r < side; ++r) {
    if (open[r] != 0) return r * side + std::countr_zero(open[r]);
  }
  return -1;
}

}  // namespace varnak::cli
