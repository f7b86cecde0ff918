#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"

namespace varnak::testing {

// floorgen's exit codes for bad input: a command line that does not parse
// (a command or option missing, unknown or refused by its own check), and a
// request that parses but names what floorgen cannot do (a generator, seed or
// count out of range, an output that cannot be written).
inline constexpr int kUnparsedCommandLine = 2;
inline constexpr int kBadRequest = 1;

// What floorgen gives for bad input: the exit code given, nothing on standard
// output and exactly one line on standard error.
inline void ExpectUsageError(const ChildResult& run, const std::string& shown, int exitCode) {
  EXPECT_EQ(run.exitCode, exitCode) << shown << ": " << run.err;
  EXPECT_EQ(run.out, "") << shown;
  EXPECT_EQ(run.err.rfind("floorgen: ", 0), 0u) << shown << ": " << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << shown << ": " << run.err;
}

// floorgen run on a request that it has to refuse before doing any work, such
// as a survey of every seed with a bad output: a run still going at
// kPromptExit is stopped and fails as the hang it is.
inline ChildResult RunRefusal(const std::vector<std::string>& command, const std::string& shown) {
  ChildResult run = RunChildWithin(command, kPromptExit);
  EXPECT_FALSE(run.hung) << shown << ": still running after " << kPromptExit.count()
                         << " ms, so the request was not refused before the work began";
  return run;
}

}  // namespace varnak::testing
