// The rules of the hall generator as data: the hall's size and outlines, the
// scatter of each floor type, the fixed pieces and the stations. The fast
// steps derive their tables from these at compile time.
#pragma once

#include <array>
#include <cstdint>

#include "floor/hall_codes.h"
#include "floor/rule_terms.h"

namespace varnak::hall_rules {

// The drawn size: S = kLargestSide - RandRange(kSideLowering).
inline constexpr std::int32_t kLargestSide = 15;
inline constexpr DrawRange kSideLowering{.lo = 0, .hi = 4};

// The outline: RandRange(kOutlineDraw) picks kOutlines[value]. An outline
// lowers S by one unless its parity is as the outline wants, and is S rows
// high and S - columnsFewer columns wide.
inline constexpr DrawRange kOutlineDraw{.lo = 0, .hi = 1};
struct OutlineRule {
  bool oddSide = true;
  std::int32_t columnsFewer = 0;

  constexpr std::int32_t Side(std::int32_t drawn) const { return (drawn % 2 != 0) == oddSide ? drawn : drawn - 1; }
  constexpr std::int32_t Columns(std::int32_t side) const { return side - columnsFewer; }
  // The middle column, on which stairs, centre piece and entrance line up.
  constexpr std::int32_t Centre(std::int32_t side) const { return (Columns(side) - 1) / 2; }
};
inline constexpr std::array<OutlineRule, 2> kOutlines{{
    {.oddSide = true, .columnsFewer = 0},   // square: odd S, S x S
    {.oddSide = false, .columnsFewer = 3},  // narrow: even S, S rows x S - columnsFewer columns
}};

// The scatter region: rows kScatterTop..S - kScatterBelow, columns
// kScatterLeft..S - kScatterRight.
inline constexpr std::int32_t kScatterTop = 3;
inline constexpr std::int32_t kScatterLeft = 2;
inline constexpr std::int32_t kScatterBelow = 3;  // the last row is S - kScatterBelow
inline constexpr std::int32_t kScatterRight = 3;  // the last column is S - kScatterRight

// The scatter of each floor type, one chain per cell of the region that
// holds floor.
inline constexpr ScatterChain<3> kScatterType0{
    .steps = {{
        {.modulus = 3, .onMultiple = false, .code = TILE_FLOOR},
        {.modulus = 4, .onMultiple = true, .code = HALL_OBJECT_HIRA_O},
        {.modulus = 8, .onMultiple = true, .code = HALL_OBJECT_KATA_O},
    }},
    .otherwise = TILE_FLOOR,
};
inline constexpr ScatterChain<4> kScatterType1{
    .steps = {{
        {.modulus = 2, .onMultiple = false, .code = TILE_FLOOR},
        {.modulus = 3, .onMultiple = true, .code = HALL_MONSTER},
        {.modulus = 3, .onMultiple = true, .code = HALL_OBJECT_HIRA_O},
        {.modulus = 3, .onMultiple = true, .code = HALL_OBJECT_KATA_O},
    }},
    .otherwise = TILE_FLOOR,
};
inline constexpr ScatterChain<3> kScatterType2{
    .steps = {{
        {.modulus = 2, .onMultiple = false, .code = TILE_FLOOR},
        {.modulus = 3, .onMultiple = true, .code = HALL_OBJECT_HIRA_O},
        {.modulus = 5, .onMultiple = true, .code = HALL_OBJECT_KATA_O},
    }},
    .otherwise = TILE_FLOOR,
};

// A piece at a row counted from the top and a column counted from the centre.
struct FixedPiece {
  std::int32_t row = 0;
  std::int32_t fromCentre = 0;
  std::int32_t code = 0;
};

// Floor type 0 after its scatter, in this order: a cleared cross around the
// centre piece, the centre piece, a row of KO pieces above it.
inline constexpr std::array<FixedPiece, 10> kCentrePieceType0{{
    {.row = 5, .fromCentre = 1, .code = TILE_FLOOR},
    {.row = 5, .fromCentre = -1, .code = TILE_FLOOR},
    {.row = 4, .fromCentre = 0, .code = TILE_FLOOR},
    {.row = 3, .fromCentre = 0, .code = TILE_FLOOR},
    {.row = 6, .fromCentre = 0, .code = TILE_FLOOR},
    {.row = 7, .fromCentre = 0, .code = TILE_FLOOR},
    {.row = 5, .fromCentre = 0, .code = HALL_OBJECT_BO},
    {.row = 2, .fromCentre = -1, .code = HALL_OBJECT_KO},
    {.row = 2, .fromCentre = 0, .code = HALL_OBJECT_KO},
    {.row = 2, .fromCentre = 1, .code = HALL_OBJECT_KO},
}};

// Every floor type: the stairs in row kStairsRow with the cells
// kBesideStairs to each side of them (floor for type 2, treasure
// otherwise), the free cell in row S - kFreeBelow and the entrance in row
// S - kEntranceBelow.
inline constexpr std::int32_t kStairsRow = 1;
inline constexpr std::int32_t kBesideStairs = 2;
inline constexpr std::int32_t kFreeBelow = 3;      // row S - kFreeBelow
inline constexpr std::int32_t kEntranceBelow = 2;  // row S - kEntranceBelow

// Floor type 2: the stations in the order they are placed, each on a cell
// of the station region (the scatter region's rows down to S -
// kStationBelow, its columns) holding floor or KATA_O, taken on a draw that
// is a multiple of kStation.modulus.
inline constexpr std::array<std::int32_t, 10> kStationOrder = {
    HALL_STATION_SHOP,   HALL_STATION_AFFIX,   HALL_STATION_WORK,    HALL_STATION_METAL, HALL_STATION_REFINE,
    HALL_STATION_RETURN, HALL_STATION_SHARPEN, HALL_STATION_LEATHER, HALL_STATION_BE,    HALL_STATION_COOKING,
};
inline constexpr MultipleChance kStation{.modulus = 7};
inline constexpr std::int32_t kStationBelow = 4;  // the last station row is S - kStationBelow

// --- What follows from the rules above ---

// The sizes a hall can take: its rows S (after the outline), its columns
// and its centre column, for one outline and one value of the size draw.
struct HallSize {
  std::size_t outline = 0;  // index into kOutlines
  std::int32_t rows = 0;
  std::int32_t columns = 0;
  std::int32_t centre = 0;

