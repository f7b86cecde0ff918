#pragma once

#include <array>
#include <cstdint>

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

}  // namespace varnak
