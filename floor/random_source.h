#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace varnak {

// One draw of the generator below moves its state to state * multiply + add,
// mod 2^32; so do several draws, with a multiply and add of their own.
struct DrawStep {
  std::uint32_t multiply = 1;
  std::uint32_t add = 0;
  constexpr std::uint32_t Apply(std::uint32_t state) const { return state * multiply + add; }
};
inline constexpr DrawStep kOneDraw{214013u, 2531011u};

// The step that does `first`, then `then`.
constexpr DrawStep ThenStep(DrawStep first, DrawStep then) {
  return {first.multiply * then.multiply, first.add * then.multiply + then.add};
}

// The step of `draws` draws at once.
constexpr DrawStep StepOfDraws(std::uint32_t draws) {
  DrawStep step;
  for (std::uint32_t i = 0; i < draws; ++i) step = {step.multiply * kOneDraw.multiply, kOneDraw.Apply(step.add)};
  return step;
}

// The value a draw returns: bits 16..30 of the state it leaves.
constexpr int DrawValue(std::uint32_t state) { return static_cast<int>((state >> 16) & 0x7FFFu); }

// The steps of 1, 2, 4, ..., 2^31 draws.
inline constexpr auto kStepsOfPowersOfTwo = [] {
  std::array<DrawStep, 32> steps{kOneDraw};
  for (std::size_t k = 1; k < steps.size(); ++k) steps[k] = ThenStep(steps[k - 1], steps[k - 1]);
  return steps;
}();

// The draws that lead from state `from` to state `to`, modulo 2^32. The
// generator passes through every state once in 2^32 draws, and the step of
// 2^k draws leaves the low k bits of a state alone and flips bit k; so the
// lowest bit where the states differ is the next bit of the count, and the
// survey pays one step per set bit for every floor it counts.
constexpr std::uint32_t DrawsBetween(std::uint32_t from, std::uint32_t to) {
  std::uint32_t draws = 0;
  while (from != to) {
    const int k = std::countr_zero(from ^ to);
    from = kStepsOfPowersOfTwo[static_cast<std::size_t>(k)].Apply(from);
    draws |= std::uint32_t{1} << k;
  }
  return draws;
}

// The 15-bit linear congruential generator every random choice comes from.
// Its exact definition is part of the floor format: a seed fixes the floor.
class RandomSource {
 public:
  void Seed(std::uint32_t seed) {
    state_ = seed;
    seed_ = seed;
  }

  // Returns bits 16..30 of the advanced state, 0..32767.
  int Next() {
    state_ = kOneDraw.Apply(state_);
    return DrawValue(state_);
  }

  // Advances exactly as `count` draws would, in at most two steps for any
  // count under kLongestStep: for draws whose values no longer matter, or
  // that were followed on a copy of the state.
  void Skip(std::uint32_t count) {
    for (; count >= kLongestStep; count -= kLongestStep) state_ = kLongest.Apply(state_);
    state_ = kStepsOfOnes[count % kTableSize].Apply(kStepsOfSixtyFours[count / kTableSize].Apply(state_));
  }

  std::uint32_t State() const { return state_; }

  // Draws since the last Seed, modulo 2^32: worked out from the seed and the
  // state when asked, so that a draw costs no count.
  std::uint32_t Draws() const { return DrawsBetween(seed_, state_); }

 private:
  // Steps of 0..63 draws and of 0, 64, ..., 64 * 63 draws: any count under
  // 4096 is one of each.
  static constexpr std::uint32_t kTableSize = 64;
  static constexpr std::uint32_t kLongestStep = kTableSize * kTableSize;
  static constexpr auto kStepsOfOnes = [] {
    std::array<DrawStep, kTableSize> steps{};
    for (std::uint32_t k = 1; k < kTableSize; ++k) steps[k] = ThenStep(steps[k - 1], kOneDraw);
    return steps;
  }();
  static constexpr auto kStepsOfSixtyFours = [] {
    std::array<DrawStep, kTableSize> steps{};
    const DrawStep sixtyFour = ThenStep(kStepsOfOnes[kTableSize - 1], kOneDraw);
    for (std::uint32_t k = 1; k < kTableSize; ++k) steps[k] = ThenStep(steps[k - 1], sixtyFour);
    return steps;
  }();
  static constexpr DrawStep kLongest =
      ThenStep(kStepsOfSixtyFours[kTableSize - 1], ThenStep(kStepsOfOnes[kTableSize - 1], kOneDraw));

  std::uint32_t state_ = 1;  // a never-seeded source behaves as Seed(1)
  std::uint32_t seed_ = 1;
};

// One draw mapped onto [lo, hi] (hi >= lo) through double precision, exactly
// lo + floor(R * (hi - lo + 1) / 32768).
inline std::int32_t RandRange(RandomSource& random, std::int32_t lo, std::int32_t hi) {
  const int r = random.Next();
  const std::int32_t d = static_cast<std::int32_t>(static_cast<std::uint32_t>(hi) - static_cast<std::uint32_t>(lo));
  if (d >= 0) {
    // The same value in integers, off the slow trip through double: R * (d + 1)
    // needs at most 47 bits, and the shift floors it as the conversion does.
    const auto t =
        static_cast<std::uint32_t>((static_cast<std::uint64_t>(r) * (static_cast<std::uint64_t>(d) + 1u)) >> 15);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(lo) + t);
  }
  const double x = (static_cast<double>(r) * (static_cast<double>(d) + 1.0)) / 32768.0;
  const auto t = static_cast<std::int32_t>(x);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(lo) + static_cast<std::uint32_t>(t));
}

// A local copy of a source, stored back when it goes out of scope (also when
// an exception leaves the scope): a step that draws in a tight loop keeps the state
// in a register instead of reloading it through the generation state after
// every cell it writes.
class LocalSource {
 public:
  explicit LocalSource(RandomSource& source) : source_(source), local_(source) {}
  LocalSource(const LocalSource&) = delete;
  LocalSource& operator=(const LocalSource&) = delete;
  ~LocalSource() { source_ = local_; }

  RandomSource& operator*() { return local_; }

 private:
  RandomSource& source_;
  RandomSource local_;
};

}  // namespace varnak
