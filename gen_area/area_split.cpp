#include "area_generation.h"

namespace varnak {

namespace {

// An area this wide (or tall) or more can take a line with a part of at least
// kMinAreaSide cells on both sides.
constexpr int kSplittable = 2 * kMinAreaSide + 1;

}  // namespace

void SplitVertical(AreaGeneration& g, const Area& parent, Area& first, Area& second) {
  if (parent.w < kSplittable) return;
  const int c = parent.x + kMinAreaSide + g.random.Next() % (parent.w - 2 * kMinAreaSide);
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

void SplitHorizontal(AreaGeneration& g, const Area& parent, Area& first, Area& second) {
  if (parent.h < kSplittable) return;
  const int r = parent.y + kMinAreaSide + g.random.Next() % (parent.h - 2 * kMinAreaSide);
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

void SplitArea(AreaGeneration& g, const Area& area) {
  Area first;
  Area second;
  // The drawn direction alone decides: an area too small for it becomes a
  // leaf even when the other direction would fit.
  if (g.random.Next() % 2 == 0) {
    if (area.w < kSplittable) {
      g.areas.push_back(area);
      return;
    }
    SplitVertical(g, area, first, second);
  } else {
    if (area.h < kSplittable) {
      g.areas.push_back(area);
      return;
    }
    SplitHorizontal(g, area, first, second);
  }
  SplitArea(g, first);
  SplitArea(g, second);
}

}  // namespace varnak
