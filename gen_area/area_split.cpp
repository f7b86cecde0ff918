#include <array>

#include "area_generation.h"

namespace varnak {

namespace {

// An area this wide (or tall) or more can take a line with a part of at least
// kMinAreaSide cells on both sides.
constexpr int kSplittable = 2 * kMinAreaSide + 1;

void DrawVertical(AreaGeneration& g, RandomSource& random, const Area& parent, Area& first, Area& second) {
  if (parent.w < kSplittable) return;
  const int c = parent.x + kMinAreaSide + random.Next() % (parent.w - 2 * kMinAreaSide);
  for (int r = parent.y; r < parent.y + parent.h; ++r) g.grid[r][c] = TILE_GUIDE_V;
  g.lines.push_back({true, c, parent.y, parent.y + parent.h - 1});
  first.x = parent.x;
  first.y = parent.y;
  first.w = c - parent.x;
  first.h = parent.h;
  second.x = c + 1;
  second.y = parent.y;
  second.w = parent.x + parent.w - c - 1;
  second.h = parent.h;
}

void DrawHorizontal(AreaGeneration& g, RandomSource& random, const Area& parent, Area& first, Area& second) {
  if (parent.h < kSplittable) return;
  const int r = parent.y + kMinAreaSide + random.Next() % (parent.h - 2 * kMinAreaSide);
  for (int c = parent.x; c < parent.x + parent.w; ++c) g.grid[r][c] = TILE_GUIDE_H;
  g.lines.push_back({false, r, parent.x, parent.x + parent.w - 1});
  first.x = parent.x;
  first.y = parent.y;
  first.w = parent.w;
  first.h = r - parent.y;
  second.x = parent.x;
  second.y = r + 1;
  second.w = parent.w;
  second.h = parent.y + parent.h - r - 1;
}

}  // namespace

void SplitVertical(AreaGeneration& g, const Area& parent, Area& first, Area& second) {
  DrawVertical(g, g.random, parent, first, second);
}

void SplitHorizontal(AreaGeneration& g, const Area& parent, Area& first, Area& second) {
  DrawHorizontal(g, g.random, parent, first, second);
}

void SplitArea(AreaGeneration& g, const Area& area) {
  RandomSource random = g.random;  // kept in registers: a cell store could alias the source
  // The areas still to split, the next one last: each split puts its second
  // half under its first, so the leaves come depth first, first half first.
  // The pending areas do not overlap and are at least 6 x 6 cells each.
  std::array<Area, 16> pending;
  std::size_t count = 0;
  pending[count++] = area;
  while (count > 0) {
    const Area next = pending[--count];
    Area first;
    Area second;
    // The drawn direction alone decides: an area too small for it becomes a
    // leaf even when the other direction would fit.
    if (random.Next() % 2 == 0) {
      if (next.w < kSplittable) {
        g.areas.push_back(next);
        continue;
      }
      DrawVertical(g, random, next, first, second);
    } else {
      if (next.h < kSplittable) {
        g.areas.push_back(next);
        continue;
      }
      DrawHorizontal(g, random, next, first, second);
    }
    pending[count++] = second;
    pending[count++] = first;
  }
  g.random = random;
}

}  // namespace varnak
