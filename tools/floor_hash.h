// How the catalog names a floor: the hash of its file's bytes, the catalog
// line of a seed, and a floor's cells packed one character each.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varnak::cli {

// XXH3-64 of a floor file's exact bytes.
std::uint64_t FloorFileHash(std::string_view bytes);

// One catalog line, without its line end: the seed in decimal, one space, the
// hash as 16 lower-case hex digits.
std::string CatalogLine(std::uint32_t seed, std::uint64_t hash);

// A floor's cells in one line, row-major, one character per cell: codes 0..9
// as digits, 10..35 as A..Z, 36..61 as a..z ('?' for anything else).
std::string EncodeCells(std::span<const std::int32_t> cells);
std::optional<std::vector<std::int32_t>> DecodeCells(std::string_view text);

}  // namespace varnak::cli
