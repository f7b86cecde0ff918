#pragma once

#include <cstdint>

namespace varnak {

// The seed of a clock reading: the low 32 bits of the seconds since
// 1970-01-01 UTC, so it keeps counting (and wraps) past 2038 and 2106.
constexpr std::uint32_t TimeSeed(std::int64_t seconds) {
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(seconds) & 0xFFFFFFFFu);
}

// Seed of a dungeon script call: time + a + b, wrapping modulo 2^32.
constexpr std::uint32_t DungeonCallSeed(std::uint32_t time, std::int32_t a, std::int32_t b) {
  return time + static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b);
}

}  // namespace varnak
