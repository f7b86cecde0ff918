#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "dungeon_grid.h"
#include "guide_lines.h"

namespace varnak {

// One bit per cell along a line, bit i for the i-th cell (row i of a vertical
// line, column i of a horizontal one), and the same for the parallel lines on
// either side, so a step can decide every cell of the line by word
// operations instead of a branch per neighbour. Cells beyond the border count
// as not satisfying `test`.
struct LineNeighbours {
  std::uint32_t own = 0;     // cells of the line itself, and the one past either end
  std::uint32_t before = 0;  // the line above (horizontal) or to the left (vertical)
  std::uint32_t after = 0;   // the line below or to the right

  // The neighbours along the line, shifted onto the cell they neighbour.
  std::uint32_t Previous() const { return own << 1; }
  std::uint32_t Next() const { return own >> 1; }
};

// Cells first..last of row `at` (or column `at` when vertical) that satisfy
// `test`, bit i for cell i; none for a line beyond the border.
template <class Test>
std::uint32_t LineBits(const DungeonGrid& grid, bool vertical, int at, int first, int last, Test test) {
  if (at < 0 || at >= kDungeonSide) return 0;
  const std::int32_t* cell = vertical ? &grid[0][at] : &grid[at][0];
  const std::ptrdiff_t step = vertical ? kDungeonSide : 1;
  std::uint32_t bits = 0;
  for (int i = first; i <= last; ++i) bits |= static_cast<std::uint32_t>(test(cell[i * step])) << i;
  return bits;
}

// The cells of the line and, for each of them, of its four neighbours.
template <class Test>
LineNeighbours NeighboursOf(const DungeonGrid& grid, const GridLine& line, Test test) {
  const int first = line.first, last = line.last;
  return {LineBits(grid, line.vertical, line.at, first > 0 ? first - 1 : 0,
                   last < kDungeonSide - 1 ? last + 1 : last, test),
          LineBits(grid, line.vertical, line.at - 1, first, last, test),
          LineBits(grid, line.vertical, line.at + 1, first, last, test)};
}

// For every cell of `cells` (bits along the line), the code codes[k] where
// bit 0 of k tells whether the cell is in `a`, bit 1 in `b`, bit 2 in `c`
// and bit 3 in `d`; a code of 0 leaves the cell as it is.
inline void ReshapeAlong(DungeonGrid& grid, const GridLine& line, std::uint32_t cells, std::uint32_t a,
                         std::uint32_t b, std::uint32_t c, std::uint32_t d,
                         const std::array<std::int32_t, 16>& codes) {
  std::int32_t* first = line.vertical ? &grid[0][line.at] : &grid[line.at][0];
  const std::ptrdiff_t step = line.vertical ? kDungeonSide : 1;
  for (; cells != 0; cells &= cells - 1) {
    const int i = std::countr_zero(cells);
    const unsigned k = (a >> i & 1u) | (b >> i & 1u) << 1 | (c >> i & 1u) << 2 | (d >> i & 1u) << 3;
    if (codes[k] != 0) first[i * step] = codes[k];
  }
}

}  // namespace varnak
