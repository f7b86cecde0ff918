#pragma once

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
  std::uint32_t own = 0;     // cells of the line itself
  std::uint32_t before = 0;  // the line above (horizontal) or to the left (vertical)
  std::uint32_t after = 0;   // the line below or to the right

  // The neighbours along the line, shifted onto the cell they neighbour.
  std::uint32_t Previous() const { return own << 1; }
  std::uint32_t Next() const { return own >> 1; }
};

template <class Test>
std::uint32_t LineBits(const DungeonGrid& grid, bool vertical, int at, Test test) {
  if (at < 0 || at >= kDungeonSide) return 0;
  const std::int32_t* cell = vertical ? &grid[0][at] : &grid[at][0];
  const std::ptrdiff_t step = vertical ? kDungeonSide : 1;
  std::uint32_t bits = 0;
  for (int i = 0; i < kDungeonSide; ++i) bits |= test(cell[i * step]) ? std::uint32_t{1} << i : 0u;
  return bits;
}

template <class Test>
LineNeighbours NeighboursOf(const DungeonGrid& grid, const GridLine& line, Test test) {
  return {LineBits(grid, line.vertical, line.at, test), LineBits(grid, line.vertical, line.at - 1, test),
          LineBits(grid, line.vertical, line.at + 1, test)};
}

// Writes `code` on the cells of the line whose bits are set.
inline void WriteAlong(DungeonGrid& grid, const GridLine& line, std::uint32_t bits, std::int32_t code) {
  for (; bits != 0; bits &= bits - 1) {
    const int i = std::countr_zero(bits);
    (line.vertical ? grid[i][line.at] : grid[line.at][i]) = code;
  }
}

}  // namespace varnak
