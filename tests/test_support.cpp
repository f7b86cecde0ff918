#include "test_support.h"

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

namespace varnak::testing {

namespace fs = std::filesystem;

ScopedWorkingFolder::ScopedWorkingFolder() : previous_(fs::current_path()) {
  static std::atomic<int> counter{0};
  std::random_device entropy;
  folder_ = fs::temp_directory_path() / ("varnak-test-" + std::to_string(entropy()) + "-" + std::to_string(counter++));
  fs::create_directories(folder_);
  fs::current_path(folder_);
}

ScopedWorkingFolder::~ScopedWorkingFolder() {
  std::error_code ignored;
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

std::uint32_t SeedForNextDraw(int r) {
  // Choose the state after the step and invert the step; the multiplier is
  // odd, so it has an inverse modulo 2^32 (Newton's iteration finds it).
  const std::uint32_t after = static_cast<std::uint32_t>(r) << 16;
  std::uint32_t inverse = 1;
  for (int i = 0; i < 5; ++i) inverse *= 2u - 214013u * inverse;
  return (after - 2531011u) * inverse;
}

std::vector<std::uint32_t> CatalogSeeds(const std::filesystem::path& hashes) {
  std::ifstream in(hashes);
  std::vector<std::uint32_t> seeds;
  std::uint64_t seed = 0;
  std::string hash;
  while (in >> seed >> hash) seeds.push_back(static_cast<std::uint32_t>(seed));
  return seeds;
}

}  // namespace varnak::testing
