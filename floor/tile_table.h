// Every tile code of both code tables as data: what it stands for, which
// plug-ins leave it in a floor file, whether a walker can stand on it, which
// sides of its cell lead on, which side of the room its wall closes and
// which way a door or doorway leads. floorgen codes prints it, the guide's
// tables are made from that, and the survey, the pictures and the page read
// their notions of open cells, walls and ways from here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "floor/hall_codes.h"
#include "floor/tile_codes.h"

namespace varnak {

// Sides of a cell, as bits. North is towards row 0, west towards column 0.
inline constexpr std::uint8_t kSideNorth = 1;
inline constexpr std::uint8_t kSideEast = 2;
inline constexpr std::uint8_t kSideSouth = 4;
inline constexpr std::uint8_t kSideWest = 8;
inline constexpr std::uint8_t kAllSides = kSideNorth | kSideEast | kSideSouth | kSideWest;

// The plug-ins that can leave a code in a finished floor file, as bits.
inline constexpr std::uint8_t kByArea = 1;    // varnak
inline constexpr std::uint8_t kBySector = 2;  // varnak2
inline constexpr std::uint8_t kByHall = 4;    // varnak3

struct TileCode {
  std::int32_t code;
  std::string_view name;   // the constant's name; empty for a code no constant names
  std::string_view words;  // what it stands for, in plain words
  std::string_view where;  // where a finished floor can hold it
  std::uint8_t plugins;    // kByArea | kBySector | kByHall: who leaves it in a floor file
  bool walkable;           // a walker can stand on it: floor, what stands on floor, doors, corridors
  std::uint8_t open;       // the sides by which a way leaves the cell (a guide line: its run)
  std::uint8_t wall;       // the side(s) of the room that this wall, corner or door closes
  std::uint8_t leads;      // a door's or doorway's way out of the room: one side
};

namespace tile_table_rows {

constexpr std::uint8_t N = kSideNorth, E = kSideEast, S = kSideSouth, W = kSideWest;
constexpr std::uint8_t kDungeons = kByArea | kBySector;

constexpr TileCode Unused(std::int32_t code) { return {code, "", "not used", "never", 0, false, 0, 0, 0}; }
constexpr TileCode Ground(std::int32_t code, std::string_view name, std::string_view words, std::string_view where,
                          std::uint8_t plugins) {
  return {code, name, words, where, plugins, false, 0, 0, 0};
}
constexpr TileCode OnFloor(std::int32_t code, std::string_view name, std::string_view words, std::string_view where,
                           std::uint8_t plugins) {
  return {code, name, words, where, plugins, true, kAllSides, 0, 0};
}
constexpr TileCode Wall(std::int32_t code, std::string_view name, std::string_view words, std::string_view where,
                        std::uint8_t plugins, std::uint8_t wall) {
  return {code, name, words, where, plugins, false, 0, wall, 0};
}
constexpr TileCode Way(std::int32_t code, std::string_view name, std::string_view words, std::string_view where,
                       std::uint8_t plugins, std::uint8_t open) {
  return {code, name, words, where, plugins, true, open, 0, 0};
}
constexpr TileCode Door(std::int32_t code, std::string_view name, std::string_view words, std::string_view where,
                        std::uint8_t side) {
  const std::uint8_t through = (side & (N | S)) != 0 ? N | S : E | W;
  return {code, name, words, where, kDungeons, true, through, side, side};
}
constexpr TileCode Doorway(std::int32_t code, std::string_view name, std::string_view words, std::uint8_t side) {
  const std::uint8_t through = (side & (N | S)) != 0 ? N | S : E | W;
  return {code, name, words, "outside a door", kDungeons, true, through, 0, side};
}

}  // namespace tile_table_rows

// The codes of the two 24x24 dungeons (Floor.json), 0 to 53: the text map
// knows codes up to 53.
inline constexpr std::array<TileCode, 54> kDungeonTiles = [] {
  using namespace tile_table_rows;
  std::array<TileCode, 54> t{};
  for (std::int32_t code = 0; code < 54; ++code) t[static_cast<std::size_t>(code)] = Unused(code);
  const auto set = [&t](const TileCode& row) { t[static_cast<std::size_t>(row.code)] = row; };
  set(Ground(TILE_EMPTY, "TILE_EMPTY", "solid ground: no room, no corridor", "everywhere outside rooms and corridors",
             kDungeons));
  set({TILE_GUIDE_V, "TILE_GUIDE_V", "vertical guide line while a floor is made", "never in a file", 0, false, N | S, 0,
       0});
  set({TILE_GUIDE_H, "TILE_GUIDE_H", "horizontal guide line while a floor is made", "never in a file", 0, false, E | W,
       0, 0});
  set(OnFloor(TILE_FLOOR, "TILE_FLOOR", "room floor", "inside rooms", kDungeons));
  set(Wall(TILE_WALL_N, "TILE_WALL_N", "top wall of a room, between its corners", "room edges", kDungeons, N));
  set(Wall(TILE_WALL_E, "TILE_WALL_E", "right wall of a room", "room edges", kDungeons, E));
  set(Wall(TILE_WALL_S, "TILE_WALL_S", "bottom wall of a room", "room edges", kDungeons, S));
  set(Wall(TILE_WALL_W, "TILE_WALL_W", "left wall of a room", "room edges", kDungeons, W));
  set(Wall(TILE_CORNER_NW, "TILE_CORNER_NW", "top-left corner of a room", "room corners", kDungeons, N | W));
  set(Wall(TILE_CORNER_NE, "TILE_CORNER_NE", "top-right corner", "room corners", kDungeons, N | E));
  set(Wall(TILE_CORNER_SE, "TILE_CORNER_SE", "bottom-right corner", "room corners", kDungeons, S | E));
  set(Wall(TILE_CORNER_SW, "TILE_CORNER_SW", "bottom-left corner", "room corners", kDungeons, S | W));
  set(Door(TILE_DOOR_N, "TILE_DOOR_N", "door in a top wall; the room is left northwards",
           "in a top wall, never in a corner", N));
  set(Door(TILE_DOOR_E, "TILE_DOOR_E", "door in a right wall", "in a right wall", E));
  set(Door(TILE_DOOR_S, "TILE_DOOR_S", "door in a bottom wall", "in a bottom wall", S));
  set(Door(TILE_DOOR_W, "TILE_DOOR_W", "door in a left wall", "in a left wall", W));
  set(Way(TILE_CORRIDOR_V, "TILE_CORRIDOR_V", "straight corridor, open north and south", "corridors", kDungeons,
          N | S));
  set(Way(TILE_CORRIDOR_H, "TILE_CORRIDOR_H", "straight corridor, open east and west", "corridors", kDungeons, E | W));
  set(Way(TILE_BEND_SE, "TILE_BEND_SE", "corridor bend, open south and east", "corridors", kBySector, S | E));
  set(Way(TILE_BEND_SW, "TILE_BEND_SW", "corridor bend, open south and west", "corridors", kBySector, S | W));
  set(Way(TILE_BEND_NW, "TILE_BEND_NW", "corridor bend, open north and west", "corridors", kBySector, N | W));
  set(Way(TILE_BEND_NE, "TILE_BEND_NE", "corridor bend, open north and east", "corridors", kBySector, N | E));
  set(Doorway(TILE_DOORWAY_N, "TILE_DOORWAY_N", "corridor cell just north of a door 12; the way leads on north", N));
  set(Doorway(TILE_DOORWAY_E, "TILE_DOORWAY_E", "corridor cell just east of a door 13", E));
  set(Doorway(TILE_DOORWAY_S, "TILE_DOORWAY_S", "corridor cell just south of a door 14", S));
  set(Doorway(TILE_DOORWAY_W, "TILE_DOORWAY_W", "corridor cell just west of a door 15", W));
  set(Way(TILE_STUB_N, "TILE_STUB_N", "dead end at the top of a cut-back corridor, open only south",
          "ends of cut-back corridors", kByArea, S));
  set(Way(TILE_STUB_E, "TILE_STUB_E", "dead end at the right end, open only west", "ends of cut-back corridors",
          kByArea, W));
  set(Way(TILE_STUB_S, "TILE_STUB_S", "dead end at the bottom, open only north", "ends of cut-back corridors", kByArea,
          N));
  set(Way(TILE_STUB_W, "TILE_STUB_W", "dead end at the left end, open only east", "ends of cut-back corridors", kByArea,
          E));
  set(Way(TILE_TEE_NO_N, "TILE_TEE_NO_N", "corridor junction open east, south and west", "corridor junctions", kByArea,
          E | S | W));
  set(Way(TILE_TEE_NO_E, "TILE_TEE_NO_E", "corridor junction open north, south and west", "corridor junctions", kByArea,
          N | S | W));
  set(Way(TILE_TEE_NO_S, "TILE_TEE_NO_S", "corridor junction open north, east and west", "corridor junctions", kByArea,
          N | E | W));
  set(Way(TILE_TEE_NO_W, "TILE_TEE_NO_W", "corridor junction open north, east and south", "corridor junctions", kByArea,
          N | E | S));
  set(Way(TILE_CROSS, "TILE_CROSS", "four-way corridor crossing", "corridor crossings", kByArea, kAllSides));
  set(OnFloor(TILE_MONSTER, "TILE_MONSTER", "a monster on a room floor cell", "inside rooms", kDungeons));
  set(OnFloor(TILE_TREASURE, "TILE_TREASURE", "treasure on a room floor cell", "inside rooms", kDungeons));
  set(OnFloor(TILE_OBJECT_RE, "TILE_OBJECT_RE", "the other furnishing object", "inside rooms", kDungeons));
  set(OnFloor(TILE_URN, "TILE_URN", "an urn", "inside rooms", kDungeons));
  set(OnFloor(TILE_BARREL, "TILE_BARREL", "a barrel", "inside rooms", kDungeons));
  set(OnFloor(TILE_STAIRS, "TILE_STAIRS", "the stairs: exactly one per floor", "inside a room", kDungeons));
  set(OnFloor(TILE_ENTRANCE, "TILE_ENTRANCE", "the entrance: exactly one per floor",
              "inside a room, never on the stairs' cell", kDungeons));
  return t;
}();

// The codes of the hall (Floore.json), 0 to 34. The side walls are the other
// way round from the dungeons': 5 is the left wall, 7 the right wall.
inline constexpr std::array<TileCode, 35> kHallTiles = [] {
  using namespace tile_table_rows;
  std::array<TileCode, 35> t{};
  for (std::int32_t code = 0; code < 35; ++code) t[static_cast<std::size_t>(code)] = Unused(code);
  const auto set = [&t](const TileCode& row) { t[static_cast<std::size_t>(row.code)] = row; };
  const auto station = [&set](std::int32_t code, std::string_view name, std::string_view words) {
    set(OnFloor(code, name, words, "floor type 2: one", kByHall));
  };
  set(Ground(TILE_EMPTY, "TILE_EMPTY", "solid ground", "outside the hall", kByHall));
  set(OnFloor(TILE_FLOOR, "TILE_FLOOR", "hall floor", "inside the hall", kByHall));
  set(Wall(TILE_WALL_N, "TILE_WALL_N", "top wall", "row 0", kByHall, N));
  set(Wall(HALL_WALL_W, "HALL_WALL_W", "left wall (a right wall in the dungeons)", "column 0", kByHall, W));
  set(Wall(TILE_WALL_S, "TILE_WALL_S", "bottom wall", "row S−1", kByHall, S));
  set(Wall(HALL_WALL_E, "HALL_WALL_E", "right wall (a left wall in the dungeons)",
           "column S−1 (square) or S−4 (narrow)", kByHall, E));
  set(Wall(TILE_CORNER_NW, "TILE_CORNER_NW", "top-left corner", "row 0, column 0", kByHall, N | W));
  set(Wall(TILE_CORNER_NE, "TILE_CORNER_NE", "top-right corner", "row 0, right wall column", kByHall, N | E));
  set(Wall(TILE_CORNER_SE, "TILE_CORNER_SE", "bottom-right corner", "row S−1, right wall column", kByHall, S | E));
  set(Wall(TILE_CORNER_SW, "TILE_CORNER_SW", "bottom-left corner", "row S−1, column 0", kByHall, S | W));
  set(OnFloor(HALL_OBJECT_BO, "HALL_OBJECT_BO", "the centre piece", "floor type 0: one, row 5, column m", kByHall));
  set(OnFloor(HALL_OBJECT_KO, "HALL_OBJECT_KO", "object below the stairs",
              "floor type 0: three, row 2, columns m−1 to m+1", kByHall));
  set(OnFloor(HALL_MONSTER, "HALL_MONSTER", "a monster", "floor type 1: scattered", kByHall));
  set(OnFloor(HALL_OBJECT_HIRA_O, "HALL_OBJECT_HIRA_O", "scattered object", "floor types 0, 1, 2", kByHall));
  set(OnFloor(HALL_OBJECT_KATA_O, "HALL_OBJECT_KATA_O", "scattered object", "floor types 0, 1, 2", kByHall));
  set(OnFloor(HALL_TREASURE, "HALL_TREASURE", "treasure",
              "every floor type but 2: four, row 1, columns m−2, m−1, m+1, m+2", kByHall));
  station(HALL_STATION_SHOP, "HALL_STATION_SHOP", "shop station");
  station(HALL_STATION_METAL, "HALL_STATION_METAL", "metal station");
  station(HALL_STATION_WORK, "HALL_STATION_WORK", "work station");
  station(HALL_STATION_SHARPEN, "HALL_STATION_SHARPEN", "sharpening station");
  station(HALL_STATION_AFFIX, "HALL_STATION_AFFIX", "affixing station");
  station(HALL_STATION_REFINE, "HALL_STATION_REFINE", "refining station");
  station(HALL_STATION_RETURN, "HALL_STATION_RETURN", "return station");
  station(HALL_STATION_COOKING, "HALL_STATION_COOKING", "cooking station");
  station(HALL_STATION_LEATHER, "HALL_STATION_LEATHER", "leather station");
  station(HALL_STATION_BE, "HALL_STATION_BE", "station ベ");
  set(OnFloor(HALL_STAIRS, "HALL_STAIRS", "the stairs", "every hall: row 1, column m", kByHall));
  set(OnFloor(HALL_ENTRANCE, "HALL_ENTRANCE", "the entrance",
              "every hall: row S−2, column m; the cell above it is always floor", kByHall));
  return t;
}();

enum class CodeTable { kDungeon, kHall };

constexpr std::span<const TileCode> TileCodes(CodeTable table) {
  if (table == CodeTable::kHall) return kHallTiles;
  return kDungeonTiles;
}

// The row of a code, or nothing for a code outside the table.
constexpr std::optional<TileCode> FindTileCode(CodeTable table, std::int32_t code) {
  const std::span<const TileCode> rows = TileCodes(table);
  if (code < 0 || static_cast<std::size_t>(code) >= rows.size()) return std::nullopt;
  return rows[static_cast<std::size_t>(code)];
}

// Whether a finished floor of these plug-ins can hold the code.
constexpr bool LeftBy(const TileCode& row, std::uint8_t plugins) { return (row.plugins & plugins) != 0; }

// A set of codes as ranges lo..hi, as few as the table allows.
struct CodeRange {
  std::int32_t lo;
  std::int32_t hi;
  friend constexpr bool operator==(CodeRange, CodeRange) = default;
};
inline constexpr std::int32_t kAboveAllCodes = 0x7FFFFFFF;

// The codes of the table that satisfy `in`, merged into ranges. With
// `bridgeUnused`, a code that no plug-in leaves in a file counts as its
// lower neighbour does, and everything above the table as its last code:
// such codes never occur in a finished floor, so the ranges may span them.
template <std::size_t kMaxRanges, class Predicate>
constexpr std::array<CodeRange, kMaxRanges> CodeRanges(std::span<const TileCode> rows, Predicate in,
                                                       bool bridgeUnused) {
  std::array<CodeRange, kMaxRanges> ranges{};
  for (CodeRange& r : ranges) r = {1, 0};  // empty
  std::size_t used = 0;
  bool previous = false;
  for (const TileCode& row : rows) {
    const bool member = bridgeUnused && row.plugins == 0 && row.code > 0 ? previous : in(row);
    if (member) {
      if (used > 0 && ranges[used - 1].hi == row.code - 1) {
        ranges[used - 1].hi = row.code;
      } else {
        if (used == kMaxRanges) throw "more ranges than room for them";  // fails the constant evaluation
        ranges[used++] = {row.code, row.code};
      }
    }
    previous = member;
  }
  if (bridgeUnused && previous) ranges[used - 1].hi = kAboveAllCodes;
  return ranges;
}

// The codes a walker can stand on, for reading a floor of unknown origin:
// codes no plug-in writes join their neighbours.
template <std::size_t kMaxRanges>
constexpr std::array<CodeRange, kMaxRanges> WalkableRanges(CodeTable table) {
  return CodeRanges<kMaxRanges>(
      TileCodes(table), [](const TileCode& row) { return row.walkable; }, true);
}

// The codes a finished floor of these plug-ins can hold, and `extra` besides.
template <std::size_t kMaxRanges>
constexpr std::array<CodeRange, kMaxRanges> LeftRanges(CodeTable table, std::uint8_t plugins,
                                                       CodeRange extra = {1, 0}) {
  return CodeRanges<kMaxRanges>(
      TileCodes(table),
      [plugins, extra](const TileCode& row) {
        return LeftBy(row, plugins) || (row.code >= extra.lo && row.code <= extra.hi);
      },
      false);
}

// The quarter turns clockwise that bring north to this side.
constexpr int QuarterTurns(std::uint8_t side) {
  switch (side) {
    case kSideEast: return 1;
    case kSideSouth: return 2;
    case kSideWest: return 3;
    default: return 0;
  }
}

// The side across the cell.
constexpr std::uint8_t Opposite(std::uint8_t side) {
  return static_cast<std::uint8_t>(((side << 2) | (side >> 2)) & kAllSides);
}

static_assert([] {
  for (std::size_t i = 0; i < kDungeonTiles.size(); ++i) {
    if (kDungeonTiles[i].code != static_cast<std::int32_t>(i)) return false;
  }
  for (std::size_t i = 0; i < kHallTiles.size(); ++i) {
    if (kHallTiles[i].code != static_cast<std::int32_t>(i)) return false;
  }
  return true;
}());

}  // namespace varnak
