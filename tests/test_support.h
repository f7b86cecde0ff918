#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "floor/dungeon_grid.h"
#include "floor/tile_codes.h"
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

// The seeds of a golden catalog's hash file (`<seed> <hash>` lines), in file order.
std::vector<std::uint32_t> CatalogSeeds(const std::filesystem::path& hashes);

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

// The floor cells of a dungeon grid, a bit per cell, as a carved room records them.
inline DungeonRows FloorRows(const DungeonGrid& grid) {
  DungeonRows rows{};
  for (int r = 0; r < kDungeonSide; ++r) {
    for (int c = 0; c < kDungeonSide; ++c) {
      if (grid[r][c] == TILE_FLOOR) rows[static_cast<std::size_t>(r)] |= std::uint32_t{1} << c;
    }
  }
  return rows;
}

}  // namespace varnak::testing

namespace varnak::testing {

// A seed whose first draw is exactly r (0..32767).
std::uint32_t SeedForNextDraw(int r);

// What one draw must leave: draw % modulus == remainder.
struct DrawRemainderIs {
  int modulus = 1;
  int remainder = 0;
};

// A seed whose first draws leave these remainders, in order: for hand-made
// cases whose draws are chosen from the rules. The search takes about the
// product of the moduli in tries, so keep that small. Fails the test and
// answers 0 when no seed does.
std::uint32_t SeedForDrawRemainders(const std::vector<DrawRemainderIs>& draws);

}  // namespace varnak::testing
