#pragma once

// How a picture shows each tile code: a plain table keyed by code, one per
// code table, free of any drawing library so that every drawing front end
// (cairo here, a browser canvas elsewhere) shows a floor the same way.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "floor/tile_table.h"

namespace varnak::render {

struct Rgb {
  std::uint8_t r, g, b;
  friend constexpr bool operator==(Rgb, Rgb) = default;
};

// Sides of a cell, as bits: the tile table's.
inline constexpr std::uint8_t kNorth = kSideNorth;
inline constexpr std::uint8_t kEast = kSideEast;
inline constexpr std::uint8_t kSouth = kSideSouth;
inline constexpr std::uint8_t kWest = kSideWest;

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

// How a code is drawn; where it faces and which sides it opens come from
// the tile table.
struct TileStyle {
  std::int32_t code;
  Shape shape;
  Rgb colour;                // the mark's colour; unused where the class colour serves
  std::string_view letters;  // kMark, kStation
  std::string_view words;    // the legend's short words for it
};

// A code's style with what the tile table says of it.
struct TileLook {
  std::int32_t code;
  Shape shape;
  std::uint8_t quarterTurns;  // kWall, kCorner, kDoor, kDoorway, kStub
  std::uint8_t open;          // kCorridor, kGuide: open sides
  Rgb colour;
  std::string_view letters;
  std::string_view name;   // the constant's name in code
  std::string_view words;  // the legend's short words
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

// Codes of the two 24x24 dungeon generators.
inline constexpr std::array<TileStyle, 42> kDungeonStyles{{
    {0, Shape::kGround, kGroundColour, "", "solid ground"},
    {1, Shape::kGuide, kGuideColour, "", "vertical guide line (never in a finished floor)"},
    {2, Shape::kGuide, kGuideColour, "", "horizontal guide line (never in a finished floor)"},
    {3, Shape::kFloor, kFloorColour, "", "room floor"},
    {4, Shape::kWall, kWallColour, "", "top wall"},
    {5, Shape::kWall, kWallColour, "", "right wall"},
    {6, Shape::kWall, kWallColour, "", "bottom wall"},
    {7, Shape::kWall, kWallColour, "", "left wall"},
    {8, Shape::kCorner, kWallColour, "", "top-left corner"},
    {9, Shape::kCorner, kWallColour, "", "top-right corner"},
    {10, Shape::kCorner, kWallColour, "", "bottom-right corner"},
    {11, Shape::kCorner, kWallColour, "", "bottom-left corner"},
    {12, Shape::kDoor, kDoorColour, "", "door in a top wall"},
    {13, Shape::kDoor, kDoorColour, "", "door in a right wall"},
    {14, Shape::kDoor, kDoorColour, "", "door in a bottom wall"},
    {15, Shape::kDoor, kDoorColour, "", "door in a left wall"},
    {16, Shape::kCorridor, kCorridorColour, "", "corridor, north-south"},
    {17, Shape::kCorridor, kCorridorColour, "", "corridor, east-west"},
    {18, Shape::kCorridor, kCorridorColour, "", "bend, open south and east"},
    {19, Shape::kCorridor, kCorridorColour, "", "bend, open south and west"},
    {20, Shape::kCorridor, kCorridorColour, "", "bend, open north and west"},
    {21, Shape::kCorridor, kCorridorColour, "", "bend, open north and east"},
    {22, Shape::kDoorway, kCorridorColour, "", "doorway north of a door, leading north"},
    {23, Shape::kDoorway, kCorridorColour, "", "doorway east of a door, leading east"},
    {24, Shape::kDoorway, kCorridorColour, "", "doorway south of a door, leading south"},
    {25, Shape::kDoorway, kCorridorColour, "", "doorway west of a door, leading west"},
    {26, Shape::kStub, kCorridorColour, "", "dead end at the top, open south"},
    {27, Shape::kStub, kCorridorColour, "", "dead end at the right, open west"},
    {28, Shape::kStub, kCorridorColour, "", "dead end at the bottom, open north"},
    {29, Shape::kStub, kCorridorColour, "", "dead end at the left, open east"},
    {40, Shape::kCorridor, kCorridorColour, "", "junction, closed north"},
    {41, Shape::kCorridor, kCorridorColour, "", "junction, closed east"},
    {42, Shape::kCorridor, kCorridorColour, "", "junction, closed south"},
    {43, Shape::kCorridor, kCorridorColour, "", "junction, closed west"},
    {44, Shape::kCorridor, kCorridorColour, "", "crossing"},
    {45, Shape::kMark, {210, 30, 30}, "M", "monster"},
    {46, Shape::kMark, {225, 150, 0}, "T", "treasure"},
    {47, Shape::kMark, {120, 60, 190}, "R", "the other object (re)"},
    {48, Shape::kMark, {0, 130, 140}, "U", "urn"},
    {49, Shape::kMark, {120, 80, 40}, "B", "barrel"},
    {50, Shape::kStairs, kStairsColour, "", "stairs"},
    {51, Shape::kEntrance, kEntranceColour, "", "entrance"},
}};

// Codes of the hall. The side walls are the other way round from the
// dungeon's: 5 is the left wall, 7 the right wall.
inline constexpr std::array<TileStyle, 28> kHallStyles{{
    {0, Shape::kGround, kGroundColour, "", "solid ground outside the hall"},
    {3, Shape::kFloor, kFloorColour, "", "hall floor"},
    {4, Shape::kWall, kWallColour, "", "top wall"},
    {5, Shape::kWall, kWallColour, "", "left wall"},
    {6, Shape::kWall, kWallColour, "", "bottom wall"},
    {7, Shape::kWall, kWallColour, "", "right wall"},
    {8, Shape::kCorner, kWallColour, "", "top-left corner"},
    {9, Shape::kCorner, kWallColour, "", "top-right corner"},
    {10, Shape::kCorner, kWallColour, "", "bottom-right corner"},
    {11, Shape::kCorner, kWallColour, "", "bottom-left corner"},
    {16, Shape::kMark, {40, 90, 220}, "C", "centre piece (object bo)"},
    {17, Shape::kMark, {90, 150, 230}, "k", "object ko, below the stairs"},
    {18, Shape::kMark, {210, 30, 30}, "M", "monster"},
    {19, Shape::kMark, {120, 60, 190}, "o", "object o (hiragana)"},
    {20, Shape::kMark, {200, 90, 170}, "O", "object o (katakana)"},
    {21, Shape::kMark, {225, 150, 0}, "T", "treasure"},
    {22, Shape::kStation, {0, 120, 60}, "Sh", "station: shop"},
    {23, Shape::kStation, {110, 110, 120}, "Me", "station: metal"},
    {24, Shape::kStation, {140, 90, 40}, "Wo", "station: work bench"},
    {25, Shape::kStation, {60, 60, 160}, "Sp", "station: sharpening"},
    {26, Shape::kStation, {150, 40, 110}, "Af", "station: affixing"},
    {27, Shape::kStation, {180, 70, 0}, "Rf", "station: refining"},
    {28, Shape::kStation, {0, 110, 130}, "Rt", "station: return"},
    {29, Shape::kStation, {190, 40, 40}, "Ck", "station: cooking"},
    {31, Shape::kStation, {100, 70, 50}, "Le", "station: leather"},
    {32, Shape::kStation, {70, 120, 30}, "Be", "station be"},
    {33, Shape::kStairs, kStairsColour, "", "stairs"},
    {34, Shape::kEntrance, kEntranceColour, "", "entrance"},
}};

// The quarter turns that face a shape drawn facing north the way the tile
// table says: a wall or corner away from its room, a door or doorway the way
// it leads, a dead end's cap away from its one open side.
constexpr std::uint8_t TurnsOf(Shape shape, const TileCode& row) {
  switch (shape) {
    case Shape::kWall: return static_cast<std::uint8_t>(QuarterTurns(row.wall));
    case Shape::kCorner:
      // Unturned, the corner closes north and west: each turn moves both on.
      for (std::uint8_t turns = 0; turns < 4; ++turns) {
        constexpr std::uint8_t kSides[] = {kNorth, kEast, kSouth, kWest};
        if (row.wall == (kSides[turns] | kSides[(turns + 3) % 4])) return turns;
      }
      return 0;
    case Shape::kDoor:
    case Shape::kDoorway: return static_cast<std::uint8_t>(QuarterTurns(row.leads));
    case Shape::kStub: return static_cast<std::uint8_t>(QuarterTurns(Opposite(row.open)));
    default: return 0;
  }
}

template <std::size_t N>
constexpr std::array<TileLook, N> LooksOf(const std::array<TileStyle, N>& styles, CodeTable table) {
  std::array<TileLook, N> looks{};
  for (std::size_t i = 0; i < N; ++i) {
    const TileStyle& style = styles[i];
    const std::optional<TileCode> row = FindTileCode(table, style.code);
    if (!row || row->name.empty()) throw "a style for a code the tile table does not name";
    looks[i] = {style.code, style.shape, TurnsOf(style.shape, *row), row->open, style.colour, style.letters,
                row->name,  style.words};
  }
  return looks;
}

inline constexpr std::array<TileLook, kDungeonStyles.size()> kDungeonLooks =
    LooksOf(kDungeonStyles, CodeTable::kDungeon);
inline constexpr std::array<TileLook, kHallStyles.size()> kHallLooks = LooksOf(kHallStyles, CodeTable::kHall);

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
