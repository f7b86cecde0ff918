// The ranges of floorgen find's properties: A, A..B, A.. or ..B with whole
// numbers from 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace varnak::cli {

// A closed range of whole numbers; an open end is the type's limit.
struct FindRange {
  std::int64_t lo = 0;
  std::int64_t hi = INT64_MAX;
  bool Holds(std::int64_t value) const { return lo <= value && value <= hi; }
};

// The range that text gives, or why it gives none: "is not a range: ..." or
// "is empty: ...", to follow the option and its text.
struct FindRangeReading {
  FindRange range;
  std::string problem;  // empty when range holds
};
FindRangeReading ReadFindRange(std::string_view text);

}  // namespace varnak::cli
