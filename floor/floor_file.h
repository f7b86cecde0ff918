#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "tile_grid.h"

namespace varnak {

// Floor files, relative to the working folder. Forward slashes name the same
// folder on Windows and elsewhere.
inline constexpr const char* kDungeonFloorPath = "Data/SKSE/Plugins/DungeonData/Floor.json";
inline constexpr const char* kHallFloorPath = "Data/SKSE/Plugins/DungeonData/Floore.json";

// WriteFloorFile results.
inline constexpr int kFloorWritten = 0;
inline constexpr int kFloorNotWritten = 1;

// The whole text of a floor file: the grid column by column from the left,
// each column from the bottom row up, then the trailing value; CR LF line ends.
std::string FormatFloorFile(std::span<const std::int32_t> cells, int side, std::int32_t trailing);

// Writes text to path in one piece (binary, created or truncated; folders are
// not created). Any failure of open, write, flush or close gives
// kFloorNotWritten.
int WriteFloorText(const std::string& text, const char* path);

template <int N>
std::string FormatFloorFile(const TileGrid<N>& grid, std::int32_t trailing) {
  return FormatFloorFile(grid.Cells(), N, trailing);
}

template <int N>
int WriteFloorFile(const TileGrid<N>& grid, const char* path, std::int32_t trailing) {
  return WriteFloorText(FormatFloorFile(grid, trailing), path);
}

}  // namespace varnak
