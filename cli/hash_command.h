// floorgen's hash command: the catalog's hash of files, to check that a floor
// file is the very one meant.
#pragma once

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace varnak::cli {

CLI::App* AddHashCommand(CLI::App& app, std::vector<std::string>& files);

// Prints "<XXH3-64> <file>" for every file, in the order given. A file that
// cannot be read gets one line on standard error, the others are still
// hashed, and the exit is 1.
int RunHashCommand(const std::vector<std::string>& files);

}  // namespace varnak::cli
