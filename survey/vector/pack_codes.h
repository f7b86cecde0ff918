#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "floor/vector/target.h"

namespace varnak::cli {

// Writes the low byte of every code to bytes[0, cells.size()) and returns all
// the codes ORed together, so the caller can tell whether every code fits
// the bytes. With SSE2 sixteen codes go per step.
inline std::uint32_t PackCodesToBytes(std::span<const std::int32_t> cells, std::int8_t* bytes) {
  const std::size_t n = cells.size();
  std::size_t i = 0;
  std::uint32_t all = 0;
#if VARNAK_SSE2
  __m128i any = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    const auto* from = reinterpret_cast<const __m128i*>(cells.data() + i);
    const __m128i a = _mm_loadu_si128(from), b = _mm_loadu_si128(from + 1);
    const __m128i c = _mm_loadu_si128(from + 2), d = _mm_loadu_si128(from + 3);
    any = _mm_or_si128(any, _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)));
    // Codes 0..127 pack exactly; others show in `all`.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + i),
                     _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d)));
  }
  alignas(16) std::uint32_t lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), any);
  all = lanes[0] | lanes[1] | lanes[2] | lanes[3];
#endif
  for (; i < n; ++i) {
    const auto code = static_cast<std::uint32_t>(cells[i]);
    all |= code;
    bytes[i] = static_cast<std::int8_t>(code & 0xFFu);
  }
  return all;
}

}  // namespace varnak::cli
