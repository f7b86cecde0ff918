#pragma once

// How a picture shows each tile code: a plain table keyed by code, one per
// code table, free of any drawing library so that every drawing front end
// (cairo here, a browser canvas elsewhere) shows a floor the same way.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace varnak::render {

struct Rgb {
  std::uint8_t r, g, b;
  friend constexpr bool operator==(Rgb, Rgb) = default;
};

// Sides of a cell, as bits.
inline constexpr std::uint8_t kNorth = 1;
inline constexpr std::uint8_t kEast = 2;
inline constexpr std::uint8_t kSouth = 4;
inline constexpr std::uint8_t kWest = 8;

// The drawing of a cell. Shapes with a direction are drawn as if facing north
// and turned by `quarterTurns` clockwise.
enum class Shape : std::uint8_t {
  kGround,    // solid ground: plain ground colour
  kFloor,     // room or hall floor
  kWall,      // thick bar on the room side; the outside (north) shows ground
  kCorner,    // the bar bent round the room corner (outside north and west)
  kDoor,      // wall bar with an opening and a door leaf across it
  kCorridor,  // corridor path from the centre to every side in `open`
  kDoorway,   // corridor path north-south with an arrow leading on north
  kStub,      // dead end: path to the south only, capped on the north
  kGuide,     // a line that only exists while a floor is being made
  kMark,      // a piece standing on floor: a disc with its letters
  kStation,   // a work station on floor: a square with its letters
  kStairs,    // full cell, high contrast, with steps
  kEntrance,  // full cell, high contrast, with an arrow in
};

struct TileLook {
  std::int32_t code;
  Shape shape;
  std::uint8_t quarterTurns;  // kWall, kCorner, kDoor, kDoorway, kStub
  std::uint8_t open;          // kCorridor: open sides
  Rgb colour;                 // the mark's colour; unused where the class colour serves
  std::string_view letters;   // kMark, kStation
  std::string_view name;      // the constant's name in code
  std::string_view words;     // what it is, in plain words
};

// Class colours.
inline constexpr Rgb kGroundColour{150, 146, 138};
inline constexpr Rgb kFloorColour{242, 232, 208};
inline constexpr Rgb kWallColour{28, 24, 22};
inline constexpr Rgb kCorridorColour{196, 160, 104};
inline constexpr Rgb kDoorColour{150, 72, 24};
inline constexpr Rgb kGuideColour{200, 40, 200};
inline constexpr Rgb kStairsColour{255, 214, 10};
inline constexpr Rgb kEntranceColour{20, 200, 90};
inline constexpr Rgb kUnknownColour{255, 0, 255};  // a code the table does not know
inline constexpr Rgb kInkColour{16, 16, 16};

inline constexpr std::uint8_t kAllSides = kNorth | kEast | kSouth | kWest;

