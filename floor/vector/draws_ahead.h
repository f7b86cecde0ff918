#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "divisibility.h"
#include "floor/random_source.h"
#include "target.h"

namespace varnak::vector {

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

  // Whether the (i+1)-th next draw is a multiple of M.
  template <int M>
  constexpr bool IsMultiple(std::size_t i) const {
    return vector::Divisibility<M>::Holds(static_cast<std::uint32_t>(DrawValue(states_[i])));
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

#if VARNAK_SSE2
// The values of the next draws of a source, eight to a vector, each straight
// from the source's state: SSE2 multiplies 16-bit lanes, so each step of k
// draws (k = 1..N) is kept in 16-bit halves, the low add stored inverted and
// the high add plus one, ready for the carry test below.
template <std::size_t N>
class DrawValueLanes {
 public:
  static_assert(N % 8 == 0, "the steps fill whole vectors");

  // The state's halves, in every lane.
  explicit DrawValueLanes(std::uint32_t state)
      : low_(_mm_set1_epi16(static_cast<short>(state & 0xFFFFu))),
        high_(_mm_set1_epi16(static_cast<short>(state >> 16))) {}

  // The values of the (k+1)-th to (k+8)-th next draws, k a multiple of 8 below N.
  __m128i At(std::size_t k) const {
    // Bits 16..31 of state * multiply + add: the high half of low *
    // multiplyLow, the low halves of the cross products, the high half of
    // add, and the carry out of the low halves.
    const __m128i multiplyLow = Load(&kHalves.multiplyLow[k]);
    const __m128i noCarry = AtMostEach(_mm_mullo_epi16(low_, multiplyLow), Load(&kHalves.notAddLow[k]));
    __m128i top =
        _mm_add_epi16(_mm_mulhi_epu16(low_, multiplyLow), _mm_mullo_epi16(low_, Load(&kHalves.multiplyHigh[k])));
    top = _mm_add_epi16(top, _mm_mullo_epi16(high_, multiplyLow));
    top = _mm_add_epi16(top, _mm_add_epi16(Load(&kHalves.addHighPlusOne[k]), noCarry));
    return _mm_and_si128(top, _mm_set1_epi16(0x7FFF));
  }

 private:
  struct Halves {
    alignas(16) std::array<std::uint16_t, N> multiplyLow, multiplyHigh, notAddLow, addHighPlusOne;
  };
  static constexpr Halves kHalves = [] {
    Halves h{};
    for (std::size_t k = 0; k < N; ++k) {
      const DrawStep step = StepOfDraws(static_cast<std::uint32_t>(k + 1));
      h.multiplyLow[k] = static_cast<std::uint16_t>(step.multiply);
      h.multiplyHigh[k] = static_cast<std::uint16_t>(step.multiply >> 16);
      h.notAddLow[k] = static_cast<std::uint16_t>(~step.add);
      h.addHighPlusOne[k] = static_cast<std::uint16_t>((step.add >> 16) + 1);
    }
    return h;
  }();

  static __m128i Load(const std::uint16_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }
  // All ones in each 16-bit lane where x <= most, unsigned.
  static __m128i AtMostEach(__m128i x, __m128i most) {
    return _mm_cmpeq_epi16(_mm_subs_epu16(x, most), _mm_setzero_si128());
  }

  __m128i low_;
  __m128i high_;
};
#endif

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
#if VARNAK_SSE2
    const DrawValueLanes<kDraws> lanes(state);
    for (std::size_t i = 0; i < kDraws; i += 8) _mm_store_si128(reinterpret_cast<__m128i*>(&values[i]), lanes.At(i));
#else
    for (std::size_t i = 0; i < kDraws; ++i) values[i] = static_cast<std::uint16_t>(DrawValue(kSteps[i].Apply(state)));
#endif
    std::size_t m = 0;
    ((masks_[m++] = MaskOf<Moduli>(values)), ...);
  }

  // Bit i: the (i+1)-th next draw is a multiple of the m-th modulus.
  std::uint64_t Mask(std::size_t m) const { return masks_[m]; }

  // The state after `count` of the draws (1..64) of a source at `state`.
  static std::uint32_t StateAfter(std::uint32_t state, std::size_t count) { return kSteps[count - 1].Apply(state); }

 private:
  template <int M>
  static std::uint64_t MaskOf(const std::array<std::uint16_t, kDraws>& values) {
    using Test = vector::Divisibility<M>;
    std::uint64_t mask = 0;
#if VARNAK_SSE2
    const auto lanes = [&](std::size_t i) {
      return Test::Lanes(_mm_load_si128(reinterpret_cast<const __m128i*>(values.data() + i)));
    };
    for (std::size_t i = 0; i < kDraws; i += 16) {
      const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(lanes(i), lanes(i + 8))));
      mask |= std::uint64_t{bits} << i;
    }
#else
    for (std::size_t i = 0; i < kDraws; ++i) mask |= std::uint64_t{Test::Holds(values[i])} << i;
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

}  // namespace varnak::vector
