// What floorgen says when a command line names a command it does not know,
// or a command or option that this build of floorgen was made without.
#include "command_line.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <functional>
#include <vector>

namespace varnak::cli {

namespace {

// An empty option stands for the whole command, and the AbsentFeatures constructor branches on
// that.
constexpr std::array kOptionalFeatures = {
    OptionalFeature{"render", "",
                    "this floorgen was built without pictures, so it has no render: use explorer.html, or floorgen "
                    "render on Linux"},
    OptionalFeature{"survey", "--plots",
                    "this floorgen was built without pictures, so survey has no --plots: the counts are in the "
                    "--report file, or use floorgen survey --plots on Linux"},
};

// An empty filter makes CLI11 return every registered subcommand, hidden ones too.
// get_subcommands() without an argument would return only those the command line used.
std::vector<const CLI::App*> AllCommands(const CLI::App& app) {
  return app.get_subcommands(std::function<bool(const CLI::App*)>{});
}

CLI::App* FindCommand(CLI::App& app, const std::string& name) {
  for (CLI::App* command : app.get_subcommands(std::function<bool(CLI::App*)>{})) {
    if (command->get_name() == name) return command;
  }
  return nullptr;
}

// Hidden commands (absent features) carry the empty group.
std::vector<const CLI::App*> ListedCommands(const CLI::App& app) {
  std::vector<const CLI::App*> listed;
  for (const CLI::App* command : AllCommands(app)) {
    if (!command->get_group().empty()) listed.push_back(command);
  }
  return listed;
}

// Counts the insertions, deletions and substitutions that turn a into b, keeping one row of the
// usual table. Two swapped letters cost two edits: "mpa" is 2 away from "map".
std::size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // The value up and to the left, saved because row[j - 1] is overwritten before column j needs
    // it.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string Lower(std::string text) {
  // tolower is undefined for most negative values, so a byte above 127 goes through unsigned char
  // first.
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

// The listed command a typing slip may have meant: a word two edits away, or
// the start of a command.
std::optional<std::string> Nearest(const CLI::App& app, const std::string& word) {
  const std::string typed = Lower(word);
  std::optional<std::string> best;
  // Starting at 3 lets only distances up to 2 win, and the strict comparison below keeps the
  // earlier command of a tie.
  std::size_t bestDistance = 3;
  for (const CLI::App* command : ListedCommands(app)) {
    const std::string& name = command->get_name();
    // A beginning of two letters or more counts as one edit however much is missing: "gen" finds
    // generate, although five insertions separate them.
    const std::size_t distance = typed.size() >= 2 && name.rfind(typed, 0) == 0 ? 1 : EditDistance(typed, name);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = name;
    }
  }
  return best;
}

}  // namespace

std::span<const OptionalFeature> OptionalFeatures() { return kOptionalFeatures; }

AbsentFeatures::AbsentFeatures(CLI::App& app, std::span<const OptionalFeature> features) {
  for (const OptionalFeature& feature : features) {
    // Keeps a pointer into features, so the span's array must outlive this object;
    // kOptionalFeatures is static.
    Placeholder placeholder{&feature};
    if (std::strlen(feature.option) == 0) {
      if (FindCommand(app, feature.command) != nullptr) continue;
      // Takes anything after it, --help too, so that every use gets the message.
      placeholder.command = app.add_subcommand(feature.command, "")->group("")->prefix_command()->allow_extras();
      // Called without a name, this removes the help flag, which leaves --help as one more extra
      // argument.
      placeholder.command->set_help_flag();
    } else {
      CLI::App* owner = FindCommand(app, feature.command);
      if (owner == nullptr || owner->get_option_no_throw(feature.option) != nullptr) continue;
      placeholder.optionOwner = owner;
      placeholder.option = owner->add_option(feature.option)->expected(0, 1)->group("");
    }
    placeholders_.push_back(placeholder);
  }
}

std::optional<std::string> AbsentFeatures::Used() const {
  for (const Placeholder& placeholder : placeholders_) {
    const bool used = placeholder.command ? placeholder.command->parsed()
                                          : placeholder.optionOwner->parsed() && placeholder.option->count() > 0;
    if (used) return std::string(placeholder.feature->instead);
  }
  return std::nullopt;
}

std::string CommandNames(const CLI::App& app) {
  std::string names;
  for (const CLI::App* command : ListedCommands(app)) {
    names += (names.empty() ? "" : ", ") + command->get_name();
  }
  return names;
}

std::string ParseErrorMessage(const CLI::App& app, const AbsentFeatures& absent, const CLI::ParseError& error) {
  if (auto message = absent.Used()) return *message;
  // Arguments left over before the command (or instead of one); below a
  // command the parser's message names what is wrong with it.
  const std::vector<std::string> leftover = app.remaining();
  const std::string commands = "the commands are " + CommandNames(app) + " (floorgen COMMAND --help for one)";
  // get_subcommands() here lists the commands that were parsed: with none the command is missing,
  // otherwise the error's own text is used.
  if (leftover.empty()) return app.get_subcommands().empty() ? "no command given: " + commands : error.what();
  const std::string& word = leftover.front();
  if (word.rfind('-', 0) == 0) {
    return "option '" + word + "' before the command: options follow the command they belong to; " + commands;
  }
  const std::optional<std::string> nearest = Nearest(app, word);
  return "unknown command '" + word + "'" + (nearest ? " (did you mean " + *nearest + "?)" : "") + ": " + commands;
}

}  // namespace varnak::cli
