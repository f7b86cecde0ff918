#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace varnak {

// The largest divisor the area generator takes a draw's remainder by: a
// side of the map.
inline constexpr int kLargestDrawDivisor = 24;

// 2^32 / d rounded up, for each divisor d.
inline constexpr auto kDrawDivisorReciprocals = [] {
  std::array<std::uint64_t, kLargestDrawDivisor + 1> reciprocals{};
  for (std::size_t i = 1; i < reciprocals.size(); ++i) {
    const std::uint64_t d = i;
    reciprocals[i] = ((std::uint64_t{1} << 32) + d - 1) / d;
  }
  return reciprocals;
}();

// draw % divisor for a draw (0..32767) and a divisor of 1..kLargestDrawDivisor,
// by a multiply with the divisor's rounded-up reciprocal instead of a
// division: the divisors change with every area, so the compiler cannot do
// this itself, and a division's latency stands in front of each branch on
// the result. Exact because the draw times the reciprocal's rounding error
// (less than the divisor) stays below 2^32.
constexpr int DrawRemainder(int draw, int divisor) {
  const auto quotient = static_cast<int>(
      (static_cast<std::uint64_t>(draw) * kDrawDivisorReciprocals[static_cast<std::size_t>(divisor)]) >> 32);
  return draw - quotient * divisor;
}

}  // namespace varnak
