// The walk's start.
#include "row_walk.h"

namespace varnak::cli {

int FirstOpenCell(const BitRows& open, int side) {
  for (int r = 0; r < side; ++r) {
    if (open[r] != 0) return r * side + std::countr_zero(open[r]);
  }
  return -1;
}

}  // namespace varnak::cli
