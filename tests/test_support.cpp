/*
 * Helpers that put a test in its own temporary folder, read files back, and work out seeds that
 * make the random source give chosen draws. The seed helpers choose the generator state wanted
 * after the first draw, then run the step backwards to the seed that leads there.
 */
#include "test_support.h"

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "floor/random_source.h"

namespace varnak::testing {

namespace fs = std::filesystem;

ScopedWorkingFolder::ScopedWorkingFolder() : previous_(fs::current_path()) {
  static std::atomic<int> counter{0};
  std::random_device entropy;
  // The random part keeps processes apart, the counter objects within one process.
  folder_ = fs::temp_directory_path() / ("varnak-test-" + std::to_string(entropy()) + "-" + std::to_string(counter++));
  fs::create_directories(folder_);
  fs::current_path(folder_);
}

ScopedWorkingFolder::~ScopedWorkingFolder() {
  std::error_code ignored;
  // Left before the removal, since Windows refuses to remove a working folder; the error codes
  // keep a failure here from throwing out of the destructor.
  fs::current_path(previous_, ignored);
  fs::remove_all(folder_, ignored);
}

void ScopedWorkingFolder::CreateDataFolder() const {
  fs::create_directories(folder_ / "Data" / "SKSE" / "Plugins" / "DungeonData");
}

std::string ReadFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace varnak::testing

namespace varnak::testing {

namespace {

// The seed whose first draw leaves the state `after`: the step inverted. The
// multiplier is odd, so it has an inverse modulo 2^32 (Newton's iteration
// finds it).
std::uint32_t SeedBefore(std::uint32_t after) {
  std::uint32_t inverse = 1;
  // Each round doubles the number of correct low bits, from 1 to 32 in five. For multiplier 3 the
  // values go 1, -1, -5, and 3 * -5 = -15 is 1 modulo 16.
  for (int i = 0; i < 5; ++i) inverse *= 2u - kOneDraw.multiply * inverse;
  return (after - kOneDraw.add) * inverse;
}

}  // namespace

std::uint32_t SeedForNextDraw(int r) { return SeedBefore(static_cast<std::uint32_t>(r) << 16); }

std::uint32_t SeedForDrawRemainders(const std::vector<DrawRemainderIs>& draws) {
  const auto leaves = [](int draw, const DrawRemainderIs& want) { return draw % want.modulus == want.remainder; };
  for (const DrawRemainderIs& want : draws) {
    if (want.modulus < 1 || want.remainder < 0 || want.remainder >= want.modulus) {
      ADD_FAILURE() << "no draw leaves " << want.remainder << " modulo " << want.modulus;
      return 0;
    }
  }
  if (draws.empty()) return 0;
  const DrawRemainderIs& first = draws.front();
  // Only states after the first draw that already leave its remainder are
  // tried: its value is bits 16..30 of that state.
  for (int value = first.remainder; value <= 0x7FFF; value += first.modulus) {
    for (std::uint32_t rest = 0; rest < 0x20000u; ++rest) {
      // Bit 16 of rest goes to bit 31, which no draw shows, and its low 16 bits stay: value 3 and
      // rest 0x1ABCD give 0x8003ABCD.
      const std::uint32_t after = (rest >> 16 << 31) | (static_cast<std::uint32_t>(value) << 16) | (rest & 0xFFFFu);
      RandomSource random;
      // Seeded with the state after the first draw, so Next gives the second.
      random.Seed(after);
      bool all = true;
      for (auto want = draws.begin() + 1; all && want != draws.end(); ++want) all = leaves(random.Next(), *want);
      if (all) return SeedBefore(after);
    }
  }
  ADD_FAILURE() << "no seed leaves the " << draws.size() << " draw remainders asked for";
  return 0;
}

std::vector<std::uint32_t> CatalogSeeds(const std::filesystem::path& hashes) {
  // A file that cannot be opened gives an empty list, not a test failure.
  std::ifstream in(hashes);
  std::vector<std::uint32_t> seeds;
  std::uint64_t seed = 0;
  std::string hash;
  while (in >> seed >> hash) seeds.push_back(static_cast<std::uint32_t>(seed));
  return seeds;
}

}  // namespace varnak::testing
