#pragma once

// The dungeon scatter's outcome worked out ahead for every draw a cell could
// start at. Built on SSE2 only: elsewhere the scatter draws cell by cell.
#if defined(__SSE2__)
#define VARNAK_SCATTER_PLAN 1

#include <emmintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "dungeon_grid.h"
#include "random_source.h"
#include "tile_codes.h"

namespace varnak {

// A floor cell whose first draw is draw p (counted from the state the plan
// starts at) becomes Code(p) and takes Length(p) draws. The positions are
// worked out a chunk of 32 at a time, straight from the state at the chunk's
// start, with no branch on a drawn value: the cells then follow one another
// by their lengths alone, instead of waiting on each draw and on branches
// that go wrong for about a third of the cells.
class ScatterPlan {
 public:
  static constexpr std::size_t kChunk = 32;

  explicit ScatterPlan(std::uint32_t state) : next_(state) {}

  // Works out the positions up to `positions` (and a little beyond).
  void Extend(std::size_t positions) {
    while (planned_ < positions) AddChunk();
  }

  std::size_t Planned() const { return planned_; }
  std::int32_t Code(std::size_t p) const { return code_[p]; }
  std::size_t Length(std::size_t p) const { return length_[p]; }

 private:
  // A cell looks at most five draws ahead; the values go by whole vectors.
  static constexpr std::size_t kValues = 48;
  // A grid's cells take at most five draws each.
  static constexpr std::size_t kMost = 5 * kDungeonSide * kDungeonSide + kChunk;

  // state * multiply + add of draw k + 1, in the 16-bit halves the vector
  // multiplies take; the low add is stored inverted and the high add plus
  // one, ready for the carry test below.
  struct Halves {
    alignas(16) std::array<std::uint16_t, kValues> multiplyLow, multiplyHigh, notAddLow, addHighPlusOne;
  };
  static constexpr Halves kHalves = [] {
    Halves h{};
    for (std::size_t k = 0; k < kValues; ++k) {
      const DrawStep step = StepOfDraws(static_cast<std::uint32_t>(k + 1));
      h.multiplyLow[k] = static_cast<std::uint16_t>(step.multiply);
      h.multiplyHigh[k] = static_cast<std::uint16_t>(step.multiply >> 16);
      h.notAddLow[k] = static_cast<std::uint16_t>(~step.add);
      h.addHighPlusOne[k] = static_cast<std::uint16_t>((step.add >> 16) + 1);
    }
    return h;
  }();

