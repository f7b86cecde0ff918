// The hall's outline along a survey's seeds. A seed's first draw gives the
// hall's size, which allows two shapes, a square and a narrow one, and its
// second draw picks one of them. As the seed (the clock) grows the first draw
// grows slowly, so the hall keeps one pair of shapes for about half an hour,
// then moves on to the next: a change is a seed whose pair differs from the
// seed's before it.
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

// The two shapes a drawn size allows.
struct HallPair {
  varnak::HallShape square, narrow;
};
HallPair PairOfDrawnSize(std::int32_t drawnSize);

// The drawn size of the hall of a seed, from its first draw.
std::int32_t DrawnHallSize(std::uint32_t seed);

struct OutlineChange {
  std::uint64_t index = 0;  // place in the survey
  std::uint32_t seed = 0;
  HallPair pair;            // from this seed on
  std::uint64_t after = 0;  // survey places since the previous change, or since the first seed
};

inline constexpr std::size_t kListedOutlineChanges = 1000;

struct OutlineChanges {
  std::uint64_t count = 0;
  std::vector<OutlineChange> list;  // the first kListedOutlineChanges
  // Places between one change and the next (the first change's distance from
  // the first seed left out): extremes and sum, when count >= 2.
  std::uint64_t minApart = 0, maxApart = 0, sumApart = 0;
};

// Takes a survey's drawn sizes in survey order.
class OutlineTracker {
 public:
  void See(std::uint64_t index, std::uint32_t seed, std::int32_t drawnSize);
  const OutlineChanges& Changes() const { return changes_; }

 private:
  std::optional<std::int32_t> size_;
  std::uint64_t lastChange_ = 0;
  OutlineChanges changes_;
};

// The changes along seeds from + i * stride (mod 2^32), i < count, from the
// seeds' first draws alone.
OutlineChanges HallOutlineChanges(std::uint32_t from, std::uint64_t count, std::uint32_t stride);

}  // namespace varnak::cli
