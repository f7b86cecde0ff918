#pragma once

#include <array>
#include <cstdint>

#include "floor/random_source.h"

namespace varnak {

// The random source's step, state * multiply + add, and its powers: the k-th
// next state is one multiply-add away from the current one. RandomSource keeps
// its constants to itself; a test holds these to its draws.
struct DrawStep {
  std::uint32_t multiply, add;
};
inline constexpr DrawStep kDrawStep{214013u, 2531011u};

constexpr DrawStep StepOfDraws(int count) {
  DrawStep step{1u, 0u};
  for (int i = 0; i < count; ++i) {
    step = {step.multiply * kDrawStep.multiply, step.add * kDrawStep.multiply + kDrawStep.add};
  }
  return step;
}

// The value of a draw that leaves the source in `state`.
constexpr int DrawOf(std::uint32_t state) { return static_cast<int>((state >> 16) & 0x7FFFu); }

// The next K draws of a source whose state is `state`, all computed from that
// state at once instead of one after the other: a rule that looks several
// draws ahead can then pick its outcome without waiting on, or branching on,
// each draw in turn.
template <std::size_t K>
class DrawsAhead {
 public:
  explicit constexpr DrawsAhead(std::uint32_t state) {
    for (std::size_t k = 0; k < K; ++k) states_[k] = state * kSteps[k].multiply + kSteps[k].add;
  }

  // The value of the (i+1)-th next draw, i = 0..K-1.
  constexpr int operator[](std::size_t i) const { return DrawOf(states_[i]); }

  // Whether the (i+1)-th next draw is a multiple of M. A draw is bits 16..30
  // of its state; for an odd M those bits are tested in place, one shift
  // sooner, since 2^16 is invertible modulo M.
  template <int M>
  constexpr bool IsMultiple(std::size_t i) const {
    static_assert(M > 0);
    if constexpr (M % 2 != 0) {
      return (states_[i] & 0x7FFF0000u) % static_cast<std::uint32_t>(M) == 0;
    } else {
      return DrawOf(states_[i]) % M == 0;
    }
  }

  // The state after the next `count` draws, count = 1..K.
  constexpr std::uint32_t StateAfter(std::size_t count) const { return states_[count - 1]; }

 private:
  static constexpr auto kSteps = [] {
    std::array<DrawStep, K> steps{};
    for (std::size_t k = 0; k < K; ++k) steps[k] = StepOfDraws(static_cast<int>(k) + 1);
    return steps;
  }();
  std::array<std::uint32_t, K> states_{};
};

}  // namespace varnak
