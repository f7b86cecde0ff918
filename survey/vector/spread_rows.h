// Steps of a walk over bit rows (one bit per column, a word per row): the
// open, unreached cells beside reached ones become reached. The walk holds
// a grid's rows whole, as kGroups groups of four rows, one group to an SSE2
// register where the target has it (a step then never waits on memory),
// four plain words otherwise. Group k holds rows k, k + kGroups,
// k + 2 kGroups and k + 3 kGroups, one to a lane: a row's neighbours above
// and below then sit in the same lane of the groups beside it, and only
// the first and the last group need their lanes moved.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "floor/vector/target.h"

namespace varnak::cli {

namespace row_groups {

#if VARNAK_SSE2
using Group = __m128i;
inline Group Load(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  return _mm_set_epi32(static_cast<int>(d), static_cast<int>(c), static_cast<int>(b), static_cast<int>(a));
}
inline std::array<std::uint32_t, 4> Lanes(Group v) {
  alignas(16) std::array<std::uint32_t, 4> lanes;
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes.data()), v);
  return lanes;
}
inline Group Zero() { return _mm_setzero_si128(); }
inline Group Or(Group a, Group b) { return _mm_or_si128(a, b); }
inline Group And(Group a, Group b) { return _mm_and_si128(a, b); }
inline Group Xor(Group a, Group b) { return _mm_xor_si128(a, b); }
inline Group Sideways(Group v) { return _mm_or_si128(_mm_slli_epi32(v, 1), _mm_srli_epi32(v, 1)); }
inline Group LanesUp(Group v) { return _mm_slli_si128(v, 4); }    // lane j takes lane j - 1
inline Group LanesDown(Group v) { return _mm_srli_si128(v, 4); }  // lane j takes lane j + 1
inline bool Any(Group v) { return _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())) != 0xFFFF; }
#else
using Group = std::array<std::uint32_t, 4>;
inline Group Load(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) { return {a, b, c, d}; }
inline std::array<std::uint32_t, 4> Lanes(const Group& v) { return v; }
inline Group Zero() { return {}; }
template <typename Op>
Group EachLane(const Group& a, const Group& b, Op op) {
  return {op(a[0], b[0]), op(a[1], b[1]), op(a[2], b[2]), op(a[3], b[3])};
}
inline Group Or(const Group& a, const Group& b) {
  return EachLane(a, b, [](auto x, auto y) { return x | y; });
}
inline Group And(const Group& a, const Group& b) {
  return EachLane(a, b, [](auto x, auto y) { return x & y; });
}
inline Group Xor(const Group& a, const Group& b) {
  return EachLane(a, b, [](auto x, auto y) { return x ^ y; });
}
inline Group Sideways(const Group& v) {
  return EachLane(v, v, [](auto x, auto) { return x << 1 | x >> 1; });
}
inline Group LanesUp(const Group& v) { return {0, v[0], v[1], v[2]}; }
inline Group LanesDown(const Group& v) { return {v[1], v[2], v[3], 0}; }
inline bool Any(const Group& v) { return (v[0] | v[1] | v[2] | v[3]) != 0; }
#endif

}  // namespace row_groups

// The rows of a grid of at most 4 * kGroups rows, grouped for the walk.
template <std::size_t kGroups>
struct GroupedRows {
  static_assert(kGroups >= 1 && kGroups <= 8, "grids of 1 to 32 rows");
  using Group = row_groups::Group;

  Group groups[kGroups];

  // From rows 0..4 * kGroups - 1, one word each.
  static GroupedRows Of(const std::uint32_t* rows) {
    GroupedRows grouped;
    for (std::size_t k = 0; k < kGroups; ++k) {
      grouped.groups[k] = row_groups::Load(rows[k], rows[k + kGroups], rows[k + 2 * kGroups], rows[k + 3 * kGroups]);
    }
    return grouped;
  }
  void To(std::uint32_t* rows) const {
    for (std::size_t k = 0; k < kGroups; ++k) {
      const std::array<std::uint32_t, 4> lanes = row_groups::Lanes(groups[k]);
      for (std::size_t j = 0; j < 4; ++j) rows[k + j * kGroups] = lanes[j];
    }
  }
};

// The reached cells of a walk within fixed open cells.
template <std::size_t kGroups>
class RowSpread {
 public:
  using Group = row_groups::Group;

  RowSpread(const GroupedRows<kGroups>& open, const GroupedRows<kGroups>& reached) : open_(open), reached_(reached) {}

  // One step; with kTellGrowth, whether any cell was reached (false
  // otherwise). Every row is read before any is written, so a step spreads
  // exactly one cell.
  template <bool kTellGrowth>
  [[gnu::always_inline]] bool Step() {
    using namespace row_groups;
    Group next[kGroups];
    Each([&](auto k) {
      Group above, below;
      if constexpr (k > 0) {
        above = reached_.groups[k - 1];
      } else {
        above = LanesUp(reached_.groups[kGroups - 1]);
      }
      if constexpr (k + 1 < kGroups) {
        below = reached_.groups[k + 1];
      } else {
        below = LanesDown(reached_.groups[0]);
      }
      const Group row = reached_.groups[k];
      next[k] = Or(row, And(Or(Sideways(row), Or(above, below)), open_.groups[k]));
    });
    Group changed = Zero();
    Each([&](auto k) {
      if constexpr (kTellGrowth) changed = Or(changed, Xor(next[k], reached_.groups[k]));
      reached_.groups[k] = next[k];
    });
    return kTellGrowth && Any(changed);
  }

  // Whether a cell of `mask` is reached.
  [[gnu::always_inline]] bool Meets(const GroupedRows<kGroups>& mask) const {
    Group met = row_groups::Zero();
    Each([&](auto k) { met = row_groups::Or(met, row_groups::And(reached_.groups[k], mask.groups[k])); });
    return row_groups::Any(met);
  }

  // Whether the reached cells are the open cells, every one and no other.
  bool ReachedAllOpen() const {
    Group differ = row_groups::Zero();
    Each([&](auto k) { differ = row_groups::Or(differ, row_groups::Xor(reached_.groups[k], open_.groups[k])); });
    return !row_groups::Any(differ);
  }

  const GroupedRows<kGroups>& Reached() const { return reached_; }

 private:
  // f(k) for every group, k a constant, so that the groups stay in registers.
  template <typename F>
  [[gnu::always_inline]] static void Each(F f) {
    [&]<std::size_t... k>(std::index_sequence<k...>) { (f(std::integral_constant<std::size_t, k>{}), ...); }
    (std::make_index_sequence<kGroups>());
  }

  GroupedRows<kGroups> open_;
  GroupedRows<kGroups> reached_;
};

}  // namespace varnak::cli
