#pragma once

#include <array>
#include <cstdint>

#include "floor/random_source.h"
#include "floor/tile_grid.h"
#include "hall_codes.h"

namespace varnak {

inline constexpr int kHallSide = 15;
using HallGrid = TileGrid<kHallSide>;

// Everything one hall generation works on. The hall lies in the top-left
// corner of the grid; hallSize is its height in rows (S), which the outline
// may lower by one.
struct HallGeneration {
  HallGrid grid;
  RandomSource random;
  std::int32_t hallSize = 0;
  bool stationOnHiraO = false;  // a station of the last generation had to take a HIRA_O
};

// Hall outlines, as the driver passes them to the furnishing.
inline constexpr int kSquareOutline = 0;  // S x S
inline constexpr int kNarrowOutline = 1;  // S rows x S-3 columns

// The hall's middle column, on which stairs, centre piece and entrance line up.
constexpr std::int32_t HallCentreColumn(std::int32_t hallSize, int outline) {
  return outline == kSquareOutline ? hallSize / 2 : hallSize / 2 - 2;
}

// Stations of floor type 2, in the order they are placed.
inline constexpr std::array<std::int32_t, 10> kStationOrder = {
    HALL_STATION_SHOP,   HALL_STATION_AFFIX,   HALL_STATION_WORK,    HALL_STATION_METAL, HALL_STATION_REFINE,
    HALL_STATION_RETURN, HALL_STATION_SHARPEN, HALL_STATION_LEATHER, HALL_STATION_BE,    HALL_STATION_COOKING,
};

// Outlines: each makes hallSize odd (square) or even (narrow) by lowering it
// by one when needed, then draws walls, corners and floor. No draws.
void DrawSquareHall(HallGeneration& g);
void DrawNarrowHall(HallGeneration& g);

// Furnishes the hall for floorType (0, 1 or 2; any other value only gets the
// fixed cells), then writes stairs, the cells beside them, the free cell in
// front of the entrance and the entrance on the centre column.
void FurnishHall(HallGeneration& g, std::int32_t floorType, int outline);
void FurnishHallType0(HallGeneration& g, int outline);
void FurnishHallType1(HallGeneration& g);
void FurnishHallType2(HallGeneration& g);

// Puts code on one cell of the station region (rows 3..S-4, columns 2..S-3).
void PlaceStation(HallGeneration& g, std::int32_t code);

// PlaceStation for every code of kStationOrder in turn, with the same draws
// and cells, without scanning the region again for each station.
void PlaceStations(HallGeneration& g);

}  // namespace varnak
