/*
 * Reads the text of a range into closed 64-bit bounds. The text is split at its first "..", each
 * side that is present is parsed by Bound, and an absent side keeps FindRange's default; a failure
 * returns a problem text instead.
 */
#include "find_range.h"

#include <optional>

#include "tools/arguments.h"

namespace varnak::cli {

namespace {

constexpr const char* kNotARange = "is not a range: A, A..B, A.. or ..B with whole numbers from 0";

std::optional<std::int64_t> Bound(std::string_view part) {
  const auto value = ParseCount(part);
  // Larger counts would not fit the signed type that Holds compares.
  if (!value || *value > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
  return static_cast<std::int64_t>(*value);
}

}  // namespace

FindRangeReading ReadFindRange(std::string_view text) {
  FindRangeReading reading;
  const std::size_t dots = text.find("..");
  if (dots == std::string_view::npos) {
    const auto value = Bound(text);
    if (!value) return {{}, kNotARange};
    // A lone number is a range of one value: "5" gives 5..5.
    reading.range.lo = reading.range.hi = *value;
    return reading;
  }
  const std::string_view lo = text.substr(0, dots), hi = text.substr(dots + 2);
  if (lo.empty() && hi.empty()) return {{}, kNotARange};
  if (!lo.empty()) {
    const auto value = Bound(lo);
    if (!value) return {{}, kNotARange};
    reading.range.lo = *value;
  }
  if (!hi.empty()) {
    const auto value = Bound(hi);
    if (!value) return {{}, kNotARange};
    reading.range.hi = *value;
  }
  if (reading.range.lo > reading.range.hi) return {{}, "is empty: its first number is larger than its last"};
  return reading;
}

}  // namespace varnak::cli
