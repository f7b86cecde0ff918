// floorgen's find command: the seeds of a range whose floors have the
// properties asked for, measured as the survey measures them.
#pragma once

#include <optional>
#include <string>

#include <CLI/CLI.hpp>

namespace varnak::cli {

// The arguments of `floorgen find`, as given.
struct FindRequest {
  std::string kind;
  std::optional<std::string> floorType, from, count, step, limit;
  // Ranges: A, A..B, A.. or ..B.
  std::optional<std::string> rooms, openCells, stairsDistance, draws;
  std::optional<std::string> hallSize, outline;  // halls: RxC, square or narrow
  bool fallback = false, noFallback = false;
  bool bare = false, notBare = false;  // halls
  bool countOnly = false;
};

CLI::App* AddFindCommand(CLI::App& app, FindRequest& request, const std::string& kinds);

// Prints one line per matching seed, in seed order, and a last line on
// standard error. 0 when the range was scanned (whether or not a seed
// matched), 2 for a property that is malformed or does not apply, 1 for
// another bad argument or an output that cannot be written.
int RunFindCommand(const FindRequest& request);

}  // namespace varnak::cli
