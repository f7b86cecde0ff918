#pragma once

#include <cstdint>
#include <ostream>

#include "gen_area/area_generation.h"
#include "gen_area/reference/area_reference.h"

namespace varnak {

inline void PrintTo(const Area& a, std::ostream* os) {
  *os << "(" << a.x << ", " << a.y << ", " << a.w << ", " << a.h << " | room " << a.roomX << ", " << a.roomY << ", "
      << a.roomW << ", " << a.roomH << ")";
}

namespace testing {

// How many draws lead from `from` to the state of `to`, or -1 beyond a limit.
inline int DrawsBetween(RandomSource from, const RandomSource& to) {
  for (int n = 0; n < 100000; ++n) {
    if (from.State() == to.State()) return n;
    from.Next();
  }
  return -1;
}

// A generation seeded as a call would be, with an empty grid, before the split.
inline void StartGeneration(AreaGeneration& g, std::uint32_t seed) {
  g.random.Seed(seed);
  g.grid.Clear();
  g.areas.clear();
  g.lines.clear();
}

// Area (x, y, w, h) with its room fields 0, as the split appends it.
constexpr Area Leaf(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  return Area{x, y, w, h, 0, 0, 0, 0};
}

// The area every split starts from.
inline constexpr Area kWholeMap = Leaf(0, 0, kDungeonSide, kDungeonSide);

// Draws the guide codes of the division lines in g.lines.
inline void DrawRecordedLines(AreaGeneration& g) {
  for (const GridLine& line : g.lines) {
    for (int k = line.first; k <= line.last; ++k) {
      if (line.vertical) {
        g.grid[k][line.at] = TILE_GUIDE_V;
      } else {
        g.grid[line.at][k] = TILE_GUIDE_H;
      }
    }
  }
}

}  // namespace testing
}  // namespace varnak
