// The vector kernels, the generators' and the survey's, against the plain
// computations they stand for.
#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "floor/vector/bit_count.h"
#include "floor/vector/divisibility.h"
#include "floor/vector/shift_list.h"
#include "survey/vector/code_masks.h"
#include "survey/vector/equal_words.h"
#include "survey/vector/pack_codes.h"
#include "survey/vector/spread_rows.h"

namespace varnak {
namespace {

// The survey's kernels beside the generators'.
using namespace cli;
using namespace vector;

// Tries all 65536 values of 16 bits, first one at a time and then, where SSE2 is available, eight
// to a register.
template <int M>
void ExpectDivisibility() {
  // The counter is wider than the values, since a 16-bit one would wrap to 0 and never reach the
  // end.
  for (std::uint32_t v = 0; v < 0x10000; ++v) {
    ASSERT_EQ(vector::Divisibility<M>::Holds(v), v % M == 0) << M << " " << v;
  }
#if VARNAK_SSE2
  for (std::uint32_t v = 0; v < 0x10000; v += 8) {
    // The casts keep the bit pattern, so values from 0x8000 up sit in the lanes as negative shorts
    // but must still be judged as unsigned. The setr form puts its first argument in lane 0, so
    // lane k holds v + k.
    const __m128i values = _mm_setr_epi16(
        static_cast<short>(v), static_cast<short>(v + 1), static_cast<short>(v + 2), static_cast<short>(v + 3),
        static_cast<short>(v + 4), static_cast<short>(v + 5), static_cast<short>(v + 6), static_cast<short>(v + 7));
    // The aligned store below requires an address that is a multiple of 16.
    alignas(16) std::array<std::uint16_t, 8> lanes;
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes.data()), vector::Divisibility<M>::Lanes(values));
    for (std::uint32_t k = 0; k < 8; ++k) ASSERT_EQ(lanes[k] != 0, (v + k) % M == 0) << M << " " << v + k;
  }
#endif
}

TEST(VectorKernels, DivisibilityOfEveryValueBySeveralModuli) {
  ExpectDivisibility<1>();
  ExpectDivisibility<2>();
  ExpectDivisibility<3>();
  ExpectDivisibility<5>();
  ExpectDivisibility<6>();
  ExpectDivisibility<7>();
  ExpectDivisibility<8>();
  ExpectDivisibility<12>();
  ExpectDivisibility<15>();
  // A modulus with very few multiples: 0, 32767 and 65534 are the only ones in 16 bits.
  ExpectDivisibility<32767>();
}

TEST(VectorKernels, WordsCountedAndComparedAsOneByOne) {
  std::mt19937 engine(11);
  // The engine's result type may be wider than 32 bits, hence the cast. Its seed is fixed, so each
  // run sees the same words.
  const auto noise = [&engine] { return static_cast<std::uint32_t>(engine()); };
  for (int trial = 0; trial < 2000; ++trial) {
    std::array<std::uint32_t, 24> a{};
    for (auto& w : a) w = noise() & noise();
    int ones = 0;
    for (std::uint32_t w : a) ones += CountOnes(w);
    ASSERT_EQ(CountOnesInWords(a), ones);
    std::array<std::uint32_t, 24> b = a;
    ASSERT_TRUE(WordsEqual(a, b));
    // Flips exactly one bit of one word, the smallest difference there can be, so a comparison
    // that leaves out any word or bit fails in some trial.
    b[noise() % b.size()] ^= 1u << (noise() % 32);
    ASSERT_FALSE(WordsEqual(a, b));
  }
}

