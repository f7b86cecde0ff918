#pragma once

#include <cstdint>

namespace varnak {

// Tile codes of the two 24x24 dungeon generators. The shaping steps decide
// whether a neighbour is open by comparing its code with a threshold, so the
// numeric order matters: corridors and everything they pass through hold 16
// or more, doors 12 to 15, walls and corners 4 to 11, floor 3.
inline constexpr std::int32_t TILE_EMPTY = 0;
inline constexpr std::int32_t TILE_GUIDE_V = 1;
inline constexpr std::int32_t TILE_GUIDE_H = 2;
inline constexpr std::int32_t TILE_FLOOR = 3;
inline constexpr std::int32_t TILE_WALL_N = 4;
inline constexpr std::int32_t TILE_WALL_E = 5;
inline constexpr std::int32_t TILE_WALL_S = 6;
inline constexpr std::int32_t TILE_WALL_W = 7;
inline constexpr std::int32_t TILE_CORNER_NW = 8;
inline constexpr std::int32_t TILE_CORNER_NE = 9;
inline constexpr std::int32_t TILE_CORNER_SE = 10;
inline constexpr std::int32_t TILE_CORNER_SW = 11;
inline constexpr std::int32_t TILE_DOOR_N = 12;
inline constexpr std::int32_t TILE_DOOR_E = 13;
inline constexpr std::int32_t TILE_DOOR_S = 14;
inline constexpr std::int32_t TILE_DOOR_W = 15;
inline constexpr std::int32_t TILE_CORRIDOR_V = 16;
inline constexpr std::int32_t TILE_CORRIDOR_H = 17;
inline constexpr std::int32_t TILE_BEND_SE = 18;
inline constexpr std::int32_t TILE_BEND_SW = 19;
inline constexpr std::int32_t TILE_BEND_NW = 20;
inline constexpr std::int32_t TILE_BEND_NE = 21;
inline constexpr std::int32_t TILE_DOORWAY_N = 22;
inline constexpr std::int32_t TILE_DOORWAY_E = 23;
inline constexpr std::int32_t TILE_DOORWAY_S = 24;
inline constexpr std::int32_t TILE_DOORWAY_W = 25;
inline constexpr std::int32_t TILE_STUB_N = 26;
inline constexpr std::int32_t TILE_STUB_E = 27;
inline constexpr std::int32_t TILE_STUB_S = 28;
inline constexpr std::int32_t TILE_STUB_W = 29;
inline constexpr std::int32_t TILE_TEE_NO_N = 40;
inline constexpr std::int32_t TILE_TEE_NO_E = 41;
inline constexpr std::int32_t TILE_TEE_NO_S = 42;
inline constexpr std::int32_t TILE_TEE_NO_W = 43;
inline constexpr std::int32_t TILE_CROSS = 44;
inline constexpr std::int32_t TILE_MONSTER = 45;
inline constexpr std::int32_t TILE_TREASURE = 46;
inline constexpr std::int32_t TILE_OBJECT_RE = 47;
inline constexpr std::int32_t TILE_URN = 48;
inline constexpr std::int32_t TILE_BARREL = 49;
inline constexpr std::int32_t TILE_STAIRS = 50;
inline constexpr std::int32_t TILE_ENTRANCE = 51;

}  // namespace varnak
