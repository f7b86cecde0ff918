#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "random_source.h"

namespace varnak {

// The next K draws of a source whose state is `state`, all computed from that
// state at once instead of one after the other: a rule that looks several
// draws ahead can then pick its outcome without waiting on, or branching on,
// each draw in turn.
template <std::size_t K>
class DrawsAhead {
 public:
  explicit constexpr DrawsAhead(std::uint32_t state) {
    for (std::size_t k = 0; k < K; ++k) states_[k] = kSteps[k].Apply(state);
  }

  // The value of the (i+1)-th next draw, i = 0..K-1.
  constexpr int operator[](std::size_t i) const { return DrawValue(states_[i]); }

  // Whether the (i+1)-th next draw is a multiple of M. A draw is bits 16..30
  // of its state; for an odd M those bits are tested in place, one shift
  // sooner, since 2^16 is invertible modulo M.
  template <int M>
  constexpr bool IsMultiple(std::size_t i) const {
    static_assert(M > 0);
    if constexpr (M % 2 != 0) {
      return (states_[i] & 0x7FFF0000u) % static_cast<std::uint32_t>(M) == 0;
    } else {
      return DrawValue(states_[i]) % M == 0;
    }
  }

  // The state after the next `count` draws, count = 1..K.
  constexpr std::uint32_t StateAfter(std::size_t count) const { return states_[count - 1]; }

 private:
  static constexpr auto kSteps = [] {
    std::array<DrawStep, K> steps{};
    for (std::size_t k = 0; k < K; ++k) steps[k] = StepOfDraws(static_cast<std::uint32_t>(k + 1));
    return steps;
  }();
  std::array<std::uint32_t, K> states_{};
};

// For each of the next 64 draws of a source whose state is `state`, whether
// it is a multiple of each modulus, one bit mask per modulus (bit i: the
// (i+1)-th next draw). Every draw is computed from the state on its own and
// eight are tested per vector operation, so the work runs side by side
// instead of along the draw chain.
template <int... Moduli>
class MultiplesAhead {
 public:
  static constexpr std::size_t kDraws = 64;

  explicit MultiplesAhead(std::uint32_t state) {
    alignas(16) std::array<std::uint16_t, kDraws> values;
    for (std::size_t i = 0; i < kDraws; ++i) values[i] = static_cast<std::uint16_t>(DrawValue(kSteps[i].Apply(state)));
    std::size_t m = 0;
    ((masks_[m++] = MaskOf<Moduli>(values)), ...);
  }

  // Bit i: the (i+1)-th next draw is a multiple of the m-th modulus.
  std::uint64_t Mask(std::size_t m) const { return masks_[m]; }

  // The state after `count` of the draws (1..64) of a source at `state`.
  static std::uint32_t StateAfter(std::uint32_t state, std::size_t count) { return kSteps[count - 1].Apply(state); }

 private:
  // M = 2^a * b with b odd: the low a bits are zero and, for b > 1, the value
  // times b's inverse modulo 2^16 is at most 0xFFFF / b (exact for values
  // under 2^16).
  static constexpr int PowerOfTwoIn(int m) { return m % 2 == 0 ? 2 * PowerOfTwoIn(m / 2) : 1; }
  static constexpr std::uint16_t InverseOf(std::uint32_t odd) {
    std::uint32_t x = odd;  // right in the lowest 3 bits; each step doubles them
    for (int i = 0; i < 4; ++i) x = x * (2u - odd * x);
    return static_cast<std::uint16_t>(x);
  }

  template <int M>
  static std::uint64_t MaskOf(const std::array<std::uint16_t, kDraws>& values) {
    static_assert(M > 0 && M < 0x8000);
    constexpr int kTwos = PowerOfTwoIn(M);
    constexpr int kOdd = M / kTwos;
    [[maybe_unused]] constexpr auto kInverse = InverseOf(static_cast<std::uint32_t>(kOdd));
    [[maybe_unused]] constexpr auto kLimit = static_cast<std::uint16_t>(0xFFFF / kOdd);
    std::uint64_t mask = 0;
#if defined(__SSE2__)
    const auto lanes = [&](std::size_t i) {
      const __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(values.data() + i));
      __m128i in = _mm_set1_epi16(-1);
      if constexpr (kTwos > 1) {
        in = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(static_cast<short>(kTwos - 1))), _mm_setzero_si128());
      }
      if constexpr (kOdd > 1) {
        const __m128i scaled = _mm_mullo_epi16(v, _mm_set1_epi16(static_cast<short>(kInverse)));
        const __m128i within =
            _mm_cmpeq_epi16(_mm_subs_epu16(scaled, _mm_set1_epi16(static_cast<short>(kLimit))), _mm_setzero_si128());
        in = _mm_and_si128(in, within);
      }
      return in;
    };
    for (std::size_t i = 0; i < kDraws; i += 16) {
      const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(lanes(i), lanes(i + 8))));
      mask |= std::uint64_t{bits} << i;
    }
#else
    for (std::size_t i = 0; i < kDraws; ++i) {
      const std::uint32_t v = values[i];
      const bool in = v % kTwos == 0 && static_cast<std::uint16_t>(v * kInverse) <= kLimit;
      mask |= std::uint64_t{in} << i;
    }
#endif
    return mask;
  }

  static constexpr auto kSteps = [] {
    std::array<DrawStep, kDraws> steps{};
    for (std::size_t k = 0; k < kDraws; ++k) steps[k] = StepOfDraws(static_cast<std::uint32_t>(k + 1));
    return steps;
  }();
  std::array<std::uint64_t, sizeof...(Moduli)> masks_{};
};

}  // namespace varnak