TEST(VectorKernels, PackedCodesAndTheirUnion) {
  std::mt19937 engine(5);
  const auto noise = [&engine] { return static_cast<std::uint32_t>(engine()); };
  // The sizes 15, 16 and 17 lie around a full block of sixteen, and 225 and 576 are whole grids of
  // 15 x 15 and 24 x 24.
  for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 64u, 225u, 576u}) {
    std::vector<std::int32_t> cells(n);
    for (auto& c : cells) c = static_cast<std::int32_t>(noise() % 64);
    if (n > 3) cells[n / 2] = 300;  // a code wider than a byte shows in the union
    // One byte more than the cells need. Its 99 is no code used here, so a write past the end
    // shows.
    std::vector<std::int8_t> bytes(n + 1, 99);
    const std::uint32_t all = PackCodesToBytes(cells, bytes.data());
    std::uint32_t expected = 0;
    for (std::size_t i = 0; i < n; ++i) {
      expected |= static_cast<std::uint32_t>(cells[i]);
      // The code 300 does not fit a byte, so its packed value is left open. The union still gives
      // it away: 300 has bit 8 set, which no code below 64 can add.
      if (cells[i] < 64) {
        ASSERT_EQ(bytes[i], cells[i]) << n << " " << i;
      }
    }
    EXPECT_EQ(all, expected) << n;
    EXPECT_EQ(bytes[n], 99) << "wrote past the end, " << n;
  }
}

TEST(VectorKernels, ShiftUpToClosesTheGapFromTheFront) {
  for (int taken = 0; taken < 60; ++taken) {
    std::array<std::uint16_t, 1 + 64 + kShiftedAtOnce> list{};
    for (std::size_t i = 0; i < list.size(); ++i) list[i] = static_cast<std::uint16_t>(1000 + i);
    std::array<std::uint16_t, list.size()> expected = list;
    // Source and target overlap with the target higher, so the copy must run from the back. With
    // taken = 3, places 1 to 3 move to 2 to 4 and the old entry at place 4 is gone.
    std::copy_backward(expected.begin() + 1, expected.begin() + 1 + taken, expected.begin() + 2 + taken);
    // The list starts at the array's second entry. The comparison runs to the array's end, so
    // entries beyond the gap must keep their values.
    ShiftUpTo(list.data() + 1, taken);
    // The first entry leaves the list; what it holds after is left open.
    ASSERT_TRUE(std::equal(list.begin() + 2, list.end(), expected.begin() + 2)) << taken;
  }
}

// Masks of a few shapes of code set, on cells that all fit a byte (the
// packed path where there is one) and on cells that do not (code by code).
TEST(VectorKernels, CodeMasksAgreeWithTheCodesCellByCell) {
  constexpr CodeSet kRanges{{{{0, 0}, {5, 9}, {40, 41}}}};
  constexpr CodeSet kOpenEnded{{{{15, CodeSet::kAbove}}}};
  constexpr CodeSet kOne = Just(63);
  std::mt19937 engine(5);
  for (const int side : {15, 24, 32}) {
    for (const bool wide : {false, true}) {
      std::vector<std::int32_t> cells(static_cast<std::size_t>(side * side));
      for (std::int32_t& code : cells) code = static_cast<std::int32_t>(engine() % 64);
      if (wide) cells[cells.size() / 2] = 64 + static_cast<std::int32_t>(engine() % 1000);
      const CodeMasks<32 * 32> masks(cells);
      std::array<std::array<std::uint64_t, 16>, 3> words{};
      masks.Into<kRanges, kOpenEnded, kOne>({words[0].data(), words[1].data(), words[2].data()});
      ASSERT_EQ(masks.Words(), (cells.size() + 63) / 64);
      // Runs to the end of the last word, not of the cells: 225 cells take 4 words, and bits 225
      // to 255 must be zero in every mask, the open-ended one included.
      for (std::size_t i = 0; i < masks.Words() * 64; ++i) {
        const std::int32_t code = i < cells.size() ? cells[i] : -1;
        const auto bit = [&](std::size_t set) { return (words[set][i / 64] >> (i % 64) & 1) != 0; };
        ASSERT_EQ(bit(0), i < cells.size() && In<kRanges>(code)) << side << " " << wide << " cell " << i;
        ASSERT_EQ(bit(1), i < cells.size() && code >= 15) << side << " " << wide << " cell " << i;
        ASSERT_EQ(bit(2), i < cells.size() && code == 63) << side << " " << wide << " cell " << i;
      }
    }
  }
}

