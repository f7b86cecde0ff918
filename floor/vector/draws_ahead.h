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
