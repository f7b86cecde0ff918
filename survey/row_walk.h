// Walks over a floor's open cells, a row's word at a time: the steps from
// the entrance to the stairs, and whether every open cell is reached. Four
// rows are stepped in one SSE2 register where the processor has it.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#include "cell_classes.h"
#include "floor/vector/row_fill.h"
#include "floor/vector/target.h"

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

  // The open, unreached cells beside reached ones become reached. Rows go in
  // fours, rows 4g..4g+3; every row a step reads is read before any is
  // written, so a step spreads exactly one cell. Rows past the side are
  // never open, so nothing spreads there. Along rows, a step also takes the
  // rest of every open run along a row that it reaches, and (four rows at
  // once) up and down its group of rows: no longer one cell a step, but the
  // same cells in fewer steps.
  template <bool kAlongRows = false>
  void Step() {
    const int first = lo_ > 0 ? (lo_ - 1) >> 2 : 0;
    const int last = std::min(hi_ + 1, side_ - 1) >> 2;
    int lo = kMaxSide;
    int hi = -1;
#if VARNAK_SSE2
    const auto at = [](const BitRows& rows, int g) {  // group g, rows 4g..4g+3; group -1 is empty
      return _mm_load_si128(reinterpret_cast<const __m128i*>(rows.words.data() + 4 * g + BitRows::kBefore));
    };
    // A group's rows above and below come from the groups beside it as they
    // were before this step, kept in registers: a load that straddled two
    // stores just made would wait for both.
    // One group: its new rows stored, bit i of the result set when its row i
    // gained. `before` and `row` move on to the next group.
    const auto group = [&](int g, __m128i& before, __m128i& row) {
      const __m128i after = at(reached_, g + 1);
      const __m128i above = _mm_or_si128(_mm_slli_si128(row, 4), _mm_srli_si128(before, 12));
      const __m128i below = _mm_or_si128(_mm_srli_si128(row, 4), _mm_slli_si128(after, 12));
      const __m128i spread =
          _mm_or_si128(_mm_or_si128(_mm_slli_epi32(row, 1), _mm_srli_epi32(row, 1)), _mm_or_si128(above, below));
      const __m128i open = at(open_, g);
      __m128i gained = _mm_andnot_si128(row, _mm_and_si128(spread, open));
      if constexpr (kAlongRows) {
        __m128i grown = FillAlongRows(_mm_or_si128(row, gained), open);
        for (int k = 0; k < 3; ++k) {
          grown = _mm_or_si128(grown,
                               _mm_and_si128(open, _mm_or_si128(_mm_slli_si128(grown, 4), _mm_srli_si128(grown, 4))));
        }
        gained = _mm_andnot_si128(row, FillAlongRows(grown, open));
      }
      _mm_store_si128(reinterpret_cast<__m128i*>(reached_.words.data() + 4 * g + BitRows::kBefore),
                      _mm_or_si128(row, gained));
      before = row;
      row = after;
      return static_cast<std::uint64_t>(
          ~_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(gained, _mm_setzero_si128()))) & 0xF);
    };
    // Mostly the rows that can gain lie in three groups; then exactly three
    // are stepped, unrolled, so that no loop ends at a different place from
    // one step to the next.
    const int groups = (side_ + 3) >> 2;
    int start = first;
    std::uint64_t gainedRows = 0;  // bit i: row 4 * start + i gained
    if (last - first < 3 && groups >= 3) {
      start = std::min(first, groups - 3);
      __m128i before = at(reached_, start - 1);
      __m128i row = at(reached_, start);
      gainedRows = group(start, before, row);
      gainedRows |= group(start + 1, before, row) << 4;
      gainedRows |= group(start + 2, before, row) << 8;
    } else {
      __m128i before = at(reached_, start - 1);
      __m128i row = at(reached_, start);
      for (int g = start; g <= last; ++g) gainedRows |= group(g, before, row) << (4 * (g - start));
    }
    if (gainedRows != 0) {
      lo = 4 * start + std::countr_zero(gainedRows);
      hi = 4 * start + 63 - std::countl_zero(gainedRows);
    }
#else
    std::uint32_t above = reached_[4 * first - 1];  // as it was before this step
    for (int r = 4 * first; r < 4 * last + 4; ++r) {
      const std::uint32_t row = reached_[r];
      std::uint32_t gained = (row | (row << 1) | (row >> 1) | above | reached_[r + 1]) & open_[r] & ~row;
      if constexpr (kAlongRows) gained = FillAlongRow(row | gained, open_[r]) & ~row;
      reached_[r] = row | gained;
      above = row;
      if (gained != 0) {
        if (lo > hi) lo = r;
        hi = r;
      }
    }
#endif
    lo_ = lo;
    hi_ = hi;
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
