// Following the hall's outline pair along a survey's seeds.
#include "outline_changes.h"

#include <algorithm>

namespace varnak::cli {

namespace {

bool SameShape(varnak::HallShape a, varnak::HallShape b) { return a.rows == b.rows && a.columns == b.columns; }

}  // namespace

std::string_view OutlineName(varnak::HallShape shape) { return shape.columns == shape.rows ? "square" : "narrow"; }

std::string ShapeText(varnak::HallShape shape) {
  return std::to_string(shape.rows) + "x" + std::to_string(shape.columns);
}

void OutlineTracker::See(std::uint64_t index, std::uint32_t seed, varnak::HallShape shape) {
  if (!latest_) {
    latest_ = shape;
    return;
  }
  if (SameShape(shape, *latest_)) return;
  const bool change = previous_ && !SameShape(shape, *previous_);
  previous_ = latest_;
  latest_ = shape;
  if (!change) {
    onlyNewSinceChange_ = false;
    return;
  }
  if (onlyNewSinceChange_) {
    // The second new shape of the same change.
    onlyNewSinceChange_ = false;
    if (!changes_.list.empty() && changes_.list.back().index == lastChange_) changes_.list.back().alsoNew = shape;
    return;
  }
  onlyNewSinceChange_ = true;
  const std::uint64_t after = index - lastChange_;
  if (changes_.count > 0) {
    changes_.minApart = changes_.count == 1 ? after : std::min(changes_.minApart, after);
    changes_.maxApart = std::max(changes_.maxApart, after);
    changes_.sumApart += after;
  }
  ++changes_.count;
  if (changes_.list.size() < kListedOutlineChanges) changes_.list.push_back({index, seed, shape, std::nullopt, after});
  lastChange_ = index;
}

OutlineChanges HallOutlineChanges(std::uint32_t from, std::uint64_t count, std::uint32_t stride) {
  OutlineTracker tracker;
  for (std::uint64_t i = 0; i < count; ++i) {
    const auto seed = static_cast<std::uint32_t>(from + i * stride);
    tracker.See(i, seed, varnak::DrawnHallShape(seed));
  }
  return tracker.Changes();
}

}  // namespace varnak::cli
