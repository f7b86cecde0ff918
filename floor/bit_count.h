#pragma once

#include <cstdint>

namespace varnak {

// Set bits of a word in a few register operations. The portable builds have
// no popcount instruction, and std::popcount there is a library call.
constexpr int CountOnes(std::uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555u;
  x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<int>((x * 0x0101010101010101u) >> 56);
}

}  // namespace varnak
