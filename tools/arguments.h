// The tools' reading of numbers given as text: seeds, counts and floor types,
// strictly decimal, so that floorgen and the page accept the same input.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varnak::cli {

// A seed: decimal digits only, 0..4294967295.
std::optional<std::uint32_t> ParseSeed(std::string_view text);

// A count of things: decimal digits only, 0..2^64-1.
std::optional<std::uint64_t> ParseCount(std::string_view text);

// A count option's value from lo to hi, or the one line that says why its
// text is not one ("--count 'x' is not a number from 1 to 4294967296").
struct CountOption {
  std::uint64_t value = 0;
  std::string error;  // empty when value holds
};
CountOption ReadCountOption(std::string_view name, std::string_view text, std::uint64_t lo, std::uint64_t hi);

// A floor type: an optional minus sign and decimal digits, any signed 32-bit value.
std::optional<std::int32_t> ParseFloorType(std::string_view text);

// A whole number: an optional minus sign and decimal digits, a leading zero
// included ("010" is ten), any signed 64-bit value.
std::optional<std::int64_t> ParseDecimal(std::string_view text);

}  // namespace varnak::cli
