// Seeds, counts and floor types read from text with nothing around them.
#include "arguments.h"

#include <charconv>
#include <string>

namespace varnak::cli {

namespace {

template <class T>
std::optional<T> ParseWhole(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc{} || stop != end) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::uint32_t> ParseSeed(std::string_view text) {
  // from_chars accepts no sign for unsigned types, so "-1" and "+1" fail here.
  return ParseWhole<std::uint32_t>(text);
}

std::optional<std::uint64_t> ParseCount(std::string_view text) { return ParseWhole<std::uint64_t>(text); }

CountOption ReadCountOption(std::string_view name, std::string_view text, std::uint64_t lo, std::uint64_t hi) {
  const auto value = ParseCount(text);
  if (value && *value >= lo && *value <= hi) return {*value, {}};
  return {0, std::string(name) + " '" + std::string(text) + "' is not a number from " + std::to_string(lo) + " to " +
                 std::to_string(hi)};
}

std::optional<std::int32_t> ParseFloorType(std::string_view text) { return ParseWhole<std::int32_t>(text); }

std::optional<std::int64_t> ParseDecimal(std::string_view text) { return ParseWhole<std::int64_t>(text); }

}  // namespace varnak::cli
