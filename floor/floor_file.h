#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "atomic_file.h"
#include "tile_grid.h"

namespace varnak {

// The most bytes a floor file of the given side can take: every value at its
// widest ("-2147483648"), so a caller's fixed buffer always suffices.
constexpr std::size_t FloorTextCapacity(int side) {
  constexpr std::size_t kFixed = 96;     // the lines before and after the values
  constexpr std::size_t kPerValue = 17;  // indent, sign and ten digits, comma, CR LF
  return kFixed + (static_cast<std::size_t>(side) * static_cast<std::size_t>(side) + 1) * kPerValue;
}

// The whole text of a floor file: the grid column by column from the left,
// each column from the bottom row up, then the trailing value; CR LF line ends.
// Writes into out, which holds at least FloorTextCapacity(side) bytes, and
// returns the length.
std::size_t FormatFloorText(std::span<const std::int32_t> cells, int side, std::int32_t trailing, std::span<char> out);

// The same text as a string.
std::string FormatFloorFile(std::span<const std::int32_t> cells, int side, std::int32_t trailing);

// Replaces the file at path with text in one atomic step (see
// WriteFileAtomically): a failed write leaves the previous file as it was.
FileWriteOutcome WriteFloorText(std::string_view text, const char* path);

template <int N>
std::string FormatFloorFile(const TileGrid<N>& grid, std::int32_t trailing) {
  return FormatFloorFile(grid.Cells(), N, trailing);
}

// Formats on the stack: a plug-in call allocates nothing for its file.
template <int N>
FileWriteOutcome WriteFloorFile(const TileGrid<N>& grid, const char* path, std::int32_t trailing) {
  std::array<char, FloorTextCapacity(N)> text;
  const std::size_t length = FormatFloorText(grid.Cells(), N, trailing, text);
  return WriteFloorText(std::string_view(text.data(), length), path);
}

}  // namespace varnak
