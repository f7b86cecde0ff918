#pragma once

#include <algorithm>
#include <cstdint>

#include "target.h"

namespace varnak::vector {

// Moves the entries at[0..taken) one place on, to at[1..taken]: the gap at
// at[taken] closes from the front, and at[0] (which leaves the list) keeps
// no particular value. With SSE2 a gap among the first
// kShiftedAtOnce entries closes with a few vector operations instead of a
// call to memmove; they read at[-1] and up to at[kShiftedAtOnce - 1], which
// must lie inside the list's storage.
inline constexpr int kShiftedAtOnce = 32;

inline void ShiftUpTo(std::uint16_t* at, int taken) {
#if VARNAK_SSE2
  if (taken < kShiftedAtOnce) {
    // Entry k takes entry k - 1 up to the taken one and stays past it.
    // Every entry is read before any is written.
    constexpr int kVectors = kShiftedAtOnce / 8;
    __m128i before[kVectors];
    __m128i here[kVectors];
    for (int v = 0; v < kVectors; ++v) {
      before[v] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at - 1 + 8 * v));
      here[v] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 8 * v));
    }
    const __m128i limit = _mm_set1_epi16(static_cast<short>(taken));
    for (int v = 0; v < kVectors; ++v) {
      const __m128i lane =
          _mm_add_epi16(_mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7), _mm_set1_epi16(static_cast<short>(8 * v)));
      const __m128i stays = _mm_cmpgt_epi16(lane, limit);
      const __m128i moved = _mm_or_si128(_mm_and_si128(stays, here[v]), _mm_andnot_si128(stays, before[v]));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 8 * v), moved);
    }
    return;
  }
#endif
  std::copy_backward(at, at + taken, at + taken + 1);
}

}  // namespace varnak::vector
