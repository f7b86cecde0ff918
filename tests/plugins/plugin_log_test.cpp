// The plug-in's log meets what a player's folder may hold at its name: only a
// regular file is written; anything else is a name that cannot be opened, and
// the numbered names are tried.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"
#include "plugins/host_run.h"
#include "test_support.h"

namespace varnak {
namespace {

namespace fs = std::filesystem;
using testing::Describe;
using testing::kTwoLineLog;
using testing::ReadFileBytes;
using testing::RunHost;
using testing::ScopedWorkingFolder;

constexpr const char* kLog = "skse_example_plugin.log";

// Holds a FIFO's reading end open, so that a writer's open succeeds at once.
struct FifoReader {
  int fd = -1;
  ~FifoReader() {
    if (fd >= 0) close(fd);
  }
};

TEST(PluginLog, OnlyARegularFileAtTheNameIsWritten) {
  const struct {
    const char* what;
    std::function<void(FifoReader&)> place;  // puts something at the log's name
    std::function<void()> check;             // what must be as it was afterwards
  } cases[] = {
      {"a link to another file",
       [](FifoReader&) {
         std::ofstream("other.txt", std::ios::binary) << "not a log\n";
         fs::create_symlink("other.txt", kLog);
       },
       [] {
         EXPECT_EQ(ReadFileBytes("other.txt"), "not a log\n");
         EXPECT_TRUE(fs::is_symlink(kLog));
       }},
      {"a link to a missing file", [](FifoReader&) { fs::create_symlink("created-through-the-link.txt", kLog); },
       [] {
         EXPECT_FALSE(fs::exists("created-through-the-link.txt"));
         EXPECT_TRUE(fs::is_symlink(kLog));
       }},
      {"a second name of another file",
       [](FifoReader&) {
         std::ofstream("other.txt", std::ios::binary) << "not a log\n";
         fs::create_hard_link("other.txt", kLog);
       },
       [] {
         EXPECT_EQ(ReadFileBytes("other.txt"), "not a log\n");
         EXPECT_EQ(fs::hard_link_count("other.txt"), 2U);
       }},
      {"a FIFO without a reader", [](FifoReader&) { ASSERT_EQ(mkfifo(kLog, 0644), 0); },
       [] { EXPECT_TRUE(fs::is_fifo(kLog)); }},
      {"a FIFO with a reader",
       [](FifoReader& reader) {
         ASSERT_EQ(mkfifo(kLog, 0644), 0);
         reader.fd = open(kLog, O_RDONLY | O_NONBLOCK);
         ASSERT_GE(reader.fd, 0);
       },
       [] { EXPECT_TRUE(fs::is_fifo(kLog)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedWorkingFolder folder;
    FifoReader reader;
    c.place(reader);
    // A host that blocks opening the name is stopped within seconds.
    const testing::ChildResult run = testing::RunChildWithin(
        testing::CommandLine(VARNAK_HOST_LAUNCHER, VARNAK_PLUGIN_HOST, {"--plugins", VARNAK2_PLUGIN, "list"}),
        testing::kPromptExit);
    ASSERT_FALSE(run.hung) << "the host hung on what stands at the log's name";
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_EQ(ReadFileBytes(std::string(kLog) + "0"), kTwoLineLog);
    EXPECT_FALSE(fs::exists(std::string(kLog) + "1"));
    c.check();
    if (reader.fd >= 0) {
      char byte = 0;
      EXPECT_LE(read(reader.fd, &byte, 1), 0) << "log lines went into the FIFO";
    }
  }
}

// A link in place of a fallback name is skipped like the taken base name.
TEST(PluginLog, LinkAtAFallbackNameIsSkippedToo) {
  ScopedWorkingFolder folder;
  fs::create_directory(kLog);
  std::ofstream("other.txt", std::ios::binary) << "keep";
  fs::create_symlink("other.txt", std::string(kLog) + "0");
  const testing::ChildResult run = RunHost({"--plugins", VARNAK2_PLUGIN, "list"});
  ASSERT_EQ(run.exitCode, 0) << Describe(run);
  EXPECT_EQ(ReadFileBytes(std::string(kLog) + "1"), kTwoLineLog);
  EXPECT_EQ(ReadFileBytes("other.txt"), "keep");
}

}  // namespace
}  // namespace varnak
