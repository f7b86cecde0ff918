// Following the hall's pair of shapes along a survey's seeds.
#include "outline_changes.h"

#include <algorithm>

#include "floor/random_source.h"

namespace varnak::cli {

std::string_view OutlineName(varnak::HallShape shape) { return shape.columns == shape.rows ? "square" : "narrow"; }

std::string ShapeText(varnak::HallShape shape) {
  return std::to_string(shape.rows) + "x" + std::to_string(shape.columns);
}

HallPair PairOfDrawnSize(std::int32_t drawnSize) {
  return {varnak::ShapeOf({drawnSize, varnak::kSquareOutline}), varnak::ShapeOf({drawnSize, varnak::kNarrowOutline})};
}

std::int32_t DrawnHallSize(std::uint32_t seed) {
  varnak::RandomSource random;
  random.Seed(seed);
  return varnak::DrawHallSizeAndOutline(random).size;
}

// The first call only stores the size, since there is nothing yet to compare it with. Distances
// are taken from lastChange_, which starts at 0, so calls must begin at index 0 and go upwards.
void OutlineTracker::See(std::uint64_t index, std::uint32_t seed, std::int32_t drawnSize) {
  const bool change = size_ && *size_ != drawnSize;
  size_ = drawnSize;
  if (!change) return;
  const std::uint64_t after = index - lastChange_;
  // The first change is measured from the survey's start and not from another change, so it stays
  // out of the spacing figures. Changes at places 5, 12 and 20 give 7 and 8: minApart 7, maxApart
  // 8, sumApart 15.
  if (changes_.count > 0) {
    changes_.minApart = changes_.count == 1 ? after : std::min(changes_.minApart, after);
    changes_.maxApart = std::max(changes_.maxApart, after);
    changes_.sumApart += after;
  }
  ++changes_.count;
  // Past the cap only the list stops growing; count and the spacing figures go on.
  if (changes_.list.size() < kListedOutlineChanges) {
    changes_.list.push_back({index, seed, PairOfDrawnSize(drawnSize), after});
  }
  lastChange_ = index;
}

OutlineChanges HallOutlineChanges(std::uint32_t from, std::uint64_t count, std::uint32_t stride) {
  OutlineTracker tracker;
  for (std::uint64_t i = 0; i < count; ++i) {
    const auto seed = static_cast<std::uint32_t>(from + i * stride);
    tracker.See(i, seed, DrawnHallSize(seed));
  }
  return tracker.Changes();
}

}  // namespace varnak::cli
