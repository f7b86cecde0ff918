#include <array>
#include <cstdint>

#include "area_generation.h"
#include "area_rules.h"

namespace varnak {

using area_rules::kMinAreaSide;
using area_rules::kSplittableSide;

void fast::SplitArea(AreaGeneration& g, const Area& area) {
  // The areas still to split, the next one last: each split puts its second
  // half under its first, so the leaves come depth first, first half first,
  // as the recursion has them. Pending areas do not overlap and are at least
  // kMinAreaSide on a side, so no more than kMostAreas are ever pending.
  // Left uninitialised: an array of Area would be cleared on every call.
  struct Pending {
    std::int32_t x, y, w, h;
  };
  std::array<Pending, kMostAreas> pending;
  std::size_t count = 0;
  pending[count++] = {area.x, area.y, area.w, area.h};
  LocalSource local(g.random);
  RandomSource& random = *local;
  while (count > 0) {
    const Pending p = pending[--count];
    const bool vertical = random.Next() % area_rules::kSplitDirectionModulus == 0;
    const int side = vertical ? p.w : p.h;
    if (side < kSplittableSide) {
      g.areas.push_back(Area{p.x, p.y, p.w, p.h});
      continue;
    }
    const int start = vertical ? p.x : p.y;
    const int at = start + kMinAreaSide + DrawRemainder(random.Next(), side - 2 * kMinAreaSide);
    if (vertical) {
      g.lines.push_back(GridLine{true, at, p.y, p.y + p.h - 1});
      pending[count++] = {at + 1, p.y, p.x + p.w - at - 1, p.h};
      pending[count++] = {p.x, p.y, at - p.x, p.h};
    } else {
      g.lines.push_back(GridLine{false, at, p.x, p.x + p.w - 1});
      pending[count++] = {p.x, at + 1, p.w, p.y + p.h - at - 1};
      pending[count++] = {p.x, p.y, p.w, at - p.y};
    }
  }
}

}  // namespace varnak
