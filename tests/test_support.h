#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "floor/tile_grid.h"

namespace varnak::testing {

// Makes a fresh temporary folder the working folder for the lifetime of the
// object, and removes it afterwards.
class ScopedWorkingFolder {
 public:
  ScopedWorkingFolder();
  ~ScopedWorkingFolder();
  ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
  ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

  const std::filesystem::path& path() const { return folder_; }

  // Creates Data/SKSE/Plugins/DungeonData below the working folder.
  void CreateDataFolder() const;

 private:
  std::filesystem::path previous_;
  std::filesystem::path folder_;
};

std::string ReadFileBytes(const std::filesystem::path& path);

// Writes a block of codes into the grid with its top-left cell at (top, left).
template <int N>
void DrawCodes(TileGrid<N>& grid, int top, int left, std::initializer_list<std::initializer_list<std::int32_t>> rows) {
  int r = top;
  for (const auto& row : rows) {
    int c = left;
    for (std::int32_t code : row) grid[r][c++] = code;
    ++r;
  }
}

template <int N>
int CountCode(const TileGrid<N>& grid, std::int32_t code) {
  int count = 0;
  for (std::int32_t cell : grid.cells) count += cell == code;
  return count;
}

}  // namespace varnak::testing

namespace varnak::testing {

// A seed whose first draw is exactly r (0..32767).
std::uint32_t SeedForNextDraw(int r);

}  // namespace varnak::testing