  static __m128i Load(const std::uint16_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }
  static __m128i LoadAt(const std::array<std::uint8_t, kValues>& flags, std::size_t i) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(&flags[i]));
  }
  // All ones in each 16-bit lane where x <= most, unsigned.
  static __m128i AtMostEach(__m128i x, __m128i most) {
    return _mm_cmpeq_epi16(_mm_subs_epu16(x, most), _mm_setzero_si128());
  }
  static __m128i AtMost(__m128i x, std::uint16_t most) {
    return AtMostEach(x, _mm_set1_epi16(static_cast<short>(most)));
  }

  void AddChunk() {
    const __m128i low = _mm_set1_epi16(static_cast<short>(next_ & 0xFFFFu));
    const __m128i high = _mm_set1_epi16(static_cast<short>(next_ >> 16));
    // All ones at draw k when its value is a multiple of 6, of 7, of 2.
    alignas(16) std::array<std::uint8_t, kValues> six, seven, even;
    for (std::size_t g = 0; g < kValues; g += 16) {
      __m128i sixes[2], sevens[2], evens[2];  // std::array would drop their alignment
      for (std::size_t h = 0; h < 2; ++h) {
        const std::size_t k = g + 8 * h;
        // Bits 16..31 of state * multiply + add: the high half of
        // low * multiplyLow, the low halves of the cross products, the high
        // half of add, and the carry out of the low halves.
        const __m128i multiplyLow = Load(&kHalves.multiplyLow[k]);
        const __m128i noCarry = AtMostEach(_mm_mullo_epi16(low, multiplyLow), Load(&kHalves.notAddLow[k]));
        __m128i top =
            _mm_add_epi16(_mm_mulhi_epu16(low, multiplyLow), _mm_mullo_epi16(low, Load(&kHalves.multiplyHigh[k])));
        top = _mm_add_epi16(top, _mm_mullo_epi16(high, multiplyLow));
        top = _mm_add_epi16(top, _mm_add_epi16(Load(&kHalves.addHighPlusOne[k]), noCarry));
        const __m128i value = _mm_and_si128(top, _mm_set1_epi16(0x7FFF));
        // A multiple of an odd m times the inverse of m (mod 2^16) is at most 65535 / m.
        evens[h] = _mm_cmpeq_epi16(_mm_and_si128(value, _mm_set1_epi16(1)), _mm_setzero_si128());
        const __m128i thirds = _mm_mullo_epi16(value, _mm_set1_epi16(static_cast<short>(0xAAABu)));
        sixes[h] = _mm_and_si128(evens[h], AtMost(thirds, 0x5555u));
        sevens[h] = AtMost(_mm_mullo_epi16(value, _mm_set1_epi16(0x6DB7)), 0x2492u);
      }
      _mm_store_si128(reinterpret_cast<__m128i*>(&six[g]), _mm_packs_epi16(sixes[0], sixes[1]));
      _mm_store_si128(reinterpret_cast<__m128i*>(&seven[g]), _mm_packs_epi16(sevens[0], sevens[1]));
      _mm_store_si128(reinterpret_cast<__m128i*>(&even[g]), _mm_packs_epi16(evens[0], evens[1]));
    }
    for (std::size_t j = 0; j < kChunk; j += 16) {
      // All ones where the rule goes on to its second, third, fourth and fifth draw.
      const __m128i monster = LoadAt(six, j);
      const __m128i second = _mm_andnot_si128(monster, _mm_set1_epi8(-1));
      const __m128i third = _mm_andnot_si128(monster, LoadAt(seven, j + 1));
      const __m128i fourth = _mm_andnot_si128(LoadAt(even, j + 2), third);
      const __m128i fifth = _mm_andnot_si128(LoadAt(even, j + 3), fourth);
      __m128i length = _mm_sub_epi8(_mm_set1_epi8(1), second);
      length = _mm_sub_epi8(_mm_sub_epi8(length, third), _mm_add_epi8(fourth, fifth));
      // Monster 45, floor 3, urn 48, barrel 49, treasure 46 or the object 47.
      __m128i code =
          _mm_add_epi8(_mm_set1_epi8(TILE_FLOOR), _mm_and_si128(monster, _mm_set1_epi8(TILE_MONSTER - TILE_FLOOR)));
      code = _mm_add_epi8(code, _mm_and_si128(third, _mm_set1_epi8(TILE_URN - TILE_FLOOR)));
      code = _mm_add_epi8(code, _mm_and_si128(fourth, _mm_set1_epi8(TILE_BARREL - TILE_URN)));
      code = _mm_add_epi8(code, _mm_and_si128(fifth, _mm_set1_epi8(TILE_TREASURE - TILE_BARREL)));
      const __m128i oddFifth = _mm_andnot_si128(LoadAt(even, j + 4), fifth);
      code = _mm_add_epi8(code, _mm_and_si128(oddFifth, _mm_set1_epi8(TILE_OBJECT_RE - TILE_TREASURE)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(&code_[planned_ + j]), code);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(&length_[planned_ + j]), length);
    }
    planned_ += kChunk;
    next_ = kChunkStep.Apply(next_);
  }

  static constexpr DrawStep kChunkStep = StepOfDraws(kChunk);

  std::uint32_t next_;  // the state at draw planned_
  std::size_t planned_ = 0;
  std::array<std::uint8_t, kMost> code_;
  std::array<std::uint8_t, kMost> length_;
};

}  // namespace varnak

#else
#define VARNAK_SCATTER_PLAN 0
#endif
