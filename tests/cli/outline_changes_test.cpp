/*
 * Checks how changes in the drawn hall size are found along a run of seeds. Short size sequences
 * go through an OutlineTracker with one See call per seed, in index order, and Changes is read
 * afterwards. The second test ties sizes to their square and narrow shapes, holds seeds' drawn
 * halls against those pairs, and compares a whole walk with a tracker fed seed by seed.
 */
#include "survey/outline_changes.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "floor/random_source.h"

namespace varnak::cli {
namespace {

struct Expected {
  std::uint64_t index;
  // Counted from the change before, or from index 0 for the first one: changes at 1 and 4 give 1,
  // then 3.
  std::uint64_t after;
};

TEST(OutlineTracker, AChangeIsASeedWhoseDrawnSizeDiffersFromTheOneBefore) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> sizes;
    std::vector<Expected> changes;
    // These cover only the gaps between two changes, so the first change's distance is left out:
    // 3, 2, 1 and 4 give 1, 4 and 10, and a single change leaves all three at 0.
    std::uint64_t minApart, maxApart, sumApart;
  };
  const Case cases[] = {
      {"one size", {14, 14, 14}, {}, 0, 0, 0},
      {"the first seed is no change", {13}, {}, 0, 0, 0},
      {"one change", {14, 14, 14, 13, 13}, {{3, 3}}, 0, 0, 0},
      {"apart from change to change",
       {15, 14, 14, 14, 13, 13, 12, 11, 11, 11, 11, 15},
       {{1, 1}, {4, 3}, {6, 2}, {7, 1}, {11, 4}},
       1,
       4,
       10},
  };
  for (const Case& k : cases) {
    OutlineTracker tracker;
    // Seeds start at 100 so that an index stored as a seed would show.
    for (std::size_t i = 0; i < k.sizes.size(); ++i) tracker.See(i, static_cast<std::uint32_t>(100 + i), k.sizes[i]);
    const OutlineChanges& got = tracker.Changes();
    ASSERT_EQ(got.count, k.changes.size()) << k.what;
    ASSERT_EQ(got.list.size(), k.changes.size()) << k.what;
    for (std::size_t n = 0; n < k.changes.size(); ++n) {
      const OutlineChange& c = got.list[n];
      EXPECT_EQ(c.index, k.changes[n].index) << k.what << " change " << n;
      EXPECT_EQ(c.seed, 100 + k.changes[n].index) << k.what;
      // The pair belongs to the size at the change, not to the one before it.
      EXPECT_EQ(ShapeText(c.pair.square), ShapeText(PairOfDrawnSize(k.sizes[static_cast<std::size_t>(c.index)]).square))
          << k.what;
      EXPECT_EQ(c.after, k.changes[n].after) << k.what << " change " << n;
    }
    EXPECT_EQ(got.minApart, k.minApart) << k.what;
    EXPECT_EQ(got.maxApart, k.maxApart) << k.what;
    EXPECT_EQ(got.sumApart, k.sumApart) << k.what;
  }
}

// Each drawn size allows the square of the odd size and the narrow hall of
// the even size next to it, no larger than the drawn size.
TEST(OutlineTracker, PairsAndNamesAsTheHallGeneratorDrawsThem) {
  const struct {
    std::int32_t size;
    const char* square;
    const char* narrow;
  } pairs[] = {{15, "15x15", "14x11"},
               {14, "13x13", "14x11"},
               {13, "13x13", "12x9"},
               {12, "11x11", "12x9"},
               {11, "11x11", "10x7"}};
  for (const auto& p : pairs) {
    const HallPair pair = PairOfDrawnSize(p.size);
    EXPECT_EQ(ShapeText(pair.square), p.square) << p.size;
    EXPECT_EQ(OutlineName(pair.square), "square") << p.size;
    EXPECT_EQ(ShapeText(pair.narrow), p.narrow) << p.size;
    EXPECT_EQ(OutlineName(pair.narrow), "narrow") << p.size;
  }
  // A seed's drawn hall is one of its size's pair.
  for (std::uint32_t seed = 1765800000; seed < 1765800000 + 3000; seed += 7) {
    const HallPair pair = PairOfDrawnSize(DrawnHallSize(seed));
    const std::string drawn = ShapeText(DrawnHallShape(seed));
    EXPECT_TRUE(drawn == ShapeText(pair.square) || drawn == ShapeText(pair.narrow)) << seed;
  }
  const OutlineChanges walked = HallOutlineChanges(4294967000u, 1000, 1);  // wraps past 2^32
  OutlineTracker tracker;
  for (std::uint64_t i = 0; i < 1000; ++i) {
    // The index keeps growing while the seed wraps: index 295 is seed 4294967295 and index 296 is
    // seed 0.
    const auto seed = static_cast<std::uint32_t>(4294967000u + i);
    tracker.See(i, seed, DrawnHallSize(seed));
  }
  EXPECT_EQ(walked.count, tracker.Changes().count);
}

}  // namespace
}  // namespace varnak::cli
