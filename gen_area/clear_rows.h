#pragma once

#include <cstddef>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "floor/dungeon_grid.h"

namespace varnak {

// Sets every word of `rows` to 0 with a few vector stores: the compiler's own
// clearing of 96 bytes is a string instruction that takes dozens of cycles
// to start, several times a floor.
inline void ClearRows(DungeonRows& rows) {
#if defined(__SSE2__)
  static_assert(sizeof(DungeonRows) % sizeof(__m128i) == 0);
  // Written out store by store: the compiler turns a loop of them back into
  // the string instruction.
  [&rows]<std::size_t... v>(std::index_sequence<v...>) {
    ((_mm_storeu_si128(reinterpret_cast<__m128i*>(rows.data() + 4 * v), _mm_setzero_si128())), ...);
  }(std::make_index_sequence<sizeof(DungeonRows) / sizeof(__m128i)>());
#else
  rows.fill(0);
#endif
}

}  // namespace varnak
