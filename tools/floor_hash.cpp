// XXH3 of floor files, catalog lines and the one-character cell codes.
#include "floor_hash.h"

#include <cstdio>

#include <xxhash.h>

namespace varnak::cli {

namespace {

// A character's position here is its cell code, for writing and reading alike, so reordering it
// changes the meaning of texts already encoded.
constexpr std::string_view kCellDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

}  // namespace

std::uint64_t FloorFileHash(std::string_view bytes) { return XXH3_64bits(bytes.data(), bytes.size()); }

// The seed is not padded but the hash is: seed 7 with hash 255 gives "7 00000000000000ff".
std::string CatalogLine(std::uint32_t seed, std::uint64_t hash) {
  char line[40];
  // Ten digits, a blank and sixteen: always fits.
  (void)std::snprintf(line, sizeof line, "%lu %016llx", static_cast<unsigned long>(seed),
                      static_cast<unsigned long long>(hash));
  return line;
}

std::string EncodeCells(std::span<const std::int32_t> cells) {
  std::string text;
  text.reserve(cells.size());
  for (std::int32_t code : cells) {
    // Codes run from 0 to 61: 36 becomes 'a', while -1 and 62 both become '?' and their values are
    // lost.
    const bool encodable = code >= 0 && static_cast<std::size_t>(code) < kCellDigits.size();
    text += encodable ? kCellDigits[static_cast<std::size_t>(code)] : '?';
  }
  return text;
}

std::optional<std::vector<std::int32_t>> DecodeCells(std::string_view text) {
  std::vector<std::int32_t> cells;
  cells.reserve(text.size());
  for (char ch : text) {
    const std::size_t code = kCellDigits.find(ch);
    // '?' is not among the digits, so a single unencodable cell makes the whole text fail; empty
    // text gives an empty vector instead.
    if (code == std::string_view::npos) return std::nullopt;
    cells.push_back(static_cast<std::int32_t>(code));
  }
  return cells;
}

}  // namespace varnak::cli
