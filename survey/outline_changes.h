// The hall's outline along a survey's seeds. At any time the hall is one of
// two shapes, a square and a narrow one of neighbouring sizes, and the pair
// moves on to the next sizes as the seed's first draw grows: a change is a
// seed whose shape is neither of the two latest. When both shapes of the pair
// move on (from the smallest sizes back to the largest), the second new shape
// comes before the old one shows again, and belongs to the same change.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gen_hall/hall_generation.h"

namespace varnak::cli {

// "square" (as many columns as rows) or "narrow", as the hall generator names
// its outlines.
std::string_view OutlineName(varnak::HallShape shape);

// Rows x columns: "13x13", "14x11".
std::string ShapeText(varnak::HallShape shape);

struct OutlineChange {
  std::uint64_t index = 0;  // place in the survey
  std::uint32_t seed = 0;
  varnak::HallShape shape;
  std::optional<varnak::HallShape> alsoNew;  // the pair's other shape, when it is new too
  std::uint64_t after = 0;                   // survey places since the previous change, or since the first seed
};

inline constexpr std::size_t kListedOutlineChanges = 1000;

struct OutlineChanges {
  std::uint64_t count = 0;
  std::vector<OutlineChange> list;  // the first kListedOutlineChanges
  // Places between one change and the next (the first change's distance from
  // the first seed left out): extremes and sum, when count >= 2.
  std::uint64_t minApart = 0, maxApart = 0, sumApart = 0;
};

// Takes a survey's shapes in survey order. The first two shapes met make the
// first pair; a shape outside the two latest is a change.
class OutlineTracker {
 public:
  void See(std::uint64_t index, std::uint32_t seed, varnak::HallShape shape);
  const OutlineChanges& Changes() const { return changes_; }

 private:
  std::optional<varnak::HallShape> latest_, previous_;
  std::uint64_t lastChange_ = 0;
  bool onlyNewSinceChange_ = false;  // no seed since the last change had the older shape of the pair
  OutlineChanges changes_;
};

// The changes along seeds from + i * stride (mod 2^32), i < count, from the
// seeds' first two draws alone.
OutlineChanges HallOutlineChanges(std::uint32_t from, std::uint64_t count, std::uint32_t stride);

}  // namespace varnak::cli
