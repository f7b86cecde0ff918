// The script declarations that the packages ship (packaging/scripts) against
// what the real plug-ins register when plugin-host loads them: the same
// classes, functions and types, written in the plain forms that the game's
// script compiler takes. The declarations are printed from the plug-ins'
// name table; this checks the printed text against the running plug-ins.
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "plugins/host_run.h"
#include "test_support.h"

namespace varnak {
namespace {

namespace fs = std::filesystem;

// One declaration file read as the game's compiler reads ours: its class
// line, its one native function and comments. Empty with a failure when the
// file holds anything else.
std::string DeclaredFunction(const fs::path& file) {
  const std::string text = testing::ReadFileBytes(file);
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80 || c == '\r' || c == '\t') {
      ADD_FAILURE() << file << ": only printable ASCII and LF line ends are kept in the repository";
      return {};
    }
  }
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  const std::string scriptClass = file.stem().string();
  if (line != "Scriptname " + scriptClass + " Hidden") {
    ADD_FAILURE() << file << ": the first line is not the class line of " << scriptClass << ": " << line;
    return {};
  }
  // "Int Function F(Int a, Int b) Global Native" as plugin-host lists a
  // registered function: "CLASS.F static Int(Int, Int)".
  const std::regex function(R"((\w+) Function (\w+)\((\w+) \w+, (\w+) \w+\) Global Native)");
  std::string declared;
  while (std::getline(lines, line)) {
    std::smatch match;
    if (line.empty() || line.starts_with("; ")) continue;
    if (!std::regex_match(line, match, function)) {
      ADD_FAILURE() << file << ": neither comment nor native function: " << line;
      return {};
    }
    if (!declared.empty()) {
      ADD_FAILURE() << file << ": a second function: " << line;
      return {};
    }
    declared = scriptClass + "." + match[2].str() + " static " + match[1].str() + "(" + match[3].str() + ", " +
               match[4].str() + ")";
  }
  if (declared.empty()) ADD_FAILURE() << file << ": no native function";
  if (!text.ends_with("\n")) ADD_FAILURE() << file << ": the last line has no line end";
  return declared;
}

TEST(ScriptDeclarations, DeclareExactlyWhatThePluginsRegister) {
  testing::ScopedWorkingFolder folder;
  const testing::ChildResult run = testing::RunHost({"--plugins", VARNAK_PLUGIN_FOLDER, "list"});
  ASSERT_EQ(run.exitCode, 0) << testing::Describe(run);
  std::set<std::string> registered;
  std::istringstream out(run.out);
  for (std::string line; std::getline(out, line);) {
    const std::size_t object = line.find(" object=");
    if (object != std::string::npos) registered.insert(line.substr(0, object));
  }
  ASSERT_EQ(registered.size(), 3u) << run.out;

  std::set<std::string> declared;
  for (const fs::directory_entry& entry : fs::directory_iterator(VARNAK_SCRIPT_DECLARATIONS)) {
    if (entry.path().extension() == ".psc") declared.insert(DeclaredFunction(entry.path()));
  }
  EXPECT_EQ(declared, registered);
}

// The guide's table of declarations quotes each function line as the file has it.
TEST(ScriptDeclarations, GuideQuotesEachDeclaration) {
  const std::string guide = testing::ReadFileBytes(VARNAK_GUIDE);
  int files = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(VARNAK_SCRIPT_DECLARATIONS)) {
    if (entry.path().extension() != ".psc") continue;
    ++files;
    std::istringstream lines(testing::ReadFileBytes(entry.path()));
    std::string function;
    for (std::string line; std::getline(lines, line);) {
      if (line.find(" Function ") != std::string::npos && !line.starts_with(";")) function = line;
    }
    const std::string scriptClass = entry.path().stem().string();
    EXPECT_NE(
        guide.find("`Data\\Scripts\\Source\\" + scriptClass + ".psc` | `" + scriptClass + "` | `" + function + "` |"),
        std::string::npos)
        << scriptClass << ": " << function;
  }
  EXPECT_EQ(files, 3);
}

}  // namespace
}  // namespace varnak
