#include "furnish_dungeon.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>

#include "dungeon_furnishing_rules.h"
#include "vector/bit_count.h"
#include "vector/draws_ahead.h"
#include "vector/scatter_plan.h"

namespace varnak {

namespace {

namespace rules = dungeon_furnishing_rules;

// The placement passes put one stairs and one entrance.
constexpr int kPiecesPlaced = 2;

// A code the scatter put on a floor cell.
bool IsScattered(std::int32_t code) { return code != TILE_FLOOR && rules::kScatter.Leaves(code); }

// One pass visit of a cell that may take stairs or entrance: two draws unless
// the first one places the stairs.
void PlacementDraws(std::int32_t& cell, RandomSource& random, bool& stairs, bool& entrance) {
  if (rules::kStairs.Passes(random.Next()) && !stairs) {
    cell = TILE_STAIRS;
    stairs = true;
    return;
  }
  if (rules::kEntrance.Passes(random.Next()) && !entrance) {
    cell = TILE_ENTRANCE;
    entrance = true;
  }
}

// Whole passes over the grid until both stairs and entrance stand. True when
// the search had to widen to the furnished cells.
bool PlaceStairsAndEntrance(DungeonGrid& grid, RandomSource& random) {
  bool stairs = false;
  bool entrance = false;
  bool widened = false;  // scattered cells become eligible too
  // The flags are tested only between passes: a pass always runs to the end.
  while (!stairs || !entrance) {
    int visited = 0;
    for (auto& cell : grid.cells) {
      if (cell != TILE_FLOOR && !(widened && IsScattered(cell))) continue;
      ++visited;
      PlacementDraws(cell, random, stairs, entrance);
    }
    if (visited == 0) {
      if (widened) return true;  // nothing left that could take them
      widened = true;
    }
  }
  return widened;
}

// The placement passes over the `count` plain cells (two or more), read off
// the multiples among their draws 64 at a time instead of visit by visit.
// Counting the visits of all passes from 0: until the stairs stand, visit v
// takes draws 2v and 2v + 1 (counted from 0), the stairs on the first, else
// the entrance on the second; the visit that places the stairs takes one
// draw, so each later visit v takes draws 2v - 1 and 2v, the entrance on the
// second. So the draws alone say at which visits the pieces stand, and the
// cells only which cell a visit comes to: every cell in turn, and after the
// first piece every cell but its own.
void PlaceOnPlainCells(DungeonGrid& grid, RandomSource& random, const std::uint16_t* plain, int count) {
  using Ahead = vector::MultiplesAhead<rules::kStairs.modulus, rules::kEntrance.modulus>;
  static_assert(Ahead::kDraws == 64, "a window of draws is one 64-bit mask");
  constexpr std::uint64_t kEvenDraws = 0x5555555555555555u;
  constexpr int kVisitsPerWindow = Ahead::kDraws / 2;  // at most; fewer once the stairs stand
  int stairsVisit = -1;
  int entranceVisit = -1;
  std::uint32_t state = random.State();
  for (int first = 0;; first += kVisitsPerWindow, state = Ahead::StateAfter(state, Ahead::kDraws)) {
    const Ahead ahead(state);
    const std::uint64_t entranceDraws = ahead.Mask(1);
    std::uint64_t afterStairs = ~std::uint64_t{0};  // the window's draws after the stairs' own
    if (stairsVisit < 0) {
      const std::uint64_t stairsDraws = ahead.Mask(0) & kEvenDraws;
      const std::uint64_t stairsDraw = stairsDraws & (~stairsDraws + 1);  // the lowest, or none
      const std::uint64_t beforeStairs = stairsDraw - 1;                  // the whole window when none
      const std::uint64_t early = entranceDraws & ~kEvenDraws & beforeStairs;
      if (entranceVisit < 0 && early != 0) entranceVisit = first + std::countr_zero(early) / 2;
      if (stairsDraw == 0) continue;
      stairsVisit = first + std::countr_zero(stairsDraw) / 2;
      afterStairs = ~(beforeStairs | stairsDraw);
    }
    const std::uint64_t late = entranceDraws & kEvenDraws & afterStairs;
    if (entranceVisit < 0 && late != 0) entranceVisit = first + std::countr_zero(late) / 2;
    if (entranceVisit >= 0) break;
  }
  const int firstVisit = std::min(stairsVisit, entranceVisit);
  const int lastVisit = std::max(stairsVisit, entranceVisit);
  // Places in the plain list: the first piece's, in whichever pass it came;
  // the last piece's, in the rest of that pass or in a later pass without it.
  const int taken = firstVisit % count;
  const int visitsBetween = lastVisit - firstVisit;
  const int restOfPass = count - 1 - taken;
  int last = taken + visitsBetween;
  if (visitsBetween > restOfPass) {
    const int inLaterPass = (visitsBetween - restOfPass - 1) % (count - 1);
    last = inLaterPass < taken ? inLaterPass : inLaterPass + 1;
  }
  grid.cells[plain[stairsVisit == firstVisit ? taken : last]] = TILE_STAIRS;
  grid.cells[plain[entranceVisit == firstVisit ? taken : last]] = TILE_ENTRANCE;
  // The last visit takes draw 2 * lastVisit either way, and the rest of its
  // pass draws twice for each cell still plain, to no effect.
  const int plainAfter = count - 1 - last - (taken > last ? 1 : 0);
  random.Skip(2u * static_cast<std::uint32_t>(lastVisit) + 1u + 2u * static_cast<std::uint32_t>(plainAfter));
}

[[gnu::always_inline]] inline bool FurnishOnLocalSource(DungeonGrid& grid, RandomSource& random,
                                                        const DungeonRows& floor) {
  constexpr int kCells = kDungeonSide * kDungeonSide;
  // The floor cells the scatter leaves plain, in grid order.
  std::array<std::uint16_t, kCells> plain;
  int count = 0;
  const int cells = vector::CountOnesInWords(floor);
  // A cell takes about two draws: plan that many and a few to spare at once,
  // more only when the cells outrun them.
  vector::ScatterPlan<rules::kScatter.kMostDraws, rules::kScatter, kCells> plan(random.State());
  plan.Extend(2 * static_cast<std::size_t>(cells) + 8);
  std::size_t drawn = 0;
  // The rows that hold floor cells, in order, with their first cell's index;
  // the walk below goes from one to the next without a branch, since where a
  // row's cells end is as random as the rooms.
  std::array<std::uint32_t, kDungeonSide + 1> rowBits{};  // one past the last is read, and is 0
  std::array<std::uint32_t, kDungeonSide + 1> rowStart{};
  std::size_t rows = 0;
  for (int r = 0; r < kDungeonSide; ++r) {
    const std::uint32_t bits = floor[static_cast<std::size_t>(r)];
    rowBits[rows] = bits;
    rowStart[rows] = static_cast<std::uint32_t>(r * kDungeonSide);
    rows += bits != 0 ? 1 : 0;
  }
  std::uint32_t bits = rowBits[0];
  std::uint32_t start = rowStart[0];
  std::size_t row = 0;
  for (int i = 0; i < cells; ++i) {
    const std::uint32_t cell = start + static_cast<std::uint32_t>(std::countr_zero(bits));
    if (drawn >= plan.Planned()) plan.Extend(drawn + 1);
    const std::int32_t code = plan.Code(drawn);
    drawn += plan.Length(drawn);
    if constexpr (VARNAK_CHECK_GRID_BOUNDS) {
      (void)grid[static_cast<int>(cell) / kDungeonSide][static_cast<int>(cell) % kDungeonSide];
    }
    grid.cells[cell] = code;
    plain[static_cast<std::size_t>(count)] = static_cast<std::uint16_t>(cell);
    count += code == TILE_FLOOR ? 1 : 0;
    // At a row's last cell, on to the next row: all ones in `next` then.
    bits &= bits - 1;
    const std::uint32_t next = bits == 0 ? ~0u : 0u;
    const std::uint32_t upcomingBits = rowBits[row + 1];
    const std::uint32_t upcomingStart = rowStart[row + 1];
    bits |= upcomingBits & next;
    start ^= (start ^ upcomingStart) & next;
    row += next & 1u;
  }
  random.Skip(static_cast<std::uint32_t>(drawn));
  // With more plain cells than pieces to place every pass finds one; with
  // fewer, a pass may find none and widen the search.
  if (count <= kPiecesPlaced) return PlaceStairsAndEntrance(grid, random);
  PlaceOnPlainCells(grid, random, plain.data(), count);
  return false;
}

}  // namespace

bool fast::FurnishDungeon(DungeonGrid& grid, RandomSource& source, const DungeonRows& floor) {
  // The source kept in registers: a cell store could alias it. No lambda
  // here: called through one, the furnishing was not inlined and spilled its
  // loop's registers.
  LocalSource random(source);
  return FurnishOnLocalSource(grid, *random, floor);
}

}  // namespace varnak
