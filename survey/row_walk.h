// Walks over a floor's open cells, a row's word at a time: the steps from
// the entrance to the stairs, and whether every open cell is reached.
#pragma once

#include <algorithm>
#include <cstdint>

#include "cell_classes.h"
#include "survey/vector/spread_rows.h"

namespace varnak::cli {

// A walk over side neighbours from one cell, a step at a time. `reached`
// holds every cell within `steps` steps of the start; rows lo..hi hold the
// cells the last step reached, so only the rows beside them can gain, and
// lo > hi once a step reaches nothing new.
class Walk {
 public:
  // Cells are grid indexes; a target of -1 is never reached.
  Walk(const BitRows& open, int side, int start, int target) : open_(open), side_(side) {
    if (target >= 0) {
      targetRow_ = target / side;
      targetBit_ = 1u << (target % side);
    }
    if (start < 0) return;
    reached_[start / side] = 1u << (start % side);
    lo_ = hi_ = start / side;
  }

  bool Done() const { return lo_ > hi_; }
  bool AtTarget() const { return (reached_[targetRow_] & targetBit_) != 0; }
  int Steps() const { return steps_; }
  const BitRows& ReachedCells() const { return reached_; }

  // The open, unreached cells beside reached ones become reached: one cell
  // a step, or with kAlongRows whole runs along the rows and up and down
  // groups of four rows (survey/vector/spread_rows.h).
  template <bool kAlongRows = false>
  void Step() {
    const int first = lo_ > 0 ? (lo_ - 1) >> 2 : 0;
    const int last = std::min(hi_ + 1, side_ - 1) >> 2;
    const RowRange gained = SpreadRows<kAlongRows>(open_.words.data() + BitRows::kBefore,
                                                   reached_.words.data() + BitRows::kBefore, side_, first, last);
    lo_ = gained.lo;
    hi_ = gained.hi;
    ++steps_;
  }

 private:
  const BitRows& open_;
  int side_;
  BitRows reached_;
  int lo_ = kMaxSide;
  int hi_ = -1;
  int steps_ = 0;
  int targetRow_ = 0;
  std::uint32_t targetBit_ = 0;
};

// The first open cell in grid order, or -1.
int FirstOpenCell(const BitRows& open, int side);

}  // namespace varnak::cli
