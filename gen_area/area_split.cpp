#include <array>

#include "area_generation.h"
#include "area_rules.h"
#include "draw_remainder.h"

namespace varnak {

namespace {

using area_rules::kMinAreaSide;
using area_rules::kSplittableSide;

// The line of a split at column (or row) `at` of a parent area.
GridLine LineOfSplit(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, bool vertical, int at) {
  return vertical ? GridLine{true, at, y, y + h - 1} : GridLine{false, at, x, x + w - 1};
}

}  // namespace

// The areas still to split, the next one last: each split puts its second
// half above its first, so the leaves come depth first, first half first,
// as the recursion of the rules appends them.
void SplitArea(AreaGeneration& g, const Area& area) {
  WithLocalSource(g.random, [&](RandomSource& random) {
    // Just the rectangles, left uninitialised: an array of Area would be
    // cleared, 512 bytes, on every call.
    struct Pending {
      std::int32_t x, y, w, h;
    };
    std::array<Pending, kMostAreas> pending;
    std::size_t count = 0;
    pending[count++] = {area.x, area.y, area.w, area.h};
    while (count > 0) {
      const Pending p = pending[--count];
      // Both directions take the same path: which one was drawn is as good
      // as random.
      const bool vertical = DrawRemainder(random.Next(), area_rules::kSplitDirectionModulus) == 0;
      const std::int32_t side = vertical ? p.w : p.h;
      if (side < kSplittableSide) {
        g.areas.push_back(Area{p.x, p.y, p.w, p.h});
        continue;
      }
      const std::int32_t start = vertical ? p.x : p.y;
      const int at = start + kMinAreaSide + DrawRemainder(random.Next(), side - 2 * kMinAreaSide);
      g.lines.push_back(LineOfSplit(p.x, p.y, p.w, p.h, vertical, at));
      const std::int32_t firstSide = at - start;
      const std::int32_t secondSide = start + side - at - 1;
      pending[count++] = vertical ? Pending{at + 1, p.y, secondSide, p.h} : Pending{p.x, at + 1, p.w, secondSide};
      pending[count++] = vertical ? Pending{p.x, p.y, firstSide, p.h} : Pending{p.x, p.y, p.w, firstSide};
    }
  });
}

}  // namespace varnak
