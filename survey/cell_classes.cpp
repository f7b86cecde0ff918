// Packing a floor's cells one byte each, for the sixteen-at-a-time compares.
#include "cell_classes.h"

#include "floor/vector/pack_codes.h"

namespace varnak::cli {

#if VARNAK_SSE2
bool Pack(std::span<const std::int32_t> cells, PackedCells& packed) {
  const auto n = static_cast<int>(cells.size());
  packed.count = n;
  const std::uint32_t all = PackCodesToBytes(cells, packed.bytes.data());
  for (int i = n, end = (n + 63) / 64 * 64; i < end; ++i) packed.bytes[static_cast<std::size_t>(i)] = 0;
  return (all & ~kPackable) == 0;
}
#endif

}  // namespace varnak::cli
