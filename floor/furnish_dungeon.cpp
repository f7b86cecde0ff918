#include "furnish_dungeon.h"

#include <array>
#include <bit>
#include <cstddef>

#include "dungeon_furnishing_rules.h"
#include "vector/bit_count.h"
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

// PlacementDraws with the visit's two draws computed side by side from the
// state: the state moves on by one step, of one draw or of two, instead of
// by two steps in a row.
void PairedPlacementDraws(std::int32_t& cell, RandomSource& random, bool& stairs, bool& entrance) {
  constexpr DrawStep kTwoDraws = StepOfDraws(2);
  const std::uint32_t first = kOneDraw.Apply(random.State());
  const std::uint32_t second = kTwoDraws.Apply(random.State());
  if (rules::kStairs.Passes(DrawValue(first)) && !stairs) {
    random.Skip(1);
    cell = TILE_STAIRS;
    stairs = true;
    return;
  }
  random.Skip(2);
  if (rules::kEntrance.Passes(DrawValue(second)) && !entrance) {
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
  bool stairs = false;
  bool entrance = false;
  int firstTaken = -1;  // list index of the cell that took stairs or entrance first
  for (;;) {
    for (int i = 0; i < count; ++i) {
      std::int32_t& cell = grid.cells[plain[static_cast<std::size_t>(i)]];
      if (cell != TILE_FLOOR) continue;
      PairedPlacementDraws(cell, random, stairs, entrance);
      if (stairs && entrance) {
        // The rest of the pass still draws twice for each plain cell, to no effect.
        const int plainAfter = count - 1 - i - (firstTaken > i ? 1 : 0);
        random.Skip(2u * static_cast<std::uint32_t>(plainAfter));
        return false;
      }
      if (firstTaken < 0 && (stairs || entrance)) firstTaken = i;
    }
  }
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
