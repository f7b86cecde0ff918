// One step of a walk over bit rows (one bit per column, a word per row):
// the open, unreached cells beside reached ones become reached. Rows go in
// groups of four, rows 4g..4g+3, one group to an SSE2 register where the
// target has it, row by row otherwise.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#include "floor/vector/target.h"
#include "survey/vector/row_fill.h"

namespace varnak::cli {

// Rows lo..hi, empty when lo > hi.
struct RowRange {
  int lo = 0;
  int hi = -1;
};

// Spreads `reached` by one step within `open`, over the groups first..last
// of a grid `side` rows tall, and gives the rows that gained. Both point at
// row 0, which is 16-byte aligned, with four readable rows before it and
// rows up to the end of the group after `last` readable; rows past the side
// are never open. Every row a step reads is read before any is written, so
// a step spreads exactly one cell. kAlongRows also takes the rest of every
// open run along a row that a step reaches, and (four rows at once) up and
// down its group of rows: the same cells in fewer steps.
template <bool kAlongRows>
[[gnu::always_inline]] inline RowRange SpreadRows(const std::uint32_t* open, std::uint32_t* reached, int side,
                                                  int first, int last) {
  RowRange gained{side, -1};
#if VARNAK_SSE2
  const auto at = [](const std::uint32_t* rows, int g) {  // group g; group -1 is the four rows before row 0
    return _mm_load_si128(reinterpret_cast<const __m128i*>(rows + 4 * g));
  };
  // A group's rows above and below come from the groups beside it as they
  // were before this step, kept in registers: a load that straddled two
  // stores just made would wait for both.
  // One group: its new rows stored, bit i of the result set when its row i
  // gained. `before` and `row` move on to the next group.
  const auto group = [&](int g, __m128i& before, __m128i& row) {
    const __m128i after = at(reached, g + 1);
    const __m128i above = _mm_or_si128(_mm_slli_si128(row, 4), _mm_srli_si128(before, 12));
    const __m128i below = _mm_or_si128(_mm_srli_si128(row, 4), _mm_slli_si128(after, 12));
    const __m128i spread =
        _mm_or_si128(_mm_or_si128(_mm_slli_epi32(row, 1), _mm_srli_epi32(row, 1)), _mm_or_si128(above, below));
    const __m128i openRows = at(open, g);
    __m128i grew = _mm_andnot_si128(row, _mm_and_si128(spread, openRows));
    if constexpr (kAlongRows) {
      __m128i grown = FillAlongRows(_mm_or_si128(row, grew), openRows);
      for (int k = 0; k < 3; ++k) {
        grown = _mm_or_si128(grown,
                             _mm_and_si128(openRows, _mm_or_si128(_mm_slli_si128(grown, 4), _mm_srli_si128(grown, 4))));
      }
      grew = _mm_andnot_si128(row, FillAlongRows(grown, openRows));
    }
    _mm_store_si128(reinterpret_cast<__m128i*>(reached + 4 * g), _mm_or_si128(row, grew));
    before = row;
    row = after;
    return static_cast<std::uint64_t>(~_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(grew, _mm_setzero_si128()))) &
                                      0xF);
  };
  // Mostly the rows that can gain lie in three groups; then exactly three
  // are stepped, unrolled, so that no loop ends at a different place from
  // one step to the next.
  const int groups = (side + 3) >> 2;
  int start = first;
  std::uint64_t gainedRows = 0;  // bit i: row 4 * start + i gained
  if (last - first < 3 && groups >= 3) {
    start = std::min(first, groups - 3);
    __m128i before = at(reached, start - 1);
    __m128i row = at(reached, start);
    gainedRows = group(start, before, row);
    gainedRows |= group(start + 1, before, row) << 4;
    gainedRows |= group(start + 2, before, row) << 8;
  } else {
    __m128i before = at(reached, start - 1);
    __m128i row = at(reached, start);
    for (int g = start; g <= last; ++g) gainedRows |= group(g, before, row) << (4 * (g - start));
  }
  if (gainedRows != 0) {
    gained.lo = 4 * start + std::countr_zero(gainedRows);
    gained.hi = 4 * start + 63 - std::countl_zero(gainedRows);
  }
#else
  std::uint32_t above = reached[4 * first - 1];  // as it was before this step
  for (int r = 4 * first; r < 4 * last + 4; ++r) {
    const std::uint32_t row = reached[r];
    std::uint32_t grew = (row | (row << 1) | (row >> 1) | above | reached[r + 1]) & open[r] & ~row;
    if constexpr (kAlongRows) grew = FillAlongRow(row | grew, open[r]) & ~row;
    reached[r] = row | grew;
    above = row;
    if (grew != 0) {
      if (gained.lo > gained.hi) gained.lo = r;
      gained.hi = r;
    }
  }
#endif
  return gained;
}

}  // namespace varnak::cli
