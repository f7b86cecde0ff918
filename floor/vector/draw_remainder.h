#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace varnak::vector {

// draw % divisor for a draw (0..32767) and a divisor of 1..LargestDivisor, by
// a multiply with the divisor's rounded-up reciprocal instead of a division:
// the divisors change with every call, so the compiler cannot do this
// itself, and a division's latency stands in front of each branch on the
// result. Exact because the draw times the reciprocal's rounding error (less
// than the divisor) stays below 2^32.
template <int LargestDivisor>
class DrawRemainders {
  static_assert(LargestDivisor >= 1 && LargestDivisor < (1 << 16),
                "a draw times the reciprocal's error must stay below 2^32");

  // 2^32 / d rounded up, for each divisor d.
  static constexpr auto kReciprocals = [] {
    std::array<std::uint64_t, static_cast<std::size_t>(LargestDivisor) + 1> reciprocals{};
    for (std::size_t i = 1; i < reciprocals.size(); ++i) {
      const std::uint64_t d = i;
      reciprocals[i] = ((std::uint64_t{1} << 32) + d - 1) / d;
    }
    return reciprocals;
  }();

 public:
  static constexpr int Of(int draw, int divisor) {
    const auto quotient =
        static_cast<int>((static_cast<std::uint64_t>(draw) * kReciprocals[static_cast<std::size_t>(divisor)]) >> 32);
    return draw - quotient * divisor;
  }
};

}  // namespace varnak::vector
