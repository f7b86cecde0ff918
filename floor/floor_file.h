#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "atomic_file.h"
#include "tile_grid.h"

namespace varnak {

// The whole text of a floor file: the grid column by column from the left,
// each column from the bottom row up, then the trailing value; CR LF line ends.
std::string FormatFloorFile(std::span<const std::int32_t> cells, int side, std::int32_t trailing);

// Replaces the file at path with text in one atomic step (see
// WriteFileAtomically): a failed write leaves the previous file as it was.
FileWriteOutcome WriteFloorText(const std::string& text, const char* path);

template <int N>
std::string FormatFloorFile(const TileGrid<N>& grid, std::int32_t trailing) {
  return FormatFloorFile(grid.Cells(), N, trailing);
}

template <int N>
FileWriteOutcome WriteFloorFile(const TileGrid<N>& grid, const char* path, std::int32_t trailing) {
  return WriteFloorText(FormatFloorFile(grid, trailing), path);
}

}  // namespace varnak
