// "Is a multiple of m" for draws (values 0..32767) without a division: m is
// split at compile time into 2^a * b with b odd; a value is a multiple of m
// when its low a bits are zero and, for b > 1, the value times b's inverse
// modulo 2^16 is at most 0xFFFF / b. The same test on one value and on eight
// 16-bit lanes at once.
#pragma once

#include <cstdint>

#include "target.h"

namespace varnak::vector {

template <int M>
struct Divisibility {
  static_assert(M > 0 && M < 0x8000, "a draw's modulus lies in 1..32767");

  static constexpr int PowerOfTwoIn(int m) { return m % 2 == 0 ? 2 * PowerOfTwoIn(m / 2) : 1; }
  static constexpr std::uint16_t InverseOf(std::uint32_t odd) {
    std::uint32_t x = odd;  // right in the lowest 3 bits; each step doubles them
    for (int i = 0; i < 4; ++i) x = x * (2u - odd * x);
    return static_cast<std::uint16_t>(x);
  }

  static constexpr int kTwos = PowerOfTwoIn(M);
  static constexpr int kOdd = M / kTwos;
  static constexpr std::uint16_t kInverse = InverseOf(static_cast<std::uint32_t>(kOdd));
  static constexpr std::uint16_t kLimit = static_cast<std::uint16_t>(0xFFFF / kOdd);

  // value < 2^16.
  static constexpr bool Holds(std::uint32_t value) {
    return (value & static_cast<std::uint32_t>(kTwos - 1)) == 0 &&
           static_cast<std::uint16_t>(value * kInverse) <= kLimit;
  }

#if VARNAK_SSE2
  // All ones in each 16-bit lane whose value is a multiple of M.
  static __m128i Lanes(__m128i values) {
    __m128i in = _mm_set1_epi16(-1);
    if constexpr (kTwos > 1) {
      in = _mm_cmpeq_epi16(_mm_and_si128(values, _mm_set1_epi16(static_cast<short>(kTwos - 1))), _mm_setzero_si128());
    }
    if constexpr (kOdd > 1) {
      const __m128i scaled = _mm_mullo_epi16(values, _mm_set1_epi16(static_cast<short>(kInverse)));
      const __m128i within =
          _mm_cmpeq_epi16(_mm_subs_epu16(scaled, _mm_set1_epi16(static_cast<short>(kLimit))), _mm_setzero_si128());
      in = _mm_and_si128(in, within);
    }
    return in;
  }
#endif
};

}  // namespace varnak::vector