// Codes of the two 24x24 dungeon generators.
inline constexpr std::array<TileLook, 42> kDungeonLooks{{
    {0, Shape::kGround, 0, 0, kGroundColour, "", "TILE_EMPTY", "solid ground"},
    {1, Shape::kGuide, 0, kNorth | kSouth, kGuideColour, "", "TILE_GUIDE_V",
     "vertical guide line (never in a finished floor)"},
    {2, Shape::kGuide, 0, kEast | kWest, kGuideColour, "", "TILE_GUIDE_H",
     "horizontal guide line (never in a finished floor)"},
    {3, Shape::kFloor, 0, 0, kFloorColour, "", "TILE_FLOOR", "room floor"},
    {4, Shape::kWall, 0, 0, kWallColour, "", "TILE_WALL_N", "top wall"},
    {5, Shape::kWall, 1, 0, kWallColour, "", "TILE_WALL_E", "right wall"},
    {6, Shape::kWall, 2, 0, kWallColour, "", "TILE_WALL_S", "bottom wall"},
    {7, Shape::kWall, 3, 0, kWallColour, "", "TILE_WALL_W", "left wall"},
    {8, Shape::kCorner, 0, 0, kWallColour, "", "TILE_CORNER_NW", "top-left corner"},
    {9, Shape::kCorner, 1, 0, kWallColour, "", "TILE_CORNER_NE", "top-right corner"},
    {10, Shape::kCorner, 2, 0, kWallColour, "", "TILE_CORNER_SE", "bottom-right corner"},
    {11, Shape::kCorner, 3, 0, kWallColour, "", "TILE_CORNER_SW", "bottom-left corner"},
    {12, Shape::kDoor, 0, 0, kDoorColour, "", "TILE_DOOR_N", "door in a top wall"},
    {13, Shape::kDoor, 1, 0, kDoorColour, "", "TILE_DOOR_E", "door in a right wall"},
    {14, Shape::kDoor, 2, 0, kDoorColour, "", "TILE_DOOR_S", "door in a bottom wall"},
    {15, Shape::kDoor, 3, 0, kDoorColour, "", "TILE_DOOR_W", "door in a left wall"},
    {16, Shape::kCorridor, 0, kNorth | kSouth, kCorridorColour, "", "TILE_CORRIDOR_V", "corridor, north-south"},
    {17, Shape::kCorridor, 0, kEast | kWest, kCorridorColour, "", "TILE_CORRIDOR_H", "corridor, east-west"},
    {18, Shape::kCorridor, 0, kSouth | kEast, kCorridorColour, "", "TILE_BEND_SE", "bend, open south and east"},
    {19, Shape::kCorridor, 0, kSouth | kWest, kCorridorColour, "", "TILE_BEND_SW", "bend, open south and west"},
    {20, Shape::kCorridor, 0, kNorth | kWest, kCorridorColour, "", "TILE_BEND_NW", "bend, open north and west"},
    {21, Shape::kCorridor, 0, kNorth | kEast, kCorridorColour, "", "TILE_BEND_NE", "bend, open north and east"},
    {22, Shape::kDoorway, 0, 0, kCorridorColour, "", "TILE_DOORWAY_N", "doorway north of a door, leading north"},
    {23, Shape::kDoorway, 1, 0, kCorridorColour, "", "TILE_DOORWAY_E", "doorway east of a door, leading east"},
    {24, Shape::kDoorway, 2, 0, kCorridorColour, "", "TILE_DOORWAY_S", "doorway south of a door, leading south"},
    {25, Shape::kDoorway, 3, 0, kCorridorColour, "", "TILE_DOORWAY_W", "doorway west of a door, leading west"},
    {26, Shape::kStub, 0, 0, kCorridorColour, "", "TILE_STUB_N", "dead end at the top, open south"},
    {27, Shape::kStub, 1, 0, kCorridorColour, "", "TILE_STUB_E", "dead end at the right, open west"},
    {28, Shape::kStub, 2, 0, kCorridorColour, "", "TILE_STUB_S", "dead end at the bottom, open north"},
    {29, Shape::kStub, 3, 0, kCorridorColour, "", "TILE_STUB_W", "dead end at the left, open east"},
    {40, Shape::kCorridor, 0, kEast | kSouth | kWest, kCorridorColour, "", "TILE_TEE_NO_N", "junction, closed north"},
    {41, Shape::kCorridor, 0, kNorth | kSouth | kWest, kCorridorColour, "", "TILE_TEE_NO_E", "junction, closed east"},
    {42, Shape::kCorridor, 0, kNorth | kEast | kWest, kCorridorColour, "", "TILE_TEE_NO_S", "junction, closed south"},
    {43, Shape::kCorridor, 0, kNorth | kEast | kSouth, kCorridorColour, "", "TILE_TEE_NO_W", "junction, closed west"},
    {44, Shape::kCorridor, 0, kAllSides, kCorridorColour, "", "TILE_CROSS", "crossing"},
    {45, Shape::kMark, 0, 0, {210, 30, 30}, "M", "TILE_MONSTER", "monster"},
    {46, Shape::kMark, 0, 0, {225, 150, 0}, "T", "TILE_TREASURE", "treasure"},
    {47, Shape::kMark, 0, 0, {120, 60, 190}, "R", "TILE_OBJECT_RE", "the other object (re)"},
    {48, Shape::kMark, 0, 0, {0, 130, 140}, "U", "TILE_URN", "urn"},
    {49, Shape::kMark, 0, 0, {120, 80, 40}, "B", "TILE_BARREL", "barrel"},
    {50, Shape::kStairs, 0, 0, kStairsColour, "", "TILE_STAIRS", "stairs"},
    {51, Shape::kEntrance, 0, 0, kEntranceColour, "", "TILE_ENTRANCE", "entrance"},
}};

