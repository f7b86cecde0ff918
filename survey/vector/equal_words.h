#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "floor/vector/target.h"

namespace varnak::cli {

// Whether two blocks of words are equal, with SSE2 four words to a compare in
// registers instead of a call to memcmp. Both blocks 16-byte aligned.
template <std::size_t N>
inline bool WordsEqual(const std::array<std::uint32_t, N>& a, const std::array<std::uint32_t, N>& b) {
#if VARNAK_SSE2
  static_assert(N % 4 == 0, "the words go four to a vector");
  __m128i differ = _mm_setzero_si128();
  [&]<std::size_t... v>(std::index_sequence<v...>) {
    ((differ = _mm_or_si128(differ, _mm_xor_si128(_mm_load_si128(reinterpret_cast<const __m128i*>(a.data() + 4 * v)),
                                                  _mm_load_si128(reinterpret_cast<const __m128i*>(b.data() + 4 * v))))),
     ...);
  }
  (std::make_index_sequence<N / 4>());
  return _mm_movemask_epi8(_mm_cmpeq_epi8(differ, _mm_setzero_si128())) == 0xFFFF;
#else
  return a == b;
#endif
}

}  // namespace varnak::cli
