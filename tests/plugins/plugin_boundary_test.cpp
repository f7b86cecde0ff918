// Nothing is thrown across the plug-in boundary: when the game's objects or
// the extender throw, or a script call runs out of memory, each entry point
// answers with its result and one log line.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"
#include "plugins/host_run.h"
#include "shell/floor_call.h"
#include "test_support.h"

namespace varnak {
namespace {

namespace fs = std::filesystem;
using testing::Describe;
using testing::kTwoLineLog;
using testing::ReadFileBytes;
using testing::RunHost;
using testing::ScopedWorkingFolder;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::size_t CountLines(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(PluginBoundary, ThrowingHandshakeAndRegistrationAnswerAndLog) {
  const struct {
    std::string option;
    std::string log;          // the whole log file
    std::string hostReports;  // what the host saw of the entry point's result
    bool registered;
  } cases[] = {
      // The row that must register: nothing throws.
      {"", kTwoLineLog, "registration \"DungeonMakeData2\" callback=true", true},
      {"--throwing-loader", "skse_example_plugin\r\nquery failed: the loader threw\r\n", "varnak2.so: query=false",
       false},
      {"--throwing-menu", kTwoLineLog + "load failed: the menu interface threw\r\n", "varnak2.so: load=false", false},
      {"--throwing-heap", kTwoLineLog + "registration failed: the game heap threw\r\n",
       "registration \"DungeonMakeData2\" callback=true", false},
      {"--throwing-registry", kTwoLineLog + "registration failed: the class registry threw\r\n",
       "registration \"DungeonMakeData2\" callback=true", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option.empty() ? "nothing throws" : c.option);
    ScopedWorkingFolder folder;
    std::vector<std::string> args = {"--plugins", VARNAK2_PLUGIN, "list"};
    if (!c.option.empty()) args.insert(args.end() - 1, c.option);
    const testing::ChildResult run = RunHost(args);
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_EQ(ReadFileBytes("skse_example_plugin.log"), c.log);
    EXPECT_TRUE(Contains(run.err, c.hostReports)) << run.err;
    EXPECT_EQ(Contains(run.out, " object="), c.registered) << run.out;
    // An object that the registry did not keep went back to the game heap.
    EXPECT_FALSE(Contains(run.err, "never returned")) << run.err;
  }
}

// Every round of the menus meets the throwing registry again: each answers
// true, logs once and returns its object.
TEST(PluginBoundary, EveryThrowingRegistrationIsAnsweredAndLogged) {
  ScopedWorkingFolder folder;
  const testing::ChildResult run =
      RunHost({"--plugins", VARNAK2_PLUGIN, "--throwing-registry", "--registration-rounds", "3", "list"});
  ASSERT_EQ(run.exitCode, 0) << Describe(run);
  EXPECT_EQ(CountLines(ReadFileBytes("skse_example_plugin.log"), "registration failed: the class registry threw\r\n"),
            3u);
  EXPECT_EQ(CountLines(run.err, "callback=true"), 3u) << run.err;
  EXPECT_FALSE(Contains(run.err, "never returned")) << run.err;
}

// A script call that runs out of memory answers 1 with a log line, in every
// plug-in. Only a failed write needs memory (for its reason): a call that
// writes its floor allocates nothing and answers 2 all the same.
TEST(PluginBoundary, ScriptCallOutOfMemoryAnswersOneAndLogs) {
  for (const testing::PluginCall& c : testing::kPluginCalls) {
    SCOPED_TRACE(c.function);
    ScopedWorkingFolder folder;
    const std::string name = std::string(c.function).substr(std::string(c.function).find('.') + 1);
    const testing::ChildResult failed =
        RunHost({"--plugins", c.plugin, "--failing-call-memory", "call", c.function, "1", "2"});
    ASSERT_EQ(failed.exitCode, 0) << Describe(failed);
    EXPECT_TRUE(failed.out.ends_with("\n1\n")) << failed.out;
    EXPECT_EQ(ReadFileBytes("skse_example_plugin.log"), kTwoLineLog + name + " failed: std::bad_alloc\r\n");

    folder.CreateDataFolder();
    const testing::ChildResult written =
        RunHost({"--plugins", c.plugin, "--failing-call-memory", "call", c.function, "1", "2"});
    ASSERT_EQ(written.exitCode, 0) << Describe(written);
    EXPECT_TRUE(written.out.ends_with("\n2\n")) << written.out;
    EXPECT_TRUE(fs::exists(c.path));
    EXPECT_EQ(ReadFileBytes("skse_example_plugin.log"), kTwoLineLog);
  }
}

// A call that throws what is no standard exception answers 1 all the same,
// and its line names the function.
TEST(PluginBoundary, ScriptCallThrowingAForeignErrorAnswersOneAndLogs) {
  ScopedWorkingFolder folder;
  folder.CreateDataFolder();
  const testing::ChildResult run =
      RunHost({"--plugins", VARNAK_THROWING_CALL_PLUGIN, "call", "throwing.ThrowingCall", "1", "2"});
  ASSERT_EQ(run.exitCode, 0) << Describe(run);
  EXPECT_TRUE(run.out.ends_with("\n1\n")) << run.out;
  EXPECT_EQ(ReadFileBytes("skse_example_plugin.log"), kTwoLineLog + "ThrowingCall failed\r\n");
}

}  // namespace
}  // namespace varnak