// One step, cell by cell: every open cell beside a reached one.
std::array<std::uint32_t, 32> OneCellStep(const std::array<std::uint32_t, 32>& open,
                                          const std::array<std::uint32_t, 32>& reached, int side) {
  std::array<std::uint32_t, 32> next{};
  for (std::size_t r = 0; r < static_cast<std::size_t>(side); ++r) {
    // The lower neighbour is guarded by the array's size, not by side; rows from side on are
    // empty, so nothing spreads in from them.
    const std::uint32_t up = r > 0 ? reached[r - 1] : 0, down = r + 1 < 32 ? reached[r + 1] : 0;
    // The shifts may push a bit past the last column, and the open mask drops it. The old cells
    // are joined in outside that mask, so a start cell that is not open stays reached.
    next[r] = reached[r] | ((reached[r] << 1 | reached[r] >> 1 | up | down) & open[r]);
  }
  return next;
}

// Random open cells on a side x side grid, and a reached start cell that is
// open or, one time in four, not.
template <std::size_t kGroups>
void ExpectSpreadOnSide(std::size_t side, std::mt19937& engine) {
  using Rows = std::array<std::uint32_t, 32>;
  const auto noise = [&engine] { return static_cast<std::uint32_t>(engine()); };
  // Shifting a 32-bit word by 32 is undefined, so the full width has its own case.
  const std::uint32_t width = side == 32 ? ~0u : (1u << side) - 1;
  const auto anyCell = [&] { return noise() % static_cast<std::uint32_t>(side * side); };
  const auto bitOf = [side](std::uint32_t cell) { return 1u << (cell % side); };
  const auto rowOf = [side](std::uint32_t cell) { return cell / side; };
  for (int trial = 0; trial < 200; ++trial) {
    Rows open{}, reached{};
    for (std::size_t r = 0; r < side; ++r) open[r] = (noise() | noise()) & width;
    const std::uint32_t start = anyCell();
    const bool startOpen = trial % 4 != 0;
    // With a closed start, reached holds a cell that open lacks, so the two can never become equal
    // and ReachedAllOpen must stay false to the end.
    open[rowOf(start)] = startOpen ? open[rowOf(start)] | bitOf(start) : open[rowOf(start)] & ~bitOf(start);
    reached[rowOf(start)] = bitOf(start);
    const auto grouped = [](const Rows& rows) { return GroupedRows<kGroups>::Of(rows.data()); };
    const auto rowsOf = [](const RowSpread<kGroups>& spread) {
      Rows rows{};
      spread.Reached().To(rows.data());
      return rows;
    };
    // Two spreads run side by side on the same cells: Step<true> reports whether anything was
    // added, while Step<false> must return false every time and still reach the same cells.
    RowSpread<kGroups> spread(grouped(open), grouped(reached)), untold(grouped(open), grouped(reached));
    const std::uint32_t cell = anyCell();
    Rows mask{};
    mask[rowOf(cell)] = bitOf(cell);
    // Needs no bound, since reached only gains cells and the grid is finite. The last step, which
    // adds nothing, is checked too before the loop ends.
    for (int steps = 0;; ++steps) {
      ASSERT_EQ(spread.Meets(grouped(mask)), (reached[rowOf(cell)] & bitOf(cell)) != 0) << side << " step " << steps;
      ASSERT_EQ(spread.ReachedAllOpen(), reached == open) << side << " step " << steps;
      const Rows expected = OneCellStep(open, reached, static_cast<int>(side));
      const bool grew = spread.template Step<true>();
      ASSERT_FALSE(untold.template Step<false>());
      ASSERT_EQ(rowsOf(spread), expected) << side << " step " << steps;
      ASSERT_EQ(rowsOf(untold), expected) << side << " step " << steps;
      ASSERT_EQ(grew, expected != reached) << side << " step " << steps;
      if (!grew) break;
      reached = expected;
    }
  }
}

// Every count of row groups, at its fullest side and one row short of it.
TEST(VectorKernels, SpreadStepsOneCellAtATime) {
  std::mt19937 engine(9);
  // Runs g from 0 to 7, each group holding four rows: g = 0 gives sides 4 and 3, g = 7 gives 32
  // and 31. The comma fold goes left to right, so the shared engine deals the same numbers in
  // every run.
  [&]<std::size_t... g>(std::index_sequence<g...>) {
    ((ExpectSpreadOnSide<g + 1>(4 * g + 4, engine), ExpectSpreadOnSide<g + 1>(4 * g + 3, engine)), ...);
  }
  (std::make_index_sequence<8>());
}

}  // namespace
}  // namespace varnak
