// What floorgen says when a command line names a command it does not know,
// or a command or option that this build of floorgen was made without.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace varnak::cli {

// A command, or one option of a command, that some builds lack (a build
// without cairo draws no pictures), and what to use there instead.
struct OptionalFeature {
  const char* command;
  const char* option;   // empty: the whole command
  const char* instead;  // the rest of the message: why it is missing, what to use
};

// Every command and option that a build of floorgen may lack.
std::span<const OptionalFeature> OptionalFeatures();

// The features the app lacks, each kept as a hidden command or option, so
// that using one is answered with its alternative, not taken as a typo.
// Runs after every command is registered.
class AbsentFeatures {
 public:
  AbsentFeatures(CLI::App& app, std::span<const OptionalFeature> features);

  // The message for an absent feature that the parsed command line used.
  std::optional<std::string> Used() const;

 private:
  struct Placeholder {
    const OptionalFeature* feature;
    CLI::App* command = nullptr;      // a hidden command standing for an absent one
    CLI::Option* option = nullptr;    // a hidden option standing for an absent one
    CLI::App* optionOwner = nullptr;  // the command of that option
  };
  std::vector<Placeholder> placeholders_;
};

// The commands that the app's help lists, in its order: "generate, map, ...".
std::string CommandNames(const CLI::App& app);

// The one line (without "floorgen: ") for a command line that did not parse:
// an absent feature's alternative, or for a missing or unknown command the
// list of commands, or else the parser's own message.
std::string ParseErrorMessage(const CLI::App& app, const AbsentFeatures& absent, const CLI::ParseError& error);

}  // namespace varnak::cli
