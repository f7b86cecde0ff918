#include <array>
#include <bit>

#include "area_generation.h"
#include "area_rules.h"
#include "floor/bit_span.h"

namespace varnak {

namespace {

constexpr int kLast = kDungeonSide - 1;

using area_rules::kLowestOpenCode;
using area_rules::kRunSides;
using area_rules::kStraightCorridors;

// The junction rules for every set of open neighbours (area_rules::kUp and
// the others), or 0 where a straight corridor cell keeps its code.
constexpr auto kJunctions = [] {
  std::array<std::int32_t, 16> codes{};
  for (unsigned open = 0; open < codes.size(); ++open) {
    for (const area_rules::JunctionRule& rule : area_rules::kJunctionRules) {
      if ((open & rule.open) != rule.open) continue;
      codes[open] = rule.code;
      break;
    }
    const area_rules::JunctionWidening& widen = area_rules::kCrossing;
    if (codes[open] == widen.from && (open & widen.alsoOpen) != 0) codes[open] = widen.code;
  }
  return codes;
}();
static_assert(area_rules::kUp == 1 && area_rules::kDown == 2 && area_rules::kLeft == 4 && area_rules::kRight == 8,
              "the junction table is indexed by the open neighbours as up 1, down 2, left 4, right 8");

// Shapes the cell at index `at` (r * kDungeonSide + c) by the junction
// rules. Reshaping turns an open code into another open code, so every
// cell's neighbours keep their class whatever was visited before, and a
// cell may be visited twice. It must lie off the border, where its
// neighbours need no check: run ends and the cells just
// beyond a division line's ends never lie on the border (debug builds check).
inline void ShapeInteriorJunction(std::int32_t* cells, std::size_t at) {
  if constexpr (VARNAK_CHECK_GRID_BOUNDS) {
    const int r = static_cast<int>(at) / kDungeonSide, c = static_cast<int>(at) % kDungeonSide;
    if (r < 1 || r >= kLast || c < 1 || c >= kLast)
      GridIndexOutOfBounds("junction cell", static_cast<int>(at), kDungeonSide * kDungeonSide);
  }
  std::int32_t& cell = cells[at];
  const unsigned open = (cells[at - kDungeonSide] >= kLowestOpenCode ? area_rules::kUp : 0u) |
                        (cells[at + kDungeonSide] >= kLowestOpenCode ? area_rules::kDown : 0u) |
                        (cells[at - 1] >= kLowestOpenCode ? area_rules::kLeft : 0u) |
                        (cells[at + 1] >= kLowestOpenCode ? area_rules::kRight : 0u);
  // Without a branch: whether a cell changes is as good as random.
  const std::int32_t code = kJunctions[open];
  const bool straight = static_cast<std::uint32_t>(cell - kStraightCorridors.lo) <=
                        kStraightCorridors.hi - kStraightCorridors.lo;
  cell = straight && code != 0 ? code : cell;
}

// Trims one division line and turns what is left into corridor, as
// reference::TrimLineStubs and reference::LinesToCorridors do, from its run
// ends alone. A walk
// from a map edge erases up to the cell before the nearest run end and
// leaves the stub there; without any run end it would run to the line's far
// end. The cells between the stubs become corridor but the run ends, which
// keep their code across the line.
template <std::ptrdiff_t kStep>
void WriteDivisionLine(std::int32_t* cells, const GridLine& line, std::uint32_t ends) {
  constexpr bool kVertical = kStep != 1;
  int firstStub = -1, lastStub = -1;
  if (line.first == 0 && (ends & 1u) == 0) {
    firstStub = (ends != 0 ? std::countr_zero(ends) : line.last + 1) - 1;
  }
  if (line.last == kLast && (ends >> kLast) == 0 && firstStub != kLast) {
    lastStub = (ends != 0 ? 31 - std::countl_zero(ends) : line.first - 1) + 1;
  }
  const int alive = firstStub >= 0 ? firstStub + 1 : line.first;
  const int aliveLast = lastStub >= 0 ? lastStub - 1 : line.last;
  if constexpr (kVertical) {
    // One pass over the line, not one per stretch: each stretch ends at a
    // place the branch predictor cannot guess. It goes in blocks of four
    // cells, the last one ending on the line's last cell (a line is at least
    // four cells long: fast::kLineStepFits), so that the line's length
    // seldom decides a branch either. Stubs and run ends follow.
    const auto block = [&](int from) {
      for (int i = from; i < from + 4; ++i)
        cells[i * kStep] = i >= alive && i <= aliveLast ? area_rules::kVerticalLineCorridor : TILE_EMPTY;
    };
    for (int i = line.first; i < line.last - 3; i += 4) block(i);
    block(line.last - 3);
  } else {
    // A row is rewritten whole in one pass that vectorises, instead of
    // fills of lengths the branch predictor cannot guess.
    const int erasedFirst = firstStub >= 0 ? firstStub - 1 : -1;
    const int erasedLast = lastStub >= 0 ? lastStub + 1 : kDungeonSide;
    for (int i = 0; i < kDungeonSide; ++i) {
      const std::int32_t code = i <= erasedFirst || i >= erasedLast ? TILE_EMPTY : cells[i];
      cells[i] = i >= alive && i <= aliveLast ? area_rules::kHorizontalLineCorridor : code;
    }
  }
  for (std::uint32_t bits = ends; bits != 0; bits &= bits - 1) {
    cells[std::countr_zero(bits) * kStep] = kVertical ? kRunSides[0].corridor : kRunSides[2].corridor;
  }
  if (firstStub >= 0) cells[firstStub * kStep] = kVertical ? area_rules::kStubFromTop : area_rules::kStubFromLeft;
  if (lastStub >= 0) cells[lastStub * kStep] = kVertical ? area_rules::kStubFromBottom : area_rules::kStubFromRight;
}

// The run ends on one division line, a bit per cell along it.
std::uint32_t RunEndsOn(const AreaGeneration& g, const GridLine& line) {
  const auto at = static_cast<std::size_t>(line.at);
  return (line.vertical ? g.verticalRunEnds : g.horizontalRunEnds)[at] & Span(line.first, line.last);
}

}  // namespace

void fast::TrimLineStubsAndLinesToCorridorsAndShapeJunctions(AreaGeneration& g) {
  // Every line is written before any junction is shaped: a junction reads
  // the lines around it. The cells to shape go into one list, so that one
  // loop of unforeseeable length visits them all.
  std::array<std::uint16_t, 2 * kMostAreas> lineEnds;  // the cells of the lines each line abuts
  std::size_t lineEndCount = 0;
  for (const GridLine& line : g.lines) {
    const int step = line.vertical ? kDungeonSide : 1;
    const int start = line.vertical ? line.at : line.at * kDungeonSide;
    if (line.vertical) {
      WriteDivisionLine<kDungeonSide>(&g.grid[0][line.at], line, RunEndsOn(g, line));
    } else {
      WriteDivisionLine<1>(&g.grid[line.at][0], line, RunEndsOn(g, line));
    }
    lineEnds[lineEndCount] = static_cast<std::uint16_t>(start + (line.first - 1) * step);
    lineEndCount += line.first > 0 ? 1u : 0u;
    lineEnds[lineEndCount] = static_cast<std::uint16_t>(start + (line.last + 1) * step);
    lineEndCount += line.last < kLast ? 1u : 0u;
  }
  std::int32_t* const cells = g.grid.cells.data();
  for (std::size_t k = 0; k < g.runEndCount; ++k) ShapeInteriorJunction(cells, g.runEndCells[k]);
  for (std::size_t k = 0; k < lineEndCount; ++k) ShapeInteriorJunction(cells, lineEnds[k]);
}

}  // namespace varnak
