// The cost of one whole script call (clock, lock, generation, atomic write,
// reset) next to the bare cost of writing the same bytes the same way: a new
// temporary file, one write, close, rename over the floor file.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "allocation_count.h"
#include "floor/floor_file.h"
#include "plugins/varnak2/dungeon_call.h"

namespace varnak {
namespace {

namespace fs = std::filesystem;

// Runs the benchmark body inside a fresh temporary working folder with the data folder.
class DataFolder {
 public:
  DataFolder()
      : previous_(fs::current_path()),
        folder_(fs::temp_directory_path() / ("varnak-bench-" + std::to_string(getpid()))) {
    fs::create_directories(folder_ / "Data/SKSE/Plugins/DungeonData");
    fs::current_path(folder_);
  }
  ~DataFolder() {
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

 private:
  fs::path previous_, folder_;
};

std::string SectorFloorText(std::uint32_t seed) {
  auto g = std::make_unique<SectorGeneration>();
  GenerateSectorFloor(*g, seed);
  return FormatFloorFile(g->grid, 0);
}

void BM_ScriptCall_DungeonMakeData2(benchmark::State& state) {
  const DataFolder folder;
  const auto bytes = static_cast<std::int64_t>(SectorFloorText(1).size());
  {
    // Only the calls are counted, not the reporting after them.
    const AllocationsPerCall allocations(state);
    for (auto _ : state) {
      if (DungeonMakeData2(3, 4) != 2) state.SkipWithError("the call did not write its floor");
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
}
BENCHMARK(BM_ScriptCall_DungeonMakeData2);

void BM_AtomicFloorWrite(benchmark::State& state) {
  const DataFolder folder;
  const std::string text = SectorFloorText(12345);
  for (auto _ : state) {
    if (!WriteFloorText(text, kDungeonFloorPath)) state.SkipWithError("the write failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_AtomicFloorWrite);

// The floor of a call written with nothing but the system calls.
void BM_BareWriteSameBytes(benchmark::State& state) {
  const DataFolder folder;
  const std::string text = SectorFloorText(12345);
  const std::string temporary = std::string(kDungeonFloorPath) + ".bench.tmp";
  for (auto _ : state) {
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    const bool ok = fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0) close(fd);
    if (!ok || std::rename(temporary.c_str(), kDungeonFloorPath) != 0) state.SkipWithError("the bare write failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_BareWriteSameBytes);

}  // namespace
}  // namespace varnak
