#pragma once

// What the plug-in tests that run plugin-host share: running it, describing
// a run for a failure message, the log of a normal start, and the three
// plug-ins' script calls with the floor file each writes.

#include <string>
#include <vector>

#include "child_process.h"
#include "shell/floor_call.h"

namespace varnak::testing {

inline ChildResult RunHost(const std::vector<std::string>& args) {
  return RunChild(CommandLine(VARNAK_HOST_LAUNCHER, VARNAK_PLUGIN_HOST, args));
}

inline std::string Describe(const ChildResult& run) {
  return "exit " + std::to_string(run.exitCode) + "\n--- stdout\n" + run.out + "--- stderr\n" + run.err;
}

// A normal start: the log's two lines.
inline const std::string kTwoLineLog = "skse_example_plugin\r\nload\r\n";

struct PluginCall {
  const char* plugin;    // the library
  const char* function;  // CLASS.FUNCTION
  const char* path;      // the floor file it writes
};

inline constexpr PluginCall kPluginCalls[] = {
    {VARNAK_PLUGIN, "varnak.DungeonMakeData", kDungeonFloorPath},
    {VARNAK2_PLUGIN, "varnak2.DungeonMakeData2", kDungeonFloorPath},
    {VARNAK3_PLUGIN, "varnak3.DungeonMakeData3", kHallFloorPath},
};

}  // namespace varnak::testing
