#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "tile_codes.h"

// Debug and sanitizer builds check every grid index: a column past the end
// would otherwise land silently in the next row, or past the last row in
// whatever follows the grid.
#if !defined(NDEBUG) || defined(VARNAK_SANITIZE)
#define VARNAK_CHECK_GRID_BOUNDS 1
#else
#define VARNAK_CHECK_GRID_BOUNDS 0
#endif

namespace varnak {

[[noreturn]] inline void GridIndexOutOfBounds(const char* what, int index, int side) {
  // Said if it can be: the process ends either way.
  (void)std::fprintf(stderr, "tile grid %s index %d outside 0..%d\n", what, index, side - 1);
  std::abort();
}

// A square grid of tile codes, row 0 at the top, column 0 at the left,
// stored row-major: cell (r, c) is element r * N + c.
template <int N>
struct TileGrid {
  static_assert(N > 0);
  static constexpr int kSide = N;

  // One row; grid[r][c] is cell (r, c).
  template <class Cell>
  class Row {
   public:
    explicit Row(Cell* cells) : cells_(cells) {}
    Cell& operator[](int c) const {
      if constexpr (VARNAK_CHECK_GRID_BOUNDS) {
        if (c < 0 || c >= N) GridIndexOutOfBounds("column", c, N);
      }
      return cells_[c];
    }

   private:
    Cell* cells_;
  };

  std::array<std::int32_t, static_cast<std::size_t>(N) * N> cells{};

  Row<std::int32_t> operator[](int r) { return Row<std::int32_t>(RowStart(cells.data(), r)); }
  Row<const std::int32_t> operator[](int r) const { return Row<const std::int32_t>(RowStart(cells.data(), r)); }

  void Clear() { cells.fill(TILE_EMPTY); }

  std::span<const std::int32_t> Cells() const { return cells; }

  friend bool operator==(const TileGrid&, const TileGrid&) = default;

 private:
  template <class Cell>
  static Cell* RowStart(Cell* first, int r) {
    if constexpr (VARNAK_CHECK_GRID_BOUNDS) {
      if (r < 0 || r >= N) GridIndexOutOfBounds("row", r, N);
    }
    return first + static_cast<std::ptrdiff_t>(r) * N;
  }
};

}  // namespace varnak
