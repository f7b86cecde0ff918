// The survey's seeds handed out to threads in blocks, their tallies merged
// and their lines written in survey order.
#include "survey_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "floor/floor_file.h"
#include "floor/random_source.h"
#include "tools/floor_hash.h"

namespace varnak::cli {

namespace {

using Clock = std::chrono::steady_clock;

// The sum is taken in 64 bits and then cut to 32, so seeds wrap round: from 4294967290 with stride
// 5, index 2 gives 4294967300, which becomes seed 4.
std::uint32_t SeedAt(const SurveyPlan& plan, std::uint64_t index) {
  return static_cast<std::uint32_t>(plan.from + index * plan.stride);
}

// Whether the line reached standard error.
bool PrintProgress(std::uint64_t done, std::uint64_t count, double seconds) {
  // Both divisions are guarded: before any time has passed or any seed is done, the rate or the
  // time left shows as 0.
  const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
  const double left = rate > 0 ? static_cast<double>(count - done) / rate : 0;
  return std::fprintf(stderr, "\r%llu/%llu seeds, %.0f floors/s, %.0f s left   ", static_cast<unsigned long long>(done),
                      static_cast<unsigned long long>(count), rate, left) >= 0 &&
         std::fflush(stderr) == 0;
}

// How often one floor file came, and its first seed.
struct Repeats {
  std::uint64_t count = 0;
  std::uint64_t firstIndex = 0;
  std::uint32_t firstSeed = 0;
};

// Floors that came once are dropped before the sort, so the list may be shorter than
// kMostRepeatedListed, or empty.
std::vector<RepeatedFloor> MostRepeated(const std::unordered_map<std::uint64_t, Repeats>& distinct) {
  std::vector<RepeatedFloor> repeated;
  for (const auto& [hash, r] : distinct) {
    if (r.count > 1) repeated.push_back({hash, r.count, r.firstSeed, r.firstIndex});
  }
  const auto kept = std::min(repeated.size(), kMostRepeatedListed);
  // Only the kept front needs ordering. Two hashes cannot share a first index, so the tie-break
  // settles every pair and the map's iteration order does not show in the result.
  std::partial_sort(repeated.begin(), repeated.begin() + static_cast<std::ptrdiff_t>(kept), repeated.end(),
                    [](const RepeatedFloor& a, const RepeatedFloor& b) {
                      return a.count != b.count ? a.count > b.count : a.firstIndex < b.firstIndex;
                    });
  repeated.resize(kept);
  return repeated;
}

}  // namespace

// Fills, judges and optionally hashes one floor. facts.index stays 0 here, since the place in the
// survey is known only to the caller, which must set it before tallying.
SeedFacts SurveySeed(const FloorKind& kind, std::int32_t floorType, std::uint32_t seed, std::uint64_t drawBudget,
                     std::string* catalogLine, std::string* cellsLine, bool hashFloor) {
  SeedFacts facts;
  facts.seed = seed;
  thread_local FinishedFloor floor;  // its cells' storage serves every seed of the thread
  try {
    kind.fill(floor, seed, floorType, drawBudget);
  } catch (const DrawBudgetExceeded&) {
    // The floor is not judged, hashed or encoded after the budget runs out, so the measures keep
    // their defaults and kRunaway is the sole violation. Both lines still get text, so that each
    // seed has its line in either output.
    facts.violations = RuleBit(SurveyRule::kRunaway);
    facts.draws = drawBudget;
    if (catalogLine) *catalogLine = std::to_string(seed) + " runaway";
    if (cellsLine) *cellsLine = std::to_string(seed) + " runaway";
    return facts;
  }
  // The outline is drawn again from the seed, so the cells are judged against a size that was not
  // read from them.
  const HallShape shape = kind.family == FloorFamily::kHall ? DrawnHallShape(seed) : HallShape{};
  const FloorVerdict verdict = JudgeFloor(kind.family, floorType, floor.cells, floor.side, shape);
  facts.violations = verdict.broken;
  facts.fallback = floor.fallback;
  facts.draws = floor.draws;
  facts.rooms = floor.rooms;
  facts.floorCells = verdict.measures.openCells;
  facts.stairsDistance = verdict.measures.stairsDistance;
  facts.bare = verdict.measures.bare;
  if (catalogLine || hashFloor) {
    thread_local std::vector<char> text;  // the floor file's bytes, as the plug-in writes them
    text.resize(FloorTextCapacity(floor.side));
    // The buffer is sized to the capacity and reused between seeds, so only the first `length`
    // characters belong to this floor.
    const std::size_t length = FormatFloorText(floor.cells, floor.side, floor.trailing, text);
    facts.floorHash = FloorFileHash(std::string_view(text.data(), length));
    if (catalogLine) *catalogLine = CatalogLine(seed, facts.floorHash);
  }
  if (cellsLine) *cellsLine = std::to_string(seed) + " " + EncodeCells(floor.cells);
  return facts;
}

// Threads take block numbers from a shared counter, tally each block privately and take the lock
// once per block to merge. The calling thread works too, so `threads` counts it.
SurveyResult RunSurvey(const SurveyPlan& plan) {
  const auto start = Clock::now();
  const unsigned threads = std::max(1u, plan.threads);
  // Small blocks for small surveys, so that every thread gets some.
  const std::uint64_t blockSize = std::clamp<std::uint64_t>(plan.count / (threads * 8ull), 1, 4096);
  // Rounded up, so the last block may be short: 1000 seeds on 4 threads give blocks of 31, hence
  // 33 blocks, the last with 8 seeds. A count of 0 gives no blocks.
  const std::uint64_t blocks = (plan.count + blockSize - 1) / blockSize;

  SurveyResult result;
  std::mutex mutex;                                                      // guards what follows
  std::map<std::uint64_t, std::pair<std::string, std::string>> pending;  // finished blocks' lines, not yet written
  std::uint64_t nextToWrite = 0;
  std::atomic<std::uint64_t> nextBlock{0};
  std::atomic<std::uint64_t> done{0};
  // The distinct floors' hashes with how often they came, while there are
  // few enough to keep.
  std::unordered_map<std::uint64_t, Repeats> distinct;
  // Goes from true to false at most once, and under the mutex, though the seed loop reads it
  // without the lock.
  std::atomic<bool> countingDistinct{plan.digest};

  auto work = [&] {
    for (;;) {
      const std::uint64_t b = nextBlock.fetch_add(1);
      if (b >= blocks) return;
      SurveyTally tally;
      std::unordered_map<std::uint64_t, Repeats> blockDistinct;
      std::string catalogText, cellsText, catalogLine, cellsLine;
      const std::uint64_t end = std::min(plan.count, (b + 1) * blockSize);
      for (std::uint64_t i = b * blockSize; i < end; ++i) {
        SeedFacts facts = SurveySeed(*plan.kind, plan.floorType, SeedAt(plan, i), plan.drawBudget,
                                     plan.catalog ? &catalogLine : nullptr, plan.cells ? &cellsLine : nullptr,
                                     plan.digest);
        facts.index = i;
        const bool finished = (facts.violations & RuleBit(SurveyRule::kRunaway)) == 0;
        // A stale true here costs some needless counting, which the check under the lock then
        // discards. If that check still finds true, the flag was true for the whole block and the
        // block's counts are complete.
        if (finished && countingDistinct.load(std::memory_order_relaxed)) {
          // The entry starts at 0 and is raised at once. Later repeats leave the first index and
          // seed alone, which are the block's lowest because i ascends.
          blockDistinct.try_emplace(facts.floorHash, Repeats{0, i, facts.seed}).first->second.count++;
        }
        tally.Add(facts);
        if (plan.catalog) catalogText += catalogLine + '\n';
        if (plan.cells) cellsText += cellsLine + '\n';
      }
      // Held to the end of the iteration, so the output streams are also written by one thread at
      // a time.
      const std::scoped_lock lock(mutex);
      result.tally.Merge(tally);
      if (countingDistinct) {
        for (const auto& [hash, repeats] : blockDistinct) {
          const auto [it, added] = distinct.try_emplace(hash, repeats);
          if (added) continue;
          it->second.count += repeats.count;
          // Blocks may finish out of order, so a later merge can bring an earlier first seed.
          if (repeats.firstIndex < it->second.firstIndex) {
            it->second.firstIndex = repeats.firstIndex;
            it->second.firstSeed = repeats.firstSeed;
          }
        }
        // Tested after a whole block is merged, so the map can pass the limit by up to a block's
        // floors before it is emptied.
        if (distinct.size() > plan.mostDistinctCounted) {
          countingDistinct.store(false, std::memory_order_relaxed);
          distinct = {};
        }
      }
      done += end - b * blockSize;
      if (!plan.catalog && !plan.cells) continue;
      pending[b] = {std::move(catalogText), std::move(cellsText)};
      // Writes the unbroken run of blocks that starts at nextToWrite. If blocks 1 and 2 finish
      // before 0, they wait in `pending`; when 0 arrives all three are written and nextToWrite
      // becomes 3.
      for (auto it = pending.find(nextToWrite); it != pending.end(); it = pending.find(nextToWrite)) {
        if (plan.catalog) *plan.catalog << it->second.first;
        if (plan.cells) *plan.cells << it->second.second;
        pending.erase(it);
        ++nextToWrite;
      }
    }
  };

  std::vector<std::thread> workers;
  for (unsigned t = 1; t < threads; ++t) workers.emplace_back(work);
  std::thread progress;
  std::mutex progressMutex;
  std::condition_variable progressWake;
  bool finished = false;  // guarded by progressMutex
  if (plan.progress) {
    progress = std::thread([&] {
      std::unique_lock lock(progressMutex);
      // Once a line cannot be written (standard error closed or full), the
      // progress line stops; the survey goes on without it.
      bool shown = true;
      const auto show = [&] {
        shown = shown && PrintProgress(done, plan.count, std::chrono::duration<double>(Clock::now() - start).count());
      };
      while (!progressWake.wait_for(lock, std::chrono::milliseconds(500), [&] { return finished; })) show();
      // The workers have been joined by the time `finished` is set, so this last line shows the
      // full count.
      show();
      if (shown) (void)std::fputc('\n', stderr);  // the last of the line: nothing is left to stop
    });
  }
  work();
  // After these joins no worker touches the result, the distinct map or the flag, so the code
  // below reads them without the mutex.
  for (std::thread& worker : workers) worker.join();
  {
    // Set under the lock, so the change cannot fall between the progress thread's test of
    // `finished` and its going to sleep, which would delay the end by up to half a second.
    const std::scoped_lock lock(progressMutex);
    finished = true;
  }
  progressWake.notify_one();
  if (progress.joinable()) progress.join();
  if (countingDistinct) {
    result.distinctFloors = distinct.size();
    result.mostRepeated = MostRepeated(distinct);
  }
  if (plan.kind->family == FloorFamily::kHall) {
    result.outlineChanges = HallOutlineChanges(plan.from, plan.count, plan.stride);
  }
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return result;
}

}  // namespace varnak::cli
