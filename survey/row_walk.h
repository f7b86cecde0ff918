// Walks over a floor's open cells, four rows' words at a time: the steps from
// the entrance to the stairs, and whether every open cell is reached.
#pragma once

#include "cell_classes.h"

namespace varnak::cli {

// Where a walk over side neighbours ended.
struct WalkEnd {
  int stepsToTarget = -1;       // -1 when the target was never reached
  bool reachedAllOpen = false;  // with reachAll: every open cell reached, and no other
};

// Walks from the start cell (grid indexes; -1 walks nowhere) within `open`,
// one cell a step, until it reaches the target (-1: never). With reachAll
// it then goes on until no cell is left to reach.
WalkEnd WalkFrom(const BitRows& open, int side, int start, int target, bool reachAll);

// The first open cell in grid order, or -1.
int FirstOpenCell(const BitRows& open, int side);

}  // namespace varnak::cli
