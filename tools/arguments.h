// The tools' reading of numbers given as text: seeds, counts and floor types,
// strictly decimal, so that floorgen and the page accept the same input.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace varnak::cli {

// A seed: decimal digits only, 0..4294967295.
std::optional<std::uint32_t> ParseSeed(std::string_view text);

// A count of things: decimal digits only, 0..2^64-1.
std::optional<std::uint64_t> ParseCount(std::string_view text);

// A floor type: an optional minus sign and decimal digits, any signed 32-bit value.
std::optional<std::int32_t> ParseFloorType(std::string_view text);

// A whole number: an optional minus sign and decimal digits, a leading zero
// included ("010" is ten), any signed 64-bit value.
std::optional<std::int64_t> ParseDecimal(std::string_view text);

}  // namespace varnak::cli
