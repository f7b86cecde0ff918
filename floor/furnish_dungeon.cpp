#include "furnish_dungeon.h"

#include <array>
#include <bit>
#include <cstddef>

#include "scatter_plan.h"

namespace varnak {

namespace {

bool IsScattered(std::int32_t code) { return code >= TILE_MONSTER && code <= TILE_BARREL; }

inline std::int32_t ScatterDraw(RandomSource& random) {
  if (random.Next() % 6 == 0) return TILE_MONSTER;
  if (random.Next() % 7 != 0) return TILE_FLOOR;
  if (random.Next() % 2 == 0) return TILE_URN;
  if (random.Next() % 2 == 0) return TILE_BARREL;
  return random.Next() % 2 == 0 ? TILE_TREASURE : TILE_OBJECT_RE;
}

// One pass visit of a cell that may take stairs or entrance: two draws unless
// the first one places the stairs.
void PlacementDraws(std::int32_t& cell, RandomSource& random, bool& stairs, bool& entrance) {
  if (random.Next() % 15 == 0 && !stairs) {
    cell = TILE_STAIRS;
    stairs = true;
    return;
  }
  if (random.Next() % 15 == 0 && !entrance) {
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
  if (DrawValue(first) % 15 == 0 && !stairs) {
    random.Skip(1);
    cell = TILE_STAIRS;
    stairs = true;
    return;
  }
  random.Skip(2);
  if (DrawValue(second) % 15 == 0 && !entrance) {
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

#if VARNAK_SCATTER_PLAN
// The cells of the rows, four rows to a vector: bits counted per byte, bytes
// added per half vector.
int CountFloorCells(const DungeonRows& floor) {
  static_assert(kDungeonSide % 4 == 0);
  const __m128i m1 = _mm_set1_epi8(0x55), m2 = _mm_set1_epi8(0x33), m4 = _mm_set1_epi8(0x0F);
  __m128i sum = _mm_setzero_si128();
  for (std::size_t r = 0; r < floor.size(); r += 4) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(floor.data() + r));
    x = _mm_sub_epi8(x, _mm_and_si128(_mm_srli_epi16(x, 1), m1));
    x = _mm_add_epi8(_mm_and_si128(x, m2), _mm_and_si128(_mm_srli_epi16(x, 2), m2));
    x = _mm_and_si128(_mm_add_epi8(x, _mm_srli_epi16(x, 4)), m4);
    sum = _mm_add_epi64(sum, _mm_sad_epu8(x, _mm_setzero_si128()));
  }
  return _mm_cvtsi128_si32(sum) + _mm_cvtsi128_si32(_mm_srli_si128(sum, 8));
}
#endif

}  // namespace

bool FurnishDungeon(DungeonGrid& grid, RandomSource& random) {
  for (auto& cell : grid.cells) {
    if (cell == TILE_FLOOR) cell = ScatterDraw(random);
  }
  return PlaceStairsAndEntrance(grid, random);
}

bool FurnishDungeon(DungeonGrid& grid, RandomSource& source, const DungeonRows& floor) {
  constexpr int kCells = kDungeonSide * kDungeonSide;
  RandomSource random = source;  // kept in registers: a cell store could alias the source
  const auto done = [&](bool widened) {
    source = random;
    return widened;
  };
  // The floor cells the scatter leaves plain, in grid order.
  std::array<std::uint16_t, kCells> plain;
  int count = 0;
#if VARNAK_SCATTER_PLAN
  const int cells = CountFloorCells(floor);
  // A cell takes about two draws: plan that many and a few to spare at once,
  // more only when the cells outrun them.
  ScatterPlan plan(random.State());
  plan.Extend(2 * static_cast<std::size_t>(cells) + 8);
  std::size_t drawn = 0;
#endif
  for (int r = 0; r < kDungeonSide; ++r) {
    for (std::uint32_t bits = floor[static_cast<std::size_t>(r)]; bits != 0; bits &= bits - 1) {
      const int c = std::countr_zero(bits);
#if VARNAK_SCATTER_PLAN
      if (drawn >= plan.Planned()) plan.Extend(drawn + 1);
      const std::int32_t code = plan.Code(drawn);
      drawn += plan.Length(drawn);
#else
      const std::int32_t code = ScatterDraw(random);
#endif
      grid[r][c] = code;
      plain[static_cast<std::size_t>(count)] = static_cast<std::uint16_t>(r * kDungeonSide + c);
      count += code == TILE_FLOOR ? 1 : 0;
    }
  }
#if VARNAK_SCATTER_PLAN
  random.Skip(static_cast<std::uint32_t>(drawn));
#endif
  // With three plain cells or more every pass finds one, since only two are
  // ever taken; with fewer, a pass may find none and widen the search.
  if (count < 3) return done(PlaceStairsAndEntrance(grid, random));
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
        return done(false);
      }
      if (firstTaken < 0 && (stairs || entrance)) firstTaken = i;
    }
  }
}

}  // namespace varnak
