#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "target.h"

namespace varnak::vector {

// Sets every word to 0 with a few vector stores: the compiler's own clearing
// of a block of about a hundred bytes is a string instruction that takes
// dozens of cycles to start, and a floor clears several such blocks.
template <std::size_t N>
inline void ClearWords(std::array<std::uint32_t, N>& words) {
#if VARNAK_SSE2
  static_assert(N % 4 == 0);
  // Written out store by store: the compiler turns a loop of them back into
  // the string instruction.
  [&words]<std::size_t... v>(std::index_sequence<v...>) {
    ((_mm_storeu_si128(reinterpret_cast<__m128i*>(words.data() + 4 * v), _mm_setzero_si128())), ...);
  }
  (std::make_index_sequence<N / 4>());
#else
  words.fill(0);
#endif
}

}  // namespace varnak::vector
