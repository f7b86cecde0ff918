#pragma once

#include <cstdint>

#include "floor/tile_codes.h"

namespace varnak {

// Tile codes of the hall. Codes 0 to 11 keep the dungeon names where they
// mean the same, but the side walls are swapped: in a hall 5 is the left wall
// and 7 the right wall, so TILE_WALL_E and TILE_WALL_W must not be used here.
// The hall never produces 1, 2, 12 to 15 or 30.
inline constexpr std::int32_t HALL_WALL_W = 5;
inline constexpr std::int32_t HALL_WALL_E = 7;
inline constexpr std::int32_t HALL_OBJECT_BO = 16;
inline constexpr std::int32_t HALL_OBJECT_KO = 17;
inline constexpr std::int32_t HALL_MONSTER = 18;
inline constexpr std::int32_t HALL_OBJECT_HIRA_O = 19;
inline constexpr std::int32_t HALL_OBJECT_KATA_O = 20;
inline constexpr std::int32_t HALL_TREASURE = 21;
inline constexpr std::int32_t HALL_STATION_SHOP = 22;
inline constexpr std::int32_t HALL_STATION_METAL = 23;
inline constexpr std::int32_t HALL_STATION_WORK = 24;
inline constexpr std::int32_t HALL_STATION_SHARPEN = 25;
inline constexpr std::int32_t HALL_STATION_AFFIX = 26;
inline constexpr std::int32_t HALL_STATION_REFINE = 27;
inline constexpr std::int32_t HALL_STATION_RETURN = 28;
inline constexpr std::int32_t HALL_STATION_COOKING = 29;
inline constexpr std::int32_t HALL_STATION_LEATHER = 31;
inline constexpr std::int32_t HALL_STATION_BE = 32;
inline constexpr std::int32_t HALL_STAIRS = 33;
inline constexpr std::int32_t HALL_ENTRANCE = 34;

}  // namespace varnak
