#pragma once

#include <array>
#include <cstdint>

#include "floor/hall_codes.h"
#include "floor/random_source.h"
#include "floor/tile_grid.h"
#include "hall_rules.h"

namespace varnak {

inline constexpr int kHallSide = 15;
using HallGrid = TileGrid<kHallSide>;
static_assert(hall_rules::kHallRows.most <= kHallSide && hall_rules::kLargestSide <= kHallSide,
              "hall rows: the largest hall must fit the grid of kHallSide rows and columns");

// Everything one hall generation works on. The hall lies in the top-left
// corner of the grid; hallSize is its height in rows (S), which the outline
// may lower by one.
struct HallGeneration {
  HallGrid grid;
  RandomSource random;
  std::int32_t hallSize = 0;
  bool stationOnHiraO = false;  // a station of the last generation had to take a HIRA_O
};

// Hall outlines, as the driver passes them to the furnishing: the value of
// the outline draw.
inline constexpr int kSquareOutline = 0;  // S x S
inline constexpr int kNarrowOutline = 1;  // S rows, fewer columns
static_assert(hall_rules::kOutlineDraw.lo == 0 && hall_rules::kOutlineDraw.Count() == hall_rules::kOutlines.size(),
              "the outline draw picks one of the outlines");
static_assert(hall_rules::kOutlines[kSquareOutline].columnsFewer == 0, "the square outline is as wide as high");

// The hall's middle column, on which stairs, centre piece and entrance line up.
constexpr std::int32_t HallCentreColumn(std::int32_t hallSize, int outline) {
  return hall_rules::kOutlines[static_cast<std::size_t>(outline)].Centre(hallSize);
}

// What a seed's first two draws make of a hall: its size before the outline
// lowers it, and the outline.
struct DrawnHall {
  std::int32_t size = 0;
  int outline = kSquareOutline;
};
DrawnHall DrawHallSizeAndOutline(RandomSource& random);

// The hall an outline draws: rows and columns.
struct HallShape {
  int rows = 0;
  int columns = 0;
};
constexpr HallShape ShapeOf(DrawnHall drawn) {
  const hall_rules::OutlineRule& rule = hall_rules::kOutlines[static_cast<std::size_t>(drawn.outline)];
  const std::int32_t side = rule.Side(drawn.size);
  return {side, rule.Columns(side)};
}

// The shape of the hall a seed generates, whatever the floor type.
HallShape DrawnHallShape(std::uint32_t seed);

// Outlines: each makes hallSize odd (square) or even (narrow) by lowering it
// by one when needed, then draws walls, corners and floor. No draws. The one
// form of these steps: reference::GenerateHallFloor runs them too.
void DrawSquareHall(HallGeneration& g);
void DrawNarrowHall(HallGeneration& g);

// The fast steps the driver runs, each standing for one or more of the
// steps as the rules read them (reference/hall_steps.h):
//
//   fast::FurnishHall       reference::FurnishHall
//   fast::FurnishHallType0  reference::FurnishHallType0
//   fast::FurnishHallType1  reference::FurnishHallType1
//   fast::FurnishHallType2  reference::FurnishHallType2 and its reference::PlaceStation per station
//
// DrawSquareHall and DrawNarrowHall have one form only. The fast steps live
// in a namespace of their own, so that a call of a reference step can never
// find a fast one by its arguments.
namespace fast {

// Furnishes the hall for floorType (0, 1 or 2; any other value only gets the
// fixed cells), then writes stairs, the cells beside them, the free cell in
// front of the entrance and the entrance on the centre column.
void FurnishHall(HallGeneration& g, std::int32_t floorType, int outline);
void FurnishHallType0(HallGeneration& g, int outline);
void FurnishHallType1(HallGeneration& g);
void FurnishHallType2(HallGeneration& g);

}  // namespace fast

}  // namespace varnak
