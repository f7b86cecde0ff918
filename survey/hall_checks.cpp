// A hall's walls checked row by row against the outline its seed draws, and
// its stations counted.
#include "hall_checks.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "floor/hall_codes.h"
#include "gen_hall/hall_generation.h"
#include "gen_hall/hall_rules.h"

namespace varnak::cli {

namespace {

std::int32_t ExpectedHallCode(HallShape hall, int r, int c) {
  if (r >= hall.rows || c >= hall.columns) return TILE_EMPTY;
  const bool top = r == 0, base = r == hall.rows - 1, left = c == 0, right = c == hall.columns - 1;
  if (top) return left ? TILE_CORNER_NW : right ? TILE_CORNER_NE : TILE_WALL_N;
  if (base) return left ? TILE_CORNER_SW : right ? TILE_CORNER_SE : TILE_WALL_S;
  if (left) return HALL_WALL_W;
  if (right) return HALL_WALL_E;
  return -1;  // inside: anything open
}

// The low n bits set, n from 0 to 32: a grid may be 32 columns wide.
std::uint32_t LowBits(int n) { return static_cast<std::uint32_t>((std::uint64_t{1} << n) - 1); }

}  // namespace

// The walls and beyond cell by cell only on the top and base rows; the other
// rows by their masks of open and empty cells and their two side walls.
bool OutlineHolds(std::span<const std::int32_t> cells, const BitRows& open, const BitRows& empty, int side,
                  HallShape hall) {
  if (hall.rows > side || hall.columns > side || hall.rows < 3 || hall.columns < 3) return false;
  const std::uint32_t row = LowBits(side);
  const std::uint32_t hallColumns = LowBits(hall.columns);
  const std::uint32_t beyond = row & ~hallColumns;
  const std::uint32_t inside = hallColumns & ~1u & ~(std::uint32_t{1} << (hall.columns - 1));
  const auto code = [&](int r, int c) { return cells[static_cast<std::size_t>(r * side + c)]; };
  for (int r = 0; r < side; ++r) {
    if (r >= hall.rows) {
      if (empty[r] != row) return false;
      continue;
    }
    if ((empty[r] & beyond) != beyond) return false;
    if (r == 0 || r == hall.rows - 1) {
      for (int c = 0; c < hall.columns; ++c) {
        if (code(r, c) != ExpectedHallCode(hall, r, c)) return false;
      }
      continue;
    }
    if (code(r, 0) != HALL_WALL_W || code(r, hall.columns - 1) != HALL_WALL_E || (open[r] & inside) != inside) {
      return false;
    }
  }
  return true;
}

bool EachStationOnce(const CellClasses& classes) {
  std::array<CellBits, hall_rules::kStationOrder.size()> bits;
  classes
      .Into<Just(hall_rules::kStationOrder[0]), Just(hall_rules::kStationOrder[1]), Just(hall_rules::kStationOrder[2]),
            Just(hall_rules::kStationOrder[3]), Just(hall_rules::kStationOrder[4]), Just(hall_rules::kStationOrder[5]),
            Just(hall_rules::kStationOrder[6]), Just(hall_rules::kStationOrder[7]), Just(hall_rules::kStationOrder[8]),
            Just(hall_rules::kStationOrder[9])>(
          {&bits[0], &bits[1], &bits[2], &bits[3], &bits[4], &bits[5], &bits[6], &bits[7], &bits[8], &bits[9]});
  return std::all_of(bits.begin(), bits.end(), [](const CellBits& b) { return b.ExactlyOne(); });
}

}  // namespace varnak::cli
