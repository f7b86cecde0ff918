// The rules of the area-division generator as data: how the map is split,
// how big a room may be and where it goes, where doors open, what the lines
// become. The reference steps read them as they stand; the fast steps derive
// their constants and tables from them at compile time.
#pragma once

#include <array>
#include <cstdint>

#include "floor/dungeon_grid.h"
#include "floor/tile_codes.h"

namespace varnak::area_rules {

// The map is split starting from one area of the whole map.
inline constexpr int kMapSide = kDungeonSide;

// --- Splitting ---

// A split draws R() and looks at R() % kSplitDirectionModulus: 0 draws a
// vertical line, anything else a horizontal one. Only that direction is tried.
inline constexpr int kSplitDirectionModulus = 2;

// No part of a split may be narrower than this, so a line goes at
// R() % (side - 2 * kMinAreaSide) cells past the first kMinAreaSide cells.
inline constexpr int kMinAreaSide = 6;

// An area this wide (or tall) or more can be split that way: a part of at
// least kMinAreaSide cells on both sides of a one-cell line.
inline constexpr int kSplittableSide = 2 * kMinAreaSide + 1;

// --- Rooms ---

// The sides a room rectangle may have, margin included: drawn as
// R() % (area side - kRoomSide.lo + 1) + kRoomSide.lo and drawn again while
// above kRoomSide.hi (the room side limit).
struct RoomSideRule {
  int lo = 0;
  int hi = 0;
};
inline constexpr RoomSideRule kRoomSide{.lo = 6, .hi = 8};

// The uncarved ring around a carved room: its doorways lie on it.
inline constexpr int kRoomMargin = 1;

// The carved box of a room: the rectangle less its margin on both sides.
inline constexpr int kSmallestBox = kRoomSide.lo - 2 * kRoomMargin;
inline constexpr int kLargestBox = kRoomSide.hi - 2 * kRoomMargin;

static_assert(kRoomSide.lo <= kMinAreaSide, "the smallest room must fit the smallest area");
static_assert(kRoomSide.lo <= kRoomSide.hi, "the room side limit is at least the smallest room side");
static_assert(kSmallestBox >= 3, "a carved room needs a floor cell between its walls");

// --- Doors and corridor runs ---

// A door keeps this many cells from the room rectangle's edge, so that it
// never replaces a corner: a west or east door row is drawn as
// R() % (roomH - 2 * kDoorInset) + roomY + kDoorInset.
inline constexpr int kDoorInset = kRoomMargin + 1;
static_assert(kDoorInset > kRoomMargin,
              "door inset: a door keeps off the carved room's corners, or it opens onto a wall and its room is "
              "cut off");
static_assert(kRoomSide.lo - 2 * kDoorInset >= 1, "every wall of the smallest room has a cell for a door");

// The four sides of an area in the order their runs are dug, with the codes
// a run on that side writes.
struct RunSide {
  int dr = 0;  // one step away from the room
  int dc = 0;
  std::int32_t door = TILE_EMPTY;
  std::int32_t doorway = TILE_EMPTY;
  std::int32_t corridor = TILE_EMPTY;
};
inline constexpr std::array<RunSide, 4> kRunSides = {{
    {.dr = 0, .dc = -1, .door = TILE_DOOR_W, .doorway = TILE_DOORWAY_W, .corridor = TILE_CORRIDOR_H},  // west
    {.dr = 0, .dc = 1, .door = TILE_DOOR_E, .doorway = TILE_DOORWAY_E, .corridor = TILE_CORRIDOR_H},   // east
    {.dr = -1, .dc = 0, .door = TILE_DOOR_N, .doorway = TILE_DOORWAY_N, .corridor = TILE_CORRIDOR_V},  // north
    {.dr = 1, .dc = 0, .door = TILE_DOOR_S, .doorway = TILE_DOORWAY_S, .corridor = TILE_CORRIDOR_V},   // south
}};

// --- Lines into corridors ---

// What a division line cut back from a map edge leaves as its dead end.
inline constexpr std::int32_t kStubFromTop = TILE_STUB_N;
inline constexpr std::int32_t kStubFromBottom = TILE_STUB_S;
inline constexpr std::int32_t kStubFromLeft = TILE_STUB_W;
inline constexpr std::int32_t kStubFromRight = TILE_STUB_E;

// What the rest of a line becomes: a corridor running along it.
inline constexpr std::int32_t kVerticalLineCorridor = TILE_CORRIDOR_V;
inline constexpr std::int32_t kHorizontalLineCorridor = TILE_CORRIDOR_H;

// --- Junctions ---

// The cells the junction rules reshape: straight corridor cells, either way.
struct CodeRange {
  std::int32_t lo = 0;
  std::int32_t hi = 0;
};
inline constexpr CodeRange kStraightCorridors{TILE_CORRIDOR_V, TILE_CORRIDOR_H};

// A neighbour is open from this code up: corridors, doorways, stubs and
// junctions. Doors, rooms and empty ground are closed.
inline constexpr std::int32_t kLowestOpenCode = TILE_CORRIDOR_V;

// The neighbours of a corridor cell, as bits of a set.
inline constexpr unsigned kUp = 1u;
inline constexpr unsigned kDown = 2u;
inline constexpr unsigned kLeft = 4u;
inline constexpr unsigned kRight = 8u;

// A straight corridor cell with all of `open` open takes `code`; the first
// rule that fits wins and the fourth neighbour is not looked at.
struct JunctionRule {
  unsigned open = 0;
  std::int32_t code = TILE_EMPTY;
};
inline constexpr std::array<JunctionRule, 4> kJunctionRules = {{
    {.open = kUp | kDown | kLeft, .code = TILE_TEE_NO_E},
    {.open = kUp | kDown | kRight, .code = TILE_TEE_NO_W},
    {.open = kUp | kLeft | kRight, .code = TILE_TEE_NO_S},
    {.open = kDown | kLeft | kRight, .code = TILE_TEE_NO_N},
}};

// Then a cell that took `from` and has `alsoOpen` open too becomes `code`:
// four open arms end as a crossing.
struct JunctionWidening {
  std::int32_t from = TILE_EMPTY;
  unsigned alsoOpen = 0;
  std::int32_t code = TILE_EMPTY;
};
inline constexpr JunctionWidening kCrossing{.from = TILE_TEE_NO_E, .alsoOpen = kRight, .code = TILE_CROSS};

}  // namespace varnak::area_rules
