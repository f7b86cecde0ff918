#pragma once

#include <array>
#include <cstdint>
#include <limits>

namespace varnak {

// Thrown by RandomSource::Next and Skip when a draw budget is set and used up. Only
// tools that set a budget (the survey) see it; a plug-in never sets one.
struct DrawBudgetExceeded {};

// The 15-bit linear congruential generator every random choice comes from.
// Its exact definition is part of the floor format: a seed fixes the floor.
class RandomSource {
 public:
  // Also restarts the draw count; the budget stays.
  void Seed(std::uint32_t seed) {
    state_ = seed;
    left_ = budget_;
    counted_ = budget_;
  }

  // Returns bits 16..30 of the advanced state, 0..32767.
  int Next() {
    if (left_ == 0) [[unlikely]] throw DrawBudgetExceeded{};
    --left_;
    state_ = state_ * kMultiply + kAdd;
    return static_cast<int>((state_ >> 16) & 0x7FFFu);
  }

  // Advances exactly as `count` draws would, in one step per set bit of
  // `count`: for draws whose values no longer matter.
  void Skip(std::uint32_t count) {
    if (count > left_) [[unlikely]] throw DrawBudgetExceeded{};
    left_ -= count;
    if (count <= kMaxPeek) {
      state_ = state_ * kAhead[count].multiply + kAhead[count].add;
      return;
    }
    for (std::size_t bit = 0; count != 0; ++bit, count >>= 1) {
      if ((count & 1u) != 0) state_ = state_ * kJumps[bit].multiply + kJumps[bit].add;
    }
  }

  // The value that the draw `ahead` draws from now (1: the next one, up to
  // kMaxPeek) will return, without drawing. Each is computed from the current
  // state alone, so the values of several coming draws do not wait for each
  // other.
  static constexpr std::uint32_t kMaxPeek = 16;
  int Peek(std::uint32_t ahead) const {
    const Jump& jump = kAhead[ahead];
    return static_cast<int>(((state_ * jump.multiply + jump.add) >> 16) & 0x7FFFu);
  }

  std::uint32_t State() const { return state_; }

  // Draws since the last Seed.
  std::uint64_t Draws() const { return counted_ - left_; }

  // After `budget` draws since the last Seed, the next draw throws
  // DrawBudgetExceeded. Unset, there is no limit.
  void SetDrawBudget(std::uint64_t budget) {
    const std::uint64_t draws = Draws();
    budget_ = budget;
    left_ = draws < budget ? budget - draws : 0;
    counted_ = left_ + draws;
  }

 private:
  static constexpr std::uint32_t kMultiply = 214013u;
  static constexpr std::uint32_t kAdd = 2531011u;

  // 2^k draws in one step: state * multiply + add, both taken mod 2^32.
  struct Jump {
    std::uint32_t multiply, add;
  };
  static constexpr auto kJumps = [] {
    std::array<Jump, 32> jumps{};
    Jump step{kMultiply, kAdd};
    for (Jump& jump : jumps) {
      jump = step;
      step = {step.multiply * step.multiply, step.add * step.multiply + step.add};
    }
    return jumps;
  }();
  // k draws in one step, for k = 0..kMaxPeek.
  static constexpr auto kAhead = [] {
    std::array<Jump, kMaxPeek + 1> ahead{};
    ahead[0] = {1u, 0u};
    for (std::size_t k = 1; k < ahead.size(); ++k) {
      ahead[k] = {ahead[k - 1].multiply * kMultiply, ahead[k - 1].add * kMultiply + kAdd};
    }
    return ahead;
  }();

  std::uint32_t state_ = 1;  // a never-seeded source behaves as Seed(1)
  std::uint64_t budget_ = std::numeric_limits<std::uint64_t>::max();
  // Draws still allowed, counted down: one test per draw. Draws since the
  // last Seed are counted_ - left_.
  std::uint64_t left_ = budget_;
  std::uint64_t counted_ = budget_;
};

// One draw mapped onto [lo, hi] (hi >= lo) through double precision, exactly
// lo + floor(R * (hi - lo + 1) / 32768).
inline std::int32_t RandRange(RandomSource& random, std::int32_t lo, std::int32_t hi) {
  const int r = random.Next();
  const std::int32_t d = static_cast<std::int32_t>(static_cast<std::uint32_t>(hi) - static_cast<std::uint32_t>(lo));
  if (d >= 0) {
    // The same value in integers, off the slow trip through double: R * (d + 1)
    // needs at most 47 bits, and the shift floors it as the conversion does.
    const auto t = static_cast<std::uint32_t>((static_cast<std::uint64_t>(r) * (static_cast<std::uint64_t>(d) + 1u)) >> 15);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(lo) + t);
  }
  const double x = (static_cast<double>(r) * (static_cast<double>(d) + 1.0)) / 32768.0;
  const auto t = static_cast<std::int32_t>(x);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(lo) + static_cast<std::uint32_t>(t));
}

}  // namespace varnak