// Codes of the hall. The side walls are the other way round from the
// dungeon's: 5 is the left wall, 7 the right wall.
inline constexpr std::array<TileLook, 28> kHallLooks{{
    {0, Shape::kGround, 0, 0, kGroundColour, "", "TILE_EMPTY", "solid ground outside the hall"},
    {3, Shape::kFloor, 0, 0, kFloorColour, "", "TILE_FLOOR", "hall floor"},
    {4, Shape::kWall, 0, 0, kWallColour, "", "TILE_WALL_N", "top wall"},
    {5, Shape::kWall, 3, 0, kWallColour, "", "HALL_WALL_W", "left wall"},
    {6, Shape::kWall, 2, 0, kWallColour, "", "TILE_WALL_S", "bottom wall"},
    {7, Shape::kWall, 1, 0, kWallColour, "", "HALL_WALL_E", "right wall"},
    {8, Shape::kCorner, 0, 0, kWallColour, "", "TILE_CORNER_NW", "top-left corner"},
    {9, Shape::kCorner, 1, 0, kWallColour, "", "TILE_CORNER_NE", "top-right corner"},
    {10, Shape::kCorner, 2, 0, kWallColour, "", "TILE_CORNER_SE", "bottom-right corner"},
    {11, Shape::kCorner, 3, 0, kWallColour, "", "TILE_CORNER_SW", "bottom-left corner"},
    {16, Shape::kMark, 0, 0, {40, 90, 220}, "C", "HALL_OBJECT_BO", "centre piece (object bo)"},
    {17, Shape::kMark, 0, 0, {90, 150, 230}, "k", "HALL_OBJECT_KO", "object ko, below the stairs"},
    {18, Shape::kMark, 0, 0, {210, 30, 30}, "M", "HALL_MONSTER", "monster"},
    {19, Shape::kMark, 0, 0, {120, 60, 190}, "o", "HALL_OBJECT_HIRA_O", "object o (hiragana)"},
    {20, Shape::kMark, 0, 0, {200, 90, 170}, "O", "HALL_OBJECT_KATA_O", "object o (katakana)"},
    {21, Shape::kMark, 0, 0, {225, 150, 0}, "T", "HALL_TREASURE", "treasure"},
    {22, Shape::kStation, 0, 0, {0, 120, 60}, "Sh", "HALL_STATION_SHOP", "station: shop"},
    {23, Shape::kStation, 0, 0, {110, 110, 120}, "Me", "HALL_STATION_METAL", "station: metal"},
    {24, Shape::kStation, 0, 0, {140, 90, 40}, "Wo", "HALL_STATION_WORK", "station: work bench"},
    {25, Shape::kStation, 0, 0, {60, 60, 160}, "Sp", "HALL_STATION_SHARPEN", "station: sharpening"},
    {26, Shape::kStation, 0, 0, {150, 40, 110}, "Af", "HALL_STATION_AFFIX", "station: affixing"},
    {27, Shape::kStation, 0, 0, {180, 70, 0}, "Rf", "HALL_STATION_REFINE", "station: refining"},
    {28, Shape::kStation, 0, 0, {0, 110, 130}, "Rt", "HALL_STATION_RETURN", "station: return"},
    {29, Shape::kStation, 0, 0, {190, 40, 40}, "Ck", "HALL_STATION_COOKING", "station: cooking"},
    {31, Shape::kStation, 0, 0, {100, 70, 50}, "Le", "HALL_STATION_LEATHER", "station: leather"},
    {32, Shape::kStation, 0, 0, {70, 120, 30}, "Be", "HALL_STATION_BE", "station be"},
    {33, Shape::kStairs, 0, 0, kStairsColour, "", "HALL_STAIRS", "stairs"},
    {34, Shape::kEntrance, 0, 0, kEntranceColour, "", "HALL_ENTRANCE", "entrance"},
}};

enum class TileTable { kDungeon, kHall };

constexpr std::span<const TileLook> Looks(TileTable table) {
  if (table == TileTable::kHall) return kHallLooks;
  return kDungeonLooks;
}

// The look of a code, or nothing for a code the table does not know (drawn
// as a cross on kUnknownColour).
constexpr std::optional<TileLook> FindLook(TileTable table, std::int32_t code) {
  for (const TileLook& look : Looks(table)) {
    if (look.code == code) return look;
  }
  return std::nullopt;
}

}  // namespace varnak::render
