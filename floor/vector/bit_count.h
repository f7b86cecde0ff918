#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "target.h"

namespace varnak::vector {

// Set bits of a word in a few register operations. The portable builds have
// no popcount instruction, and std::popcount there is a library call.
constexpr int CountOnes(std::uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555u;
  x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<int>((x * 0x0101010101010101u) >> 56);
}

// Set bits of all the words: with SSE2 four words to a vector, bits counted
// per byte and bytes added per half vector.
template <std::size_t N>
inline int CountOnesInWords(const std::array<std::uint32_t, N>& words) {
#if VARNAK_SSE2
  static_assert(N % 4 == 0, "the words go four to a vector");
  const __m128i m1 = _mm_set1_epi8(0x55), m2 = _mm_set1_epi8(0x33), m4 = _mm_set1_epi8(0x0F);
  __m128i sum = _mm_setzero_si128();
  for (std::size_t r = 0; r < N; r += 4) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words.data() + r));
    x = _mm_sub_epi8(x, _mm_and_si128(_mm_srli_epi16(x, 1), m1));
    x = _mm_add_epi8(_mm_and_si128(x, m2), _mm_and_si128(_mm_srli_epi16(x, 2), m2));
    x = _mm_and_si128(_mm_add_epi8(x, _mm_srli_epi16(x, 4)), m4);
    sum = _mm_add_epi64(sum, _mm_sad_epu8(x, _mm_setzero_si128()));
  }
  return _mm_cvtsi128_si32(sum) + _mm_cvtsi128_si32(_mm_srli_si128(sum, 8));
#else
  int n = 0;
  for (std::uint32_t w : words) n += CountOnes(w);
  return n;
#endif
}

}  // namespace varnak::vector
