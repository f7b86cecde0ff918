// The walk's start and the rows' sweep that the plain judging of the
// connected rule uses.
#include "row_walk.h"

namespace varnak::cli {

int FirstOpenCell(const BitRows& open, int side) {
  for (int r = 0; r < side; ++r) {
    if (open[r] != 0) return r * side + std::countr_zero(open[r]);
  }
  return -1;
}

bool AllConnected(const BitRows& open, int side) {
  BitRows reached;
  for (int r = 0; r < side; ++r) {
    if (open[r] != 0) {
      reached[r] = open[r] & (~open[r] + 1);  // the lowest open cell of the first open row
      break;
    }
  }
  // A row is filled again only when a neighbour has gained since its last fill.
  // The starting cell is new, so its row and both neighbours start stale.
  const std::uint64_t rows = (std::uint64_t{1} << side) - 1;
  auto around = [rows](int r) { return (std::uint64_t{7} << r >> 1) & rows; };  // rows r - 1, r, r + 1
  std::uint64_t stale = 0;
  for (int r = 0; r < side; ++r) stale |= reached[r] != 0 ? around(r) : 0;
  auto visit = [&](int r) {
    if ((stale >> r & 1u) == 0) return;
    stale &= ~(std::uint64_t{1} << r);
    const std::uint32_t row = FillAlongRow((reached[r] | reached[r - 1] | reached[r + 1]) & open[r], open[r]);
    if (row == reached[r]) return;
    reached[r] = row;
    stale |= around(r) & ~(std::uint64_t{1} << r);  // the row itself is filled
  };
  while (stale != 0) {
    for (int r = 0; r < side; ++r) visit(r);
    for (int r = side - 1; r >= 0; --r) visit(r);
  }
  return reached == open;
}

}  // namespace varnak::cli
