// Packing a floor's cells one byte each, for the sixteen-at-a-time compares.
#include "cell_classes.h"

namespace varnak::cli {

#if VARNAK_SSE2
bool Pack(std::span<const std::int32_t> cells, PackedCells& packed) {
  const auto n = static_cast<int>(cells.size());
  packed.count = n;
  int i = 0;
  __m128i any = _mm_setzero_si128();  // every code ORed together
  for (; i + 16 <= n; i += 16) {
    const auto* from = reinterpret_cast<const __m128i*>(cells.data() + i);
    const __m128i a = _mm_loadu_si128(from), b = _mm_loadu_si128(from + 1);
    const __m128i c = _mm_loadu_si128(from + 2), d = _mm_loadu_si128(from + 3);
    any = _mm_or_si128(any, _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)));
    _mm_store_si128(reinterpret_cast<__m128i*>(packed.bytes.data() + i),
                    _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d)));
  }
  alignas(16) std::uint32_t lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), any);
  std::uint32_t all = lanes[0] | lanes[1] | lanes[2] | lanes[3];
  for (; i < n; ++i) {
    const auto code = static_cast<std::uint32_t>(cells[static_cast<std::size_t>(i)]);
    all |= code;
    packed.bytes[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(code & kPackable);
  }
  for (int end = (n + 63) / 64 * 64; i < end; ++i) packed.bytes[static_cast<std::size_t>(i)] = 0;
  return (all & ~kPackable) == 0;
}
#endif

}  // namespace varnak::cli
