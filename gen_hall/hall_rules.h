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
inline constexpr DrawRange kSideLowering{0, 4};

// The outline: RandRange(kOutlineDraw) picks kOutlines[value]. An outline
// lowers S by one unless its parity is as the outline wants, and is S rows
// high and S - columnsFewer columns wide.
inline constexpr DrawRange kOutlineDraw{0, 1};
struct OutlineRule {
  bool oddSide = true;
  std::int32_t columnsFewer = 0;

  constexpr std::int32_t Side(std::int32_t drawn) const { return (drawn % 2 != 0) == oddSide ? drawn : drawn - 1; }
  constexpr std::int32_t Columns(std::int32_t side) const { return side - columnsFewer; }
  // The middle column, on which stairs, centre piece and entrance line up.
  constexpr std::int32_t Centre(std::int32_t side) const { return (Columns(side) - 1) / 2; }
};
inline constexpr std::array<OutlineRule, 2> kOutlines{{
    {true, 0},   // square: odd S, S x S
    {false, 3},  // narrow: even S, S rows x S - 3 columns
}};

// The scatter region: rows 3..S-3, columns 2..S-3.
inline constexpr std::int32_t kScatterTop = 3;
inline constexpr std::int32_t kScatterLeft = 2;
inline constexpr std::int32_t kScatterBelow = 3;  // the last row is S - kScatterBelow
inline constexpr std::int32_t kScatterRight = 3;  // the last column is S - kScatterRight

// The scatter of each floor type, one chain per cell of the region that
// holds floor.
inline constexpr ScatterChain<3> kScatterType0{
    {{
        {3, false, TILE_FLOOR},
        {4, true, HALL_OBJECT_HIRA_O},
        {8, true, HALL_OBJECT_KATA_O},
    }},
    TILE_FLOOR,
};
inline constexpr ScatterChain<4> kScatterType1{
    {{
        {2, false, TILE_FLOOR},
        {3, true, HALL_MONSTER},
        {3, true, HALL_OBJECT_HIRA_O},
        {3, true, HALL_OBJECT_KATA_O},
    }},
    TILE_FLOOR,
};
inline constexpr ScatterChain<3> kScatterType2{
    {{
        {2, false, TILE_FLOOR},
        {3, true, HALL_OBJECT_HIRA_O},
        {5, true, HALL_OBJECT_KATA_O},
    }},
    TILE_FLOOR,
};

// A piece at a row counted from the top and a column counted from the centre.
struct FixedPiece {
  std::int32_t row = 0;
  std::int32_t fromCentre = 0;
  std::int32_t code = 0;
};

// Floor type 0 after its scatter, in this order: a cleared cross around the
// centre piece, the centre piece, three KO pieces in row 2.
inline constexpr std::array<FixedPiece, 10> kCentrePieceType0{{
    {5, 1, TILE_FLOOR},
    {5, -1, TILE_FLOOR},
    {4, 0, TILE_FLOOR},
    {3, 0, TILE_FLOOR},
    {6, 0, TILE_FLOOR},
    {7, 0, TILE_FLOOR},
    {5, 0, HALL_OBJECT_BO},
    {2, -1, HALL_OBJECT_KO},
    {2, 0, HALL_OBJECT_KO},
    {2, 1, HALL_OBJECT_KO},
}};

// Every floor type: the stairs in row 1 with two cells on each side (floor
// for type 2, treasure otherwise), the free cell in row S-3 and the entrance
// in row S-2.
inline constexpr std::int32_t kStairsRow = 1;
inline constexpr std::int32_t kBesideStairs = 2;
inline constexpr std::int32_t kFreeBelow = 3;      // row S - kFreeBelow
inline constexpr std::int32_t kEntranceBelow = 2;  // row S - kEntranceBelow

// Floor type 2: the stations in the order they are placed, each on a cell
// of the station region (rows 3..S-4, columns 2..S-3) holding floor or
// KATA_O, taken on a draw that is a multiple of kStation.modulus.
inline constexpr std::array<std::int32_t, 10> kStationOrder = {
    HALL_STATION_SHOP,   HALL_STATION_AFFIX,   HALL_STATION_WORK,    HALL_STATION_METAL, HALL_STATION_REFINE,
    HALL_STATION_RETURN, HALL_STATION_SHARPEN, HALL_STATION_LEATHER, HALL_STATION_BE,    HALL_STATION_COOKING,
};
inline constexpr MultipleChance kStation{7};
inline constexpr std::int32_t kStationBelow = 4;  // the last station row is S - kStationBelow

}  // namespace varnak::hall_rules
