#pragma once

#include <cstdint>

#include "floor/vector/target.h"

namespace varnak::cli {

// The set bits of `open` joined, along the word, to the `reached` ones (which
// are open): every run of open bits that holds a reached bit fills.
inline std::uint32_t FillAlongRow(std::uint32_t reached, std::uint32_t open) {
  // Towards higher bits an addition does it: a reached bit carries up
  // through the open bits above it and stops past the run's end.
  const std::uint32_t up = (((open + reached) ^ open) | reached) & open;
  std::uint32_t down = reached, openDown = open;
  for (int shift = 1; shift < 32; shift *= 2) {
    down |= openDown & (down >> shift);
    openDown &= openDown >> shift;
  }
  return up | down;
}

#if VARNAK_SSE2
// The same for four words at once, one to a lane.
inline __m128i FillAlongRows(__m128i reached, __m128i open) {
  const __m128i up = _mm_and_si128(_mm_or_si128(_mm_xor_si128(_mm_add_epi32(open, reached), open), reached), open);
  __m128i down = reached, openDown = open;
  for (int shift = 1; shift < 32; shift *= 2) {
    down = _mm_or_si128(down, _mm_and_si128(openDown, _mm_srli_epi32(down, shift)));
    openDown = _mm_and_si128(openDown, _mm_srli_epi32(openDown, shift));
  }
  return _mm_or_si128(up, down);
}
#endif

}  // namespace varnak::cli
