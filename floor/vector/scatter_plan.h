// A scatter chain's outcome worked out ahead for every draw a cell could
// start at: with SSE2 sixteen starts to a vector, without a branch on a
// drawn value; elsewhere start by start, following the chain.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "divisibility.h"
#include "draws_ahead.h"
#include "floor/random_source.h"
#include "floor/rule_terms.h"
#include "target.h"

namespace varnak::vector {

// A cell whose first draw is draw p (counted from the state the plan starts
// at) becomes Code(p) and takes Length(p) draws, as kChain decides. The
// positions are worked out a chunk of kChunk at a time, straight from the
// state at the chunk's start, with no branch on a drawn value: the cells
// then follow one another by their lengths alone, instead of waiting on each
// draw and on branches that go wrong for about a third of the cells. `kCells`
// is the most cells one plan serves.
template <std::size_t K, const ScatterChain<K>& kChain, std::size_t kCells>
class ScatterPlan {
 public:
  // A chunk's starts look up to K - 1 draws past it; the longer the chunk,
  // the fewer of its draws are worked out twice.
  static constexpr std::size_t kChunk = 64;

  explicit ScatterPlan(std::uint32_t state) : next_(state) {}

  // Works out the positions up to `positions` (and a little beyond).
  void Extend(std::size_t positions) {
    while (planned_ < positions) AddChunk();
  }

  std::size_t Planned() const { return planned_; }
  std::int32_t Code(std::size_t p) const { return code_[p]; }
  std::size_t Length(std::size_t p) const { return length_[p]; }

 private:
  static_assert(K >= 1 && K <= kChunk, "a chain takes one draw to a chunk's length of draws per cell");
  static constexpr bool CodesFitBytes() {
    for (const ScatterStep& step : kChain.steps) {
      if (step.code < 0 || step.code > 127) return false;
    }
    return kChain.otherwise >= 0 && kChain.otherwise <= 127;
  }
  static_assert(CodesFitBytes(), "the plan keeps the scatter's codes in bytes: every code 0..127");

  // A cell looks at most K - 1 draws past its first; the values go by whole vectors.
  static constexpr std::size_t kValues = (kChunk + K - 1 + 15) / 16 * 16;
  static constexpr std::size_t kMost = K * kCells + kChunk;

#if VARNAK_SSE2
  static __m128i LoadAt(const std::array<std::uint8_t, kValues>& flags, std::size_t i) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(&flags[i]));
  }

  // The chain's distinct moduli, each tested once per draw: slot[k] is the
  // one step k reads.
  struct Moduli {
    std::array<std::int32_t, K> modulus{};
    std::array<std::size_t, K> slot{};
    std::size_t count = 0;
  };
  static constexpr Moduli kModuli = [] {
    Moduli m;
    for (std::size_t k = 0; k < K; ++k) {
      std::size_t d = 0;
      while (d < m.count && m.modulus[d] != kChain.steps[k].modulus) ++d;
      if (d == m.count) m.modulus[m.count++] = kChain.steps[k].modulus;
      m.slot[k] = d;
    }
    return m;
  }();

#endif

  [[gnu::always_inline]] void AddChunk() {
#if VARNAK_SSE2
    const DrawValueLanes<kValues> lanes(next_);
    // multiples[d]: all ones at draw i when it is a multiple of the d-th modulus.
    alignas(16) std::array<std::array<std::uint8_t, kValues>, kModuli.count> multiples;
    for (std::size_t g = 0; g < kValues; g += 16) {
      const __m128i values[2] = {lanes.At(g), lanes.At(g + 8)};
      [&]<std::size_t... d>(std::index_sequence<d...>) {
        ((_mm_store_si128(reinterpret_cast<__m128i*>(&multiples[d][g]),
                          _mm_packs_epi16(vector::Divisibility<kModuli.modulus[d]>::Lanes(values[0]),
                                          vector::Divisibility<kModuli.modulus[d]>::Lanes(values[1])))),
         ...);
      }
      (std::make_index_sequence<kModuli.count>());
    }
    for (std::size_t j = 0; j < kChunk; j += 16) {
      // reach: all ones where the chain, started at draw j, gets to step k.
      __m128i reach = _mm_set1_epi8(-1);
      __m128i length = _mm_setzero_si128();
      __m128i code = _mm_setzero_si128();
      [&]<std::size_t... k>(std::index_sequence<k...>) {
        (
            [&] {
              const __m128i multiple = LoadAt(multiples[kModuli.slot[k]], j + k);
              const __m128i end = kChain.steps[k].onMultiple ? _mm_and_si128(reach, multiple)
                                                             : _mm_andnot_si128(multiple, reach);
              length = _mm_sub_epi8(length, reach);
              code = _mm_or_si128(code, _mm_and_si128(end, _mm_set1_epi8(static_cast<char>(kChain.steps[k].code))));
              reach = _mm_andnot_si128(end, reach);
            }(),
            ...);
      }
      (std::make_index_sequence<K>());
      code = _mm_or_si128(code, _mm_and_si128(reach, _mm_set1_epi8(static_cast<char>(kChain.otherwise))));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(&code_[planned_ + j]), code);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(&length_[planned_ + j]), length);
    }
#else
    // The draws the chunk's starts can reach, then the chain from each start.
    std::array<std::int32_t, kChunk + K - 1> values;
    std::uint32_t state = next_;
    for (std::int32_t& value : values) {
      state = kOneDraw.Apply(state);
      value = DrawValue(state);
    }
    for (std::size_t j = 0; j < kChunk; ++j) {
      std::size_t at = j;
      code_[planned_ + j] = static_cast<std::uint8_t>(kChain.Follow([&] { return values[at++]; }));
      length_[planned_ + j] = static_cast<std::uint8_t>(at - j);
    }
#endif
    planned_ += kChunk;
    next_ = kChunkStep.Apply(next_);
  }

  static constexpr DrawStep kChunkStep = StepOfDraws(kChunk);

  std::uint32_t next_;  // the state at draw planned_
  std::size_t planned_ = 0;
  std::array<std::uint8_t, kMost> code_;
  std::array<std::uint8_t, kMost> length_;
};

}  // namespace varnak::vector
