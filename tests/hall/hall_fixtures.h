#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "gen_hall/hall_generation.h"
#include "gen_hall/hall_rules.h"

namespace varnak::testing {

// A hall state holding only the outline of the given size.
inline HallGeneration OutlinedHall(std::int32_t hallSize, int outline) {
  HallGeneration g;
  g.hallSize = hallSize;
  if (outline == kSquareOutline) {
    DrawSquareHall(g);
  } else {
    DrawNarrowHall(g);
  }
  return g;
}

// Size and outline of a generated hall, read back from its walls.
struct HallShape {
  int size = 0;   // S
  int right = 0;  // column of the right wall
  int outline = 0;
  int centre = 0;  // m
};

inline HallShape ShapeOf(const HallGrid& grid) {
  HallShape shape;
  while (shape.size < kHallSide && grid[shape.size][0] != TILE_EMPTY) ++shape.size;
  while (shape.right + 1 < kHallSide && grid[0][shape.right + 1] != TILE_EMPTY) ++shape.right;
  shape.outline = shape.right == shape.size - 1 ? kSquareOutline : kNarrowOutline;
  shape.centre = HallCentreColumn(shape.size, shape.outline);
  return shape;
}

// The i-th of a run of seeds. Neighbouring seeds give nearly the same first
// draws, so runs of halls spread their seeds over the whole range.
constexpr std::uint32_t SpreadSeed(std::uint32_t i) { return i * 2654435761u; }

// Every hall size and outline the driver can produce, from the rules.
struct HallSize {
  int outline;
  std::int32_t size;    // S
  std::int32_t centre;  // m
};
inline constexpr auto kAllHallSizes = [] {
  std::array<HallSize, hall_rules::kHallSizes.size()> sizes{};
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const hall_rules::HallSize& rule = hall_rules::kHallSizes[i];
    sizes[i] = {static_cast<int>(rule.outline), rule.rows, rule.centre};
  }
  return sizes;
}();

// A block of a hall's cells, both bounds included.
struct HallRegion {
  int top = 0, bottom = 0, left = 0, right = 0;

  bool Holds(int r, int c) const { return r >= top && r <= bottom && c >= left && c <= right; }
};

// The scatter region of a hall of S rows.
inline HallRegion ScatterRegion(std::int32_t hallSize) {
  return {hall_rules::kScatterTop, hallSize - hall_rules::kScatterBelow, hall_rules::kScatterLeft,
          hallSize - hall_rules::kScatterRight};
}

// The station region: the scatter region's rows down to S - kStationBelow.
inline HallRegion StationRegion(std::int32_t hallSize) {
  HallRegion region = ScatterRegion(hallSize);
  region.bottom = hallSize - hall_rules::kStationBelow;
  return region;
}

// The last column of a hall's floor, inside its right wall.
inline int LastFloorColumn(std::int32_t hallSize, int outline) {
  return hall_rules::kOutlines[static_cast<std::size_t>(outline)].Columns(hallSize) - 2;
}

// The first hall size of the rules with this outline: the largest hall of it.
inline HallSize LargestHall(int outline) {
  for (const HallSize& h : kAllHallSizes) {
    if (h.outline == outline) return h;
  }
  return kAllHallSizes[0];
}

}  // namespace varnak::testing
