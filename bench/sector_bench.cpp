#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "floor/floor_file.h"
#include "gen_sector/sector_driver.h"

namespace varnak {
namespace {

namespace fs = std::filesystem;

void BM_SectorFloorInMemory(benchmark::State& state) {
  auto g = std::make_unique<SectorGeneration>();
  std::uint32_t seed = 0;
  for (auto _ : state) {
    GenerateSectorFloor(*g, seed++);
    ResetGeneration(*g);
    benchmark::DoNotOptimize(g->grid.cells.data());
  }
}
BENCHMARK(BM_SectorFloorInMemory);

// Runs the benchmark body inside a temporary working folder with the data folder.
class DataFolder {
 public:
  DataFolder() : previous_(fs::current_path()), folder_(fs::temp_directory_path() / "varnak-bench") {
    fs::create_directories(folder_ / "Data/SKSE/Plugins/DungeonData");
    fs::current_path(folder_);
  }
  ~DataFolder() {
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }

 private:
  fs::path previous_, folder_;
};

void BM_WriteFloorFile(benchmark::State& state) {
  const DataFolder folder;
  auto g = std::make_unique<SectorGeneration>();
  GenerateSectorFloor(*g, 12345);
  for (auto _ : state) benchmark::DoNotOptimize(WriteFloorFile(g->grid, kDungeonFloorPath, 0));
}
BENCHMARK(BM_WriteFloorFile);

void BM_DungeonMakeData2(benchmark::State& state) {
  const DataFolder folder;
  for (auto _ : state) benchmark::DoNotOptimize(DungeonMakeData2(3, 4));
}
BENCHMARK(BM_DungeonMakeData2);

}  // namespace
}  // namespace varnak
