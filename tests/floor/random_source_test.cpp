#include "floor/random_source.h"

#include <array>
#include <cstdint>
#include <thread>

#include <gtest/gtest.h>

#include "floor/call_seed.h"
#include "floor/rule_terms.h"
#include "floor/vector/draws_ahead.h"
#include "test_support.h"

namespace varnak {
namespace {

using vector::DrawsAhead;
using vector::MultiplesAhead;

std::array<int, 6> FirstSix(RandomSource& random) {
  std::array<int, 6> values{};
  for (int& v : values) v = random.Next();
  return values;
}

TEST(RandomSource, KnownSequences) {
  RandomSource random;
  random.Seed(1);
  EXPECT_EQ(FirstSix(random), (std::array<int, 6>{41, 18467, 6334, 26500, 19169, 15724}));
  random.Seed(0);
  EXPECT_EQ(FirstSix(random), (std::array<int, 6>{38, 7719, 21238, 2437, 8855, 11797}));
}

TEST(RandomSource, NeverSeededStartsFromStateOne) {
  std::array<int, 6> values{};
  // A fresh source on a fresh thread behaves as if seeded with 1.
  std::thread([&] {
    RandomSource random;
    values = FirstSix(random);
  }).join();
  EXPECT_EQ(values, (std::array<int, 6>{41, 18467, 6334, 26500, 19169, 15724}));
}

// The count is read off the seed and the state, so it must hold for counts
// of every bit length, a count running over 2^32 included.
TEST(RandomSource, CountsDrawsSinceTheLastSeed) {
  struct Case {
    std::uint32_t seed;
    std::uint32_t skipped;  // then two draws
  };
  const Case cases[] = {{7, 0},           {0, 1},           {0xFFFFFFFFu, 62},          {0x80000000u, 4094},
                        {12345, 1000003}, {1, 0x7FFFFFFFu}, {0x9E3779B9u, 0xFFFFFFFDu}, {3, 0xFFFFFFFEu}};
  for (const Case& c : cases) {
    RandomSource random;
    random.Seed(c.seed ^ 1u);
    random.Next();  // the count starts again at every seed
    random.Seed(c.seed);
    EXPECT_EQ(random.Draws(), 0u) << c.seed;
    random.Skip(c.skipped);
    EXPECT_EQ(random.Draws(), c.skipped) << c.seed;
    random.Next();
    random.Next();
    EXPECT_EQ(random.Draws(), c.skipped + 2u) << c.seed << " after " << c.skipped;  // mod 2^32
  }
  EXPECT_EQ(RandomSource{}.Draws(), 0u);  // never seeded: as seeded with 1
}

// The draws between two states, against states reached one draw at a time.
TEST(DrawsBetween, IsTheNumberOfDrawsFromOneStateToTheOther) {
  for (std::uint32_t from : {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0x9E3779B9u}) {
    std::uint32_t to = from;
    for (std::uint32_t draws = 0; draws < 5000; ++draws) {
      ASSERT_EQ(DrawsBetween(from, to), draws) << "from " << from;
      to = kOneDraw.Apply(to);
    }
  }
  static_assert(DrawsBetween(12345, StepOfDraws(300).Apply(12345)) == 300);
}

TEST(RandomSource, SkipEndsWhereAsManyDrawsEnd) {
  for (std::uint32_t count : {0u, 1u, 2u, 3u, 7u, 63u, 64u, 65u, 1151u, 4095u, 4096u, 4097u, 65535u, 1000003u}) {
    RandomSource skipped, drawn;
    skipped.Seed(0x9E3779B9u);
    drawn.Seed(0x9E3779B9u);
    skipped.Next();  // a count already running
    drawn.Next();
    skipped.Skip(count);
    for (std::uint32_t i = 0; i < count; ++i) drawn.Next();
    EXPECT_EQ(skipped.State(), drawn.State()) << count;
    EXPECT_EQ(skipped.Draws(), drawn.Draws()) << count;
  }
}

// Draws looked at ahead must be the source's own, whatever the state (the
// top bit and the low bits included).
TEST(DrawsAhead, AreTheSourcesNextDrawsAndTheirMultiples) {
  for (std::uint32_t i = 0; i < 2000; ++i) {
    const std::uint32_t seed = i < 8 ? 0x7FFFFFFCu + i : i * 2654435761u;
    const DrawsAhead<16> ahead(seed);
    RandomSource random;
    random.Seed(seed);
    for (std::size_t k = 0; k < 16; ++k) {
      const int value = random.Next();
      ASSERT_EQ(ahead[k], value) << seed << " draw " << k;
      ASSERT_EQ(ahead.StateAfter(k + 1), random.State()) << seed << " draw " << k;
      ASSERT_EQ(ahead.IsMultiple<3>(k), value % 3 == 0) << seed << " draw " << k;
      ASSERT_EQ(ahead.IsMultiple<7>(k), value % 7 == 0) << seed << " draw " << k;
      ASSERT_EQ(ahead.IsMultiple<4>(k), value % 4 == 0) << seed << " draw " << k;
    }
  }
}

// Every modulus form: 1, powers of two, odd, and both mixed.
TEST(MultiplesAhead, MarkTheNext64DrawsThatAreMultiples) {
  constexpr std::array<int, 10> kModuli = {1, 2, 3, 4, 5, 6, 7, 8, 12, 15};
  for (std::uint32_t i = 0; i < 500; ++i) {
    const std::uint32_t seed = i < 8 ? 0x7FFFFFFCu + i : i * 2654435761u;
    const MultiplesAhead<1, 2, 3, 4, 5, 6, 7, 8, 12, 15> ahead(seed);
    RandomSource random;
    random.Seed(seed);
    for (std::size_t k = 0; k < 64; ++k) {
      const int value = random.Next();
      for (std::size_t m = 0; m < kModuli.size(); ++m) {
        ASSERT_EQ((ahead.Mask(m) >> k & 1u) != 0, value % kModuli[m] == 0)
            << seed << " draw " << k << " modulus " << kModuli[m];
      }
      ASSERT_EQ(decltype(ahead)::StateAfter(seed, k + 1), random.State()) << seed << " draw " << k;
    }
  }
}

// Bit 31 of a state is never drawn, and the step carries bits only upwards:
// two states that differ only in bit 31 draw the same values for ever, and
// so do seeds s and s + 2^31.
TEST(RandomSource, Bit31OfTheStateNeverChangesADraw) {
  constexpr std::uint32_t kBit31 = 0x80000000u;
  const std::uint32_t states[] = {0u,          1u,          2531011u,    0x7FFFFFFFu, 0x80000000u,
                                  0xFFFFFFFFu, 0x12345678u, 0x9E3779B9u, 0x0000FFFFu, 0x7FFF0000u};
  for (std::uint32_t state : states) {
    RandomSource random, flipped;
    random.Seed(state);
    flipped.Seed(state ^ kBit31);
    for (int draw = 0; draw < 100000; ++draw) {
      ASSERT_EQ(random.Next(), flipped.Next()) << "state " << state << ", draw " << draw;
      ASSERT_EQ(random.State() ^ flipped.State(), kBit31) << "state " << state << ", draw " << draw;
    }
    random.Skip(1151);
    flipped.Skip(1151);
    EXPECT_EQ(random.Next(), flipped.Next()) << "state " << state << " after a skip";
  }
}

TEST(RandRange, BoundariesOfEachRange) {
  struct Case {
    int lo, hi, r, expected;
  };
  const Case cases[] = {
      {0, 4, 6553, 0},  {0, 4, 6554, 1},  {0, 4, 26214, 3}, {0, 4, 26215, 4}, {0, 4, 32767, 4}, {0, 9, 16383, 4},
      {0, 9, 16384, 5}, {0, 9, 29491, 8}, {0, 9, 29492, 9}, {0, 1, 16383, 0}, {0, 1, 16384, 1}, {4, 6, 10922, 4},
      {4, 6, 10923, 5}, {4, 6, 21845, 5}, {4, 6, 21846, 6}, {7, 7, 32767, 7}, {-3, -1, 0, -3},  {-3, -1, 32767, -1},
  };
  for (const Case& c : cases) {
    RandomSource random;
    random.Seed(testing::SeedForNextDraw(c.r));
    EXPECT_EQ(RandRange(random, c.lo, c.hi), c.expected) << c.lo << ".." << c.hi << " R=" << c.r;
  }
}

TEST(RandRange, MatchesIntegerFormulaAndConsumesOneDraw) {
  for (int n : {1, 2, 3, 5, 7, 10, 19}) {
    for (int r = 0; r < 32768; ++r) {
      RandomSource random;
      random.Seed(testing::SeedForNextDraw(r));
      ASSERT_EQ(RandRange(random, 10, 10 + n - 1), 10 + r * n / 32768) << "n=" << n << " R=" << r;
      RandomSource reference;
      reference.Seed(testing::SeedForNextDraw(r));
      reference.Next();
      ASSERT_EQ(random.State(), reference.State());
    }
  }
}

// A rule's range and chance, read on the raw draw, agree with RandRange on
// every draw: the fast forms' thresholds come from these.
TEST(RuleTerms, RangeAndChanceAgreeWithRandRangeOnEveryDraw) {
  const RangeChance chances[] = {{{0, 9}, 6}, {{0, 5}, 0}, {{4, 6}, 5}, {{0, 1}, 0}, {{-3, -1}, -2}, {{2, 2}, 1}};
  for (const RangeChance& chance : chances) {
    int highestPassing = -1;
    for (int r = 0; r < 32768; ++r) {
      RandomSource random;
      random.Seed(testing::SeedForNextDraw(r));
      const std::int32_t mapped = RandRange(random, chance.range.lo, chance.range.hi);
      ASSERT_EQ(chance.range.Map(r), mapped) << chance.range.lo << ".." << chance.range.hi << " R=" << r;
      if (chance.Passes(mapped)) highestPassing = r;
    }
    EXPECT_EQ(chance.HighestPassingDraw(), highestPassing) << chance.range.lo << ".." << chance.range.hi;
  }
  static_assert(RangeChance{{0, 9}, 6}.HighestPassingDraw() == 22937);
}

TEST(LocalSource, StoresTheCopyBackAlsoWhenAnExceptionLeaves) {
  RandomSource source, expected;
  source.Seed(5);
  expected.Seed(5);
  {
    LocalSource local(source);
    EXPECT_EQ((*local).Next() + (*local).Next(), expected.Next() + expected.Next());
    EXPECT_NE(source.State(), expected.State());  // not yet stored back
  }
  EXPECT_EQ(source.State(), expected.State());

  struct Stop {};
  const auto drawUntilThrown = [&source] {
    LocalSource local(source);
    for (int draws = 1;; ++draws) {
      (*local).Next();
      if (draws == 3) throw Stop{};
    }
  };
  EXPECT_THROW(drawUntilThrown(), Stop);
  for (int i = 0; i < 3; ++i) expected.Next();
  EXPECT_EQ(source.State(), expected.State());
  EXPECT_EQ(source.Draws(), 5u);
}

TEST(CallSeed, AddsArgumentsModulo2To32) {
  EXPECT_EQ(DungeonCallSeed(100, 3, 4), DungeonCallSeed(100, 4, 3));
  EXPECT_EQ(DungeonCallSeed(100, 0, 0), DungeonCallSeed(100, -5, 5));
  EXPECT_EQ(DungeonCallSeed(0xFFFFFFFFu, 1, 0), 0u);
  EXPECT_EQ(DungeonCallSeed(5, -10, 0), 0xFFFFFFFBu);
  EXPECT_EQ(DungeonCallSeed(0, 2147483647, 2147483647), 0xFFFFFFFEu);
}

}  // namespace
}  // namespace varnak
