#include "cli/command_line.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace varnak::cli {
namespace {

// A floorgen-like command line: generate and survey, each taking a kind,
// and, for a build with every optional feature, each of those too.
struct CommandLine {
  explicit CommandLine(bool everything) {
    app.require_subcommand(1);
    for (const char* name : {"generate", "survey"}) Command(name);
    if (!everything) return;
    for (const OptionalFeature& feature : OptionalFeatures()) {
      CLI::App* command = Command(feature.command);
      if (*feature.option != '\0') command->add_option(feature.option, value, "what it does");
    }
  }

  CLI::App* Command(const std::string& name) {
    for (CLI::App* command : app.get_subcommands(std::function<bool(CLI::App*)>{})) {
      if (command->get_name() == name) return command;
    }
    CLI::App* command = app.add_subcommand(name, "the " + name + " command");
    command->add_option("kind", value, "generator")->required();
    return command;
  }

  // The message floorgen would give, or nothing for a command line it runs.
  std::optional<std::string> Parse(const AbsentFeatures& absent, const std::string& line) {
    try {
      app.parse(line);
    } catch (const CLI::Success&) {
      return std::nullopt;
    } catch (const CLI::ParseError& e) {
      return ParseErrorMessage(app, absent, e);
    }
    return absent.Used();
  }

  CLI::App app{"floorgen"};
  std::string value;
};

// How a script author would use a feature: the command with a kind, or the
// option's command with a kind and the option with a value.
std::vector<std::string> Uses(const OptionalFeature& feature) {
  const std::string command = feature.command;
  if (*feature.option == '\0')
    return {command + " sector", command + " sector --seed 1 --out x", command + " --help", command};
  const std::string option = feature.option;
  return {command + " sector " + option + " x", command + " " + option + " x", command + " sector " + option};
}

// A build without the optional features answers each use of one with what
// to use instead, and keeps them out of its help.
TEST(AbsentFeatures, EachUseNamesTheAlternative) {
  for (const OptionalFeature& feature : OptionalFeatures()) {
    for (const std::string& use : Uses(feature)) {
      SCOPED_TRACE(use);
      CommandLine lacking(false);
      const AbsentFeatures absent(lacking.app, OptionalFeatures());
      EXPECT_EQ(lacking.Parse(absent, use), std::string(feature.instead));
    }
  }
  CommandLine lacking(false);
  const AbsentFeatures absent(lacking.app, OptionalFeatures());
  EXPECT_EQ(CommandNames(lacking.app), "generate, survey");
  const std::string help = lacking.app.help();
  for (const OptionalFeature& feature : OptionalFeatures()) {
    const std::string shown = *feature.option == '\0' ? std::string(feature.command) : feature.option;
    EXPECT_EQ(help.find(shown), std::string::npos) << help;
    if (*feature.option != '\0') {
      const std::string commandHelp = lacking.Command(feature.command)->help();
      EXPECT_EQ(commandHelp.find(feature.option), std::string::npos) << commandHelp;
    }
  }
  // A command line that uses none of them runs as before.
  EXPECT_EQ(lacking.Parse(absent, "survey sector"), std::nullopt);
}

// A build that has them runs them and lists them.
TEST(AbsentFeatures, PresentFeaturesAreLeftAlone) {
  for (const OptionalFeature& feature : OptionalFeatures()) {
    CommandLine full(true);
    const AbsentFeatures absent(full.app, OptionalFeatures());
    const std::string use = Uses(feature).front();
    EXPECT_EQ(full.Parse(absent, use), std::nullopt) << use;
    EXPECT_NE(CommandNames(full.app).find(feature.command), std::string::npos);
  }
}

TEST(AbsentFeatures, EveryAlternativeIsOneLine) {
  for (const OptionalFeature& feature : OptionalFeatures()) {
    const std::string instead = feature.instead;
    EXPECT_FALSE(instead.empty()) << feature.command << ' ' << feature.option;
    EXPECT_EQ(instead.find('\n'), std::string::npos) << instead;
  }
}

// A command line without a known command lists the commands the build has,
// and suggests the one a slip of the keys may have meant.
TEST(CommandLineMessages, MissingOrUnknownCommandListsTheCommands) {
  const std::string commands = "the commands are generate, survey (floorgen COMMAND --help for one)";
  const struct {
    std::string line;
    std::string message;
  } cases[] = {
      {"", "no command given: " + commands},
      {"draw sector", "unknown command 'draw': " + commands},
      {"genrate sector", "unknown command 'genrate' (did you mean generate?): " + commands},
      {"Survey sector", "unknown command 'Survey' (did you mean survey?): " + commands},
      {"sur sector", "unknown command 'sur' (did you mean survey?): " + commands},
      {"--seed 5", "option '--seed' before the command: options follow the command they belong to; " + commands},
      {"--seed 5 generate sector",
       "option '--seed' before the command: options follow the command they belong to; " + commands},
      {"extra generate sector", "unknown command 'extra': " + commands},
      // Below a command the parser's own message stands.
      {"generate", "kind is required"},
  };
  for (const auto& [line, message] : cases) {
    CommandLine lacking(false);
    const AbsentFeatures absent(lacking.app, OptionalFeatures());
    EXPECT_EQ(lacking.Parse(absent, line), message) << line;
  }
}

}  // namespace
}  // namespace varnak::cli
