#pragma once

#include <cstdint>

namespace varnak {

// Low 32 bits of the calendar time in whole seconds since 1970-01-01 UTC.
std::uint32_t CurrentTimeSeed();

// Seed of a dungeon script call: time + a + b, wrapping modulo 2^32.
constexpr std::uint32_t DungeonCallSeed(std::uint32_t time, std::int32_t a, std::int32_t b) {
  return time + static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b);
}

}  // namespace varnak