  friend constexpr bool operator==(const HallSize&, const HallSize&) = default;
};

// Every size and outline the draws can give, each once, in the order of the
// outlines and, within one, from the largest hall down.
inline constexpr std::array<HallSize, kOutlines.size() * static_cast<std::size_t>(kSideLowering.Count())>
    kPossibleSizesWithRepeats = [] {
      std::array<HallSize, kOutlines.size() * static_cast<std::size_t>(kSideLowering.Count())> sizes{};
      std::size_t n = 0;
      for (std::size_t o = 0; o < kOutlines.size(); ++o) {
        for (std::int32_t v = kSideLowering.lo; v <= kSideLowering.hi; ++v) {
          const std::int32_t rows = kOutlines[o].Side(kLargestSide - v);
          sizes[n++] = {o, rows, kOutlines[o].Columns(rows), kOutlines[o].Centre(rows)};
        }
      }
      return sizes;
    }();
constexpr std::size_t CountHallSizes() {
  std::size_t count = 0;
  for (std::size_t i = 0; i < kPossibleSizesWithRepeats.size(); ++i)
    count += i == 0 || !(kPossibleSizesWithRepeats[i] == kPossibleSizesWithRepeats[i - 1]) ? 1u : 0u;
  return count;
}
inline constexpr std::array<HallSize, CountHallSizes()> kHallSizes = [] {
  std::array<HallSize, CountHallSizes()> sizes{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < kPossibleSizesWithRepeats.size(); ++i) {
    if (i == 0 || !(kPossibleSizesWithRepeats[i] == kPossibleSizesWithRepeats[i - 1]))
      sizes[n++] = kPossibleSizesWithRepeats[i];
  }
  return sizes;
}();

// The hall's row range: from the fewest rows any outline gives to the most.
struct RowRange {
  std::int32_t fewest = 0;
  std::int32_t most = 0;
};
inline constexpr RowRange kHallRows = [] {
  RowRange rows{kHallSizes[0].rows, kHallSizes[0].rows};
  for (const HallSize& size : kHallSizes) {
    rows.fewest = size.rows < rows.fewest ? size.rows : rows.fewest;
    rows.most = size.rows > rows.most ? size.rows : rows.most;
  }
  return rows;
}();

// Whether every hall size keeps the fixed pieces, the stairs, the cells
// beside them, the free cell and the entrance on its floor (inside the
// outline's walls), the free cell below the stairs' row.
constexpr bool FixedCellsLieOnEveryFloor() {
  for (const HallSize& size : kHallSizes) {
    const auto onFloor = [&](std::int32_t row, std::int32_t column) {
      return row >= 1 && row <= size.rows - 2 && column >= 1 && column <= size.columns - 2;
    };
    for (const FixedPiece& piece : kCentrePieceType0) {
      if (!onFloor(piece.row, size.centre + piece.fromCentre)) return false;
    }
    if (!onFloor(kStairsRow, size.centre - kBesideStairs) || !onFloor(kStairsRow, size.centre + kBesideStairs)) {
      return false;
    }
    if (!onFloor(size.rows - kFreeBelow, size.centre) || !onFloor(size.rows - kEntranceBelow, size.centre)) {
      return false;
    }
    if (size.rows - kFreeBelow <= kStairsRow) return false;
  }
  return true;
}

static_assert(kSideLowering.lo <= kSideLowering.hi, "hall rows: the size draw's range is not empty");
static_assert(kHallRows.fewest >= 3, "hall rows: every hall has a floor row between its walls");
static_assert(FixedCellsLieOnEveryFloor(),
              "hall rows: the centre piece, the stairs with the cells beside them, the free cell and the entrance "
              "must lie on the floor of every hall size; keep the smallest hall large enough for them");
static_assert(kScatterType0.ModuliFitDraws() && kScatterType1.ModuliFitDraws() && kScatterType2.ModuliFitDraws(),
              "scatter: every step takes a modulus from 1 to the highest draw, 32767");
static_assert(kStation.ModulusFitsDraws(), "stations: the station modulus runs from 1 to the highest draw, 32767");

}  // namespace varnak::hall_rules
