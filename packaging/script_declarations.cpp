// script-declarations: the declaration of each plug-in's script class in the
// game's script language, printed from the plug-ins' own name table
// (plugins/plugin_names.h). A script author compiles it with the game's
// script compiler; the mod package ships it as Data/Scripts/Source/<class>.psc.
//
//   script-declarations print CLASS   the declaration of CLASS
//   script-declarations write DIR     DIR/<class>.psc for every plug-in
//   script-declarations check DIR     fails unless DIR holds exactly those texts
//
// The texts have LF line ends; the install rules give them CR LF.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/plugin_names.h"
#include "shell/floor_call.h"

namespace varnak {
namespace {

// Comment lines stay within the width of a plain editor window.
constexpr std::size_t kCommentWidth = 78;

// text as "; " lines of at most kCommentWidth characters, broken at blanks.
void AppendComment(std::string& out, std::string_view text) {
  std::string line = ";";
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    if (line.size() > 1 && line.size() + 1 + word.size() > kCommentWidth) {
      out += line + "\n";
      line.resize(1);  // the ';' alone
    }
    line += ' ';
    line += word;
    start = end + 1;
  }
  out += line + "\n";
}

// The floor path as players and script authors write it on Windows.
std::string WindowsPath(const char* path) {
  std::string shown = path;
  for (char& c : shown) {
    if (c == '/') c = '\\';
  }
  return shown;
}

std::string Declaration(const PluginNames& names) {
  const std::string function = std::string(names.scriptClass) + "." + names.functionName;
  std::string out = std::string("Scriptname ") + names.scriptClass + " Hidden\n\n";
  AppendComment(out, "The native function of the SKSE plug-in " + std::string(names.scriptClass) +
                         ".dll, which adds it to the game's scripts when the game starts. Compile this file with "
                         "the game's script compiler and ship the compiled " +
                         names.scriptClass + ".pex (Data\\Scripts) with your mod, so that your scripts can call " +
                         function + ".");
  out += "\n";

  out += std::string(ScriptTypeKeyword(DungeonSignature::kResult)) + " Function " + names.functionName + "(";
  for (std::size_t i = 0; i < names.parameters.size(); ++i) {
    out += std::string(i > 0 ? ", " : "") + std::string(ScriptTypeKeyword(DungeonSignature::kParameters[i])) + " " +
           names.parameters[i].name;
  }
  out += ") Global Native\n";

  std::string what = std::string("Makes ") + names.floor + " and writes it to " + WindowsPath(names.floorPath) +
                     " below the game's folder";
  for (const PluginNames* other : kPlugins) {
    if (other != &names && std::string_view(other->floorPath) == names.floorPath) {
      what += std::string(", the file that ") + other->scriptClass + "." + other->functionName + " writes too";
    }
  }
  AppendComment(out, what + ".");
  const auto& [first, second] = names.parameters;
  if (std::string_view(first.meaning) == second.meaning) {
    AppendComment(out, std::string(first.name) + ", " + second.name + ": " + first.meaning + ".");
  } else {
    AppendComment(out, std::string(first.name) + ": " + first.meaning + ".");
    AppendComment(out, std::string(second.name) + ": " + second.meaning + ".");
  }
  AppendComment(out, "Returns " + std::to_string(ScriptResult(FloorResult::Written)) +
                         " when the new floor is in the file, " +
                         std::to_string(ScriptResult(FloorResult::NotWritten)) +
                         " when it was not written: the file then keeps the previous floor, and the plug-in's log "
                         "(skse_example_plugin.log, .log0 or .log1 in the game's folder) says why.");
  return out;
}

const PluginNames* FindPlugin(std::string_view scriptClass) {
  for (const PluginNames* names : kPlugins) {
    if (scriptClass == names->scriptClass) return names;
  }
  return nullptr;
}

std::string FileName(const std::string& dir, const PluginNames& names) {
  return dir + "/" + names.scriptClass + ".psc";
}

// Messages to standard error are said if they can be: the exit status tells
// the failure either way.
int Fail(const std::string& message) {
  (void)std::fprintf(stderr, "script-declarations: %s\n", message.c_str());
  return 1;
}

int Print(const std::string& scriptClass) {
  const PluginNames* names = FindPlugin(scriptClass);
  if (names == nullptr) {
    std::string known;
    for (const PluginNames* n : kPlugins) known += std::string(known.empty() ? "" : ", ") + n->scriptClass;
    return Fail("no plug-in has the script class '" + scriptClass + "' (choices: " + known + ")");
  }
  const std::string text = Declaration(*names);
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    return Fail("cannot write to the standard output");
  }
  return 0;
}

int Write(const std::string& dir) {
  for (const PluginNames* names : kPlugins) {
    const std::string path = FileName(dir, *names);
    const std::string text = Declaration(*names);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) return Fail("cannot write '" + path + "'");
  }
  return 0;
}

int Check(const std::string& dir) {
  int stale = 0;
  for (const PluginNames* names : kPlugins) {
    const std::string path = FileName(dir, *names);
    std::ifstream file(path, std::ios::binary);
    const std::string found{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (!file.is_open()) {
      (void)std::fprintf(stderr, "script-declarations: '%s' is missing\n", path.c_str());
      ++stale;
    } else if (found != Declaration(*names)) {
      (void)std::fprintf(stderr, "script-declarations: '%s' differs from the plug-in's names\n", path.c_str());
      ++stale;
    }
  }
  if (stale > 0) return Fail("run scripts/update-script-declarations.sh to rewrite them");
  return 0;
}

int Run(const std::vector<std::string>& args) {
  const char* usage = "usage: script-declarations print CLASS | write DIR | check DIR";
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    return std::puts(usage) < 0 ? 1 : 0;
  }
  if (args.size() != 2) return Fail(usage);
  if (args[0] == "print") return Print(args[1]);
  if (args[0] == "write") return Write(args[1]);
  if (args[0] == "check") return Check(args[1]);
  return Fail("unknown command '" + args[0] + "'; " + usage);
}

}  // namespace
}  // namespace varnak

int main(int argc, char** argv) {
  try {
    return varnak::Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    (void)std::fprintf(stderr, "script-declarations: %s\n", e.what());
    return 1;
  }
}
