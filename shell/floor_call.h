#pragma once

#include <cstdint>
#include <mutex>

#include "floor/floor_file.h"

namespace varnak {

// What a dungeon script call answers.
enum class FloorResult : std::int32_t {
  NotWritten = 1,  // no new floor file; the previous one, if any, is kept as it was
  Written = 2,
};

constexpr std::int32_t ScriptResult(FloorResult result) { return static_cast<std::int32_t>(result); }

// Floor files, relative to the working folder (the game's). Forward slashes
// name the same folder on Windows and elsewhere.
inline constexpr const char* kDungeonFloorPath = "Data/SKSE/Plugins/DungeonData/Floor.json";
inline constexpr const char* kHallFloorPath = "Data/SKSE/Plugins/DungeonData/Floore.json";

// Told of a floor file that could not be written: its path as the call used
// it and the system's reason.
using FloorFailureReport = void (*)(const char* path, const char* reason);

// One call on g: generate(g) leaves a finished floor in g.grid, which is
// written atomically to path with the trailing value; reset(g, result) then
// cleans g up for the next call (after a failed write the grid keeps the
// floor). reset runs even when generation throws, with NotWritten. A failed
// write is told to report, when given.
template <class Generation, class Generate, class Reset>
FloorResult MakeFloorFile(Generation& g, Generate&& generate, Reset&& reset, const char* path, std::int32_t trailing,
                          FloorFailureReport report = nullptr) {
  struct ResetOnExit {
    Generation& g;
    Reset& reset;
    FloorResult result = FloorResult::NotWritten;
    ~ResetOnExit() { reset(g, result); }
  } resetOnExit{g, reset};
  generate(g);
  const FileWriteOutcome outcome = WriteFloorFile(g.grid, path, trailing);
  if (outcome) {
    resetOnExit.result = FloorResult::Written;
  } else if (report != nullptr) {
    report(path, outcome.reason.c_str());
  }
  return resetOnExit.result;
}

// The script call of a plug-in: whole calls serialized on the plug-in's one
// generation state, made on first use. Each plug-in instantiates it once.
// Errors thrown by generation reach the caller (the shell turns them into 1).
template <class Generation, class Generate, class Reset>
std::int32_t PluginFloorCall(Generate&& generate, Reset&& reset, const char* path, std::int32_t trailing,
                             FloorFailureReport report) {
  static std::mutex mutex;
  const std::scoped_lock lock(mutex);
  static Generation generation;
  return ScriptResult(MakeFloorFile(generation, generate, reset, path, trailing, report));
}

}  // namespace varnak
