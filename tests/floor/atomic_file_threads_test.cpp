// The atomic writer called from several threads of one process at once: the
// temporary names and the table of swept targets are shared by the threads.
// Built on its own so that the tsan preset runs it without the rest of the
// floor tests.
#include <filesystem>
#include <latch>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "floor/atomic_file.h"
#include "test_support.h"

namespace varnak {
namespace {

namespace fs = std::filesystem;

struct ThreadsCase {
  const char* name;
  int threads;
  int targets;  // past 64 the writer's table of swept targets gives places up
  int rounds;   // writes of each thread to each target
};

class WriterThreadsTest : public ::testing::TestWithParam<ThreadsCase> {};

// Every write succeeds, every target ends as one whole text that a thread
// wrote to it, and no temporary file stays behind.
TEST_P(WriterThreadsTest, EveryWriteLandsWholeAndNothingElseStays) {
  const ThreadsCase& c = GetParam();
  testing::ScopedWorkingFolder folder;
  const auto target = [](int t) { return "Floor" + std::to_string(t) + ".json"; };
  // Texts of different lengths, so that a mix of two shows in the size too.
  const auto text = [](int thread, int t) {
    return std::string(static_cast<std::size_t>(100 + 37 * thread), static_cast<char>('a' + t % 26));
  };

  std::vector<int> failures(static_cast<std::size_t>(c.threads), 0);
  std::latch start(c.threads);  // every thread's first write, and so the first sweeps, at once
  std::vector<std::thread> writers;
  for (int w = 0; w < c.threads; ++w) {
    writers.emplace_back([&, w] {
      start.arrive_and_wait();
      for (int round = 0; round < c.rounds; ++round) {
        for (int t = 0; t < c.targets; ++t) {
          failures[static_cast<std::size_t>(w)] += !WriteFileAtomically(text(w, t), target(t).c_str()).written;
        }
      }
    });
  }
  for (std::thread& writer : writers) writer.join();

  for (int w = 0; w < c.threads; ++w) EXPECT_EQ(failures[static_cast<std::size_t>(w)], 0) << "thread " << w;
  std::set<std::string> expectedNames;
  for (int t = 0; t < c.targets; ++t) {
    expectedNames.insert(target(t));
    std::set<std::string> written;
    for (int w = 0; w < c.threads; ++w) written.insert(text(w, t));
    EXPECT_TRUE(written.contains(testing::ReadFileBytes(target(t)))) << target(t) << " is no text written to it";
  }
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.insert(entry.path().filename().string());
  EXPECT_EQ(names, expectedNames);
}

const ThreadsCase kThreadsCases[] = {
    {"OneTargetFourThreads", 4, 1, 200},
    {"MoreTargetsThanTheSweptTableHolds", 3, 70, 3},
};

INSTANTIATE_TEST_SUITE_P(WriteFileAtomically, WriterThreadsTest, ::testing::ValuesIn(kThreadsCases),
                         [](const ::testing::TestParamInfo<ThreadsCase>& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace varnak
