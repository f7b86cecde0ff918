// floorgen's survey command: every floor of a range of seeds generated and
// checked against the rules every floor must keep.
#pragma once

#include <optional>
#include <string>

#include <CLI/CLI.hpp>

namespace varnak::cli {

// The arguments of `floorgen survey`, as given.
struct SurveyRequest {
  std::string kind;
  std::optional<std::string> floorType, from, count, step, threads, drawBudget;
  bool all = false;       // every distinct floor: seeds 0 .. 2^31 - 1
  bool allSeeds = false;  // every one of the 2^32 seeds
  bool digest = false;
  std::optional<std::string> report, catalog, cells, plots;
};

CLI::App* AddSurveyCommand(CLI::App& app, SurveyRequest& request, const std::string& kinds);

// Runs the survey: 0 when no floor broke a rule, 3 when one did, 1 for a bad
// argument or an output that cannot be written (with a one-line message).
int RunSurveyCommand(const SurveyRequest& request);

}  // namespace varnak::cli
