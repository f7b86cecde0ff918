#pragma once

#include <string>

#include <gtest/gtest.h>

#include "child_process.h"

namespace varnak::testing {

// What floorgen gives for bad input: a non-zero exit of its own (not a
// signal), nothing on standard output and exactly one line on standard error.
inline void ExpectUsageError(const ChildResult& run, const std::string& shown) {
  EXPECT_NE(run.exitCode, 0) << shown;
  EXPECT_LT(run.exitCode, 128) << shown << ": ended by a signal";
  EXPECT_EQ(run.out, "") << shown;
  EXPECT_EQ(run.err.rfind("floorgen: ", 0), 0u) << shown << ": " << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << shown << ": " << run.err;
}

}  // namespace varnak::testing
