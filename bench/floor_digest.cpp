// Digest of many well-spread floors of every generator, so that a faster
// generator can be checked against the floors of an earlier build:
//   floor_digest            one line per generator: kind, seeds, digest
//   floor_digest --seeds    one line per seed as well (to find the first change)
//   floor_digest --only KIND [COUNT]   only that generator (sector, area, hall2...),
//                           on the first COUNT seeds: a fixed workload for profilers
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "gen_area/area_driver.h"
#include "gen_hall/hall_driver.h"
#include "gen_sector/sector_driver.h"

namespace varnak {
namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

std::uint64_t Mix(std::uint64_t h, std::uint32_t word) {
  for (int i = 0; i < 4; ++i) {
    h ^= (word >> (8 * i)) & 0xFFu;
    h *= kFnvPrime;
  }
  return h;
}

std::uint64_t FloorDigest(std::span<const std::int32_t> cells, std::int32_t trailing,
                          std::uint32_t finalState) {
  std::uint64_t h = kFnvOffset;
  for (std::int32_t cell : cells) h = Mix(h, static_cast<std::uint32_t>(cell));
  h = Mix(h, static_cast<std::uint32_t>(trailing));
  return Mix(h, finalState);
}

// Neighbouring seeds make nearly the same first draws, so most seeds are
// spread over the whole range by a multiplicative step.
std::vector<std::uint32_t> DigestSeeds() {
  std::vector<std::uint32_t> seeds;
  for (std::uint32_t i = 0; i < 200000; ++i) seeds.push_back(i * 2654435761u);
  for (std::uint32_t s = 0; s < 100; ++s) seeds.push_back(s);
  seeds.push_back(0xFFFFFFFFu);
  return seeds;
}

template <class Make>
void Report(const char* kind, const std::vector<std::uint32_t>& seeds, bool perSeed, Make make) {
  std::uint64_t all = kFnvOffset;
  for (std::uint32_t seed : seeds) {
    const std::uint64_t h = make(seed);
    if (perSeed) std::printf("%s %u %016llx\n", kind, seed, static_cast<unsigned long long>(h));
    all = Mix(Mix(all, static_cast<std::uint32_t>(h)), static_cast<std::uint32_t>(h >> 32));
  }
  std::printf("%s all %zu %016llx\n", kind, seeds.size(), static_cast<unsigned long long>(all));
}

}  // namespace
}  // namespace varnak

int main(int argc, char** argv) {
  using namespace varnak;
  const bool perSeed = argc > 1 && std::strcmp(argv[1], "--seeds") == 0;
  const char* only = argc > 2 && std::strcmp(argv[1], "--only") == 0 ? argv[2] : nullptr;
  auto seeds = DigestSeeds();
  if (only != nullptr && argc > 3) seeds.resize(std::min(seeds.size(), std::strtoul(argv[3], nullptr, 10)));
  const auto wanted = [only](const char* kind) { return only == nullptr || std::strcmp(only, kind) == 0; };
  auto sector = std::make_unique<SectorGeneration>();
  if (wanted("sector")) Report("sector", seeds, perSeed, [&](std::uint32_t seed) {
    GenerateSectorFloor(*sector, seed);
    const auto h = FloorDigest(sector->grid.Cells(), 0, sector->random.State());
    ResetGeneration(*sector);
    return h;
  });
  auto area = std::make_unique<AreaGeneration>();
  if (wanted("area")) Report("area", seeds, perSeed, [&](std::uint32_t seed) {
    GenerateAreaFloor(*area, seed);
    const auto h = FloorDigest(area->grid.Cells(), 0, area->random.State());
    ResetAreaGeneration(*area);
    return h;
  });
  auto hall = std::make_unique<HallGeneration>();
  for (std::int32_t floorType : {-1, 0, 1, 2, 3}) {
    char kind[16];
    std::snprintf(kind, sizeof kind, "hall%d", floorType);
    if (wanted(kind)) Report(kind, seeds, perSeed, [&](std::uint32_t seed) {
      GenerateHallFloor(*hall, seed, floorType);
      return FloorDigest(hall->grid.Cells(), HallTrailingValue(floorType), hall->random.State());
    });
  }
  return 0;
}
