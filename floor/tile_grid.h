#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "tile_codes.h"

namespace varnak {

// A square grid of tile codes, row 0 at the top, column 0 at the left,
// stored row-major: cell (r, c) is element r * N + c. Indices are not checked;
// the generators keep them inside the square.
template <int N>
struct TileGrid {
  static_assert(N > 0);
  static constexpr int kSide = N;

  std::array<std::int32_t, static_cast<std::size_t>(N) * N> cells{};

  std::int32_t* operator[](int r) { return cells.data() + static_cast<std::ptrdiff_t>(r) * N; }
  const std::int32_t* operator[](int r) const {
    return cells.data() + static_cast<std::ptrdiff_t>(r) * N;
  }

  void Clear() { cells.fill(TILE_EMPTY); }

  std::span<const std::int32_t> Cells() const { return cells; }

  friend bool operator==(const TileGrid&, const TileGrid&) = default;
};

}  // namespace varnak
