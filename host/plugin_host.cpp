// plugin-host: stands in for the game process and its script extender. It
// loads plug-in libraries, runs their handshake with a loader record that its
// options set, lets the menu interface invoke their registration callbacks
// and calls registered script functions by name. The working folder is the
// game's: logs and floor files land below it.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <latch>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

#include "call_memory.h"
#include "console_words.h"
#include "extender.h"
#include "game_objects.h"
#include "host_error.h"
#include "script_arguments.h"
#include "tools/decimal_option.h"
#include "varnak_version.h"

namespace varnak::host {
namespace {

namespace fs = std::filesystem;

// The command line as parsed. The two versions stay text until Settings reads them, so a malformed
// one ends the run as a HostError with exit code 1, not as a usage error with 2.
struct Options {
  std::vector<std::string> plugins;
  std::string runtimeVersion = "09200000";
  bool editor = false;
  bool noMenuInterface = false;
  std::string menuVersion = "1";
  bool failingHeap = false;
  bool throwingHeap = false;
  bool throwingRegistry = false;
  bool throwingLoader = false;
  bool throwingMenu = false;
  bool failingCallMemory = false;
  bool noScriptMachine = false;
  bool noClassRegistry = false;
  bool noGameHeap = false;
  int registrationRounds = 1;
  int threads = 1;
  int repeat = 1;
  bool printTime = false;
  std::string function;
  std::string alsoFunction;
  std::vector<std::string> args;
};

// Goes to standard error, which leaves standard output to the results alone.
void Report(const std::string& line) { std::cerr << "plugin-host: " << line << '\n'; }

// The plug-in files named, folders opened to the plug-ins in them. A name
// that cannot be looked at says why, and a folder without a plug-in is an
// error: a host that loads nothing has nothing to check.
std::vector<fs::path> PluginFiles(const std::vector<std::string>& given) {
  std::vector<fs::path> files;
  for (const std::string& entry : given) {
    const fs::path path(entry);
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // A missing path can set the error as well; it is let through here and gets the plainer
    // message of the last branch.
    if (error && error != std::errc::no_such_file_or_directory) {
      throw HostError("cannot look at '" + entry + "': " + error.message());
    }
    if (fs::is_directory(status)) {
      std::vector<fs::path> found;
      fs::directory_iterator items(path, error);
      // Both the constructor and increment report through error, which ends the loop and is turned
      // into a HostError after it. An entry whose kind cannot be read sets only kindError: it is
      // skipped and the walk goes on.
      for (; !error && items != fs::directory_iterator(); items.increment(error)) {
        std::error_code kindError;
        if (items->is_regular_file(kindError) && items->path().extension() == kPluginSuffix) {
          found.push_back(items->path());
        }
      }
      if (error) throw HostError("cannot read the folder '" + entry + "': " + error.message());
      if (found.empty()) {
        throw HostError("no plug-in (a file ending in " + std::string(kPluginSuffix) + ") in the folder '" + entry +
                        "'");
      }
      // A directory is walked in no specified order. Sorting by name fixes the loading order, and
      // with it the plug-in handles and which of two functions registered under one name is found.
      // Only the folder's own files are sorted; the entries of the command line keep their order.
      std::sort(found.begin(), found.end(),
                [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
      files.insert(files.end(), found.begin(), found.end());
    } else if (fs::is_regular_file(status)) {
      files.push_back(path);
    } else if (fs::exists(status)) {
      throw HostError("'" + entry + "' is neither a plug-in file nor a folder");
    } else {
      throw HostError("no plug-in file or folder '" + entry + "'");
    }
  }
  return files;
}

// Turns the options into what the loader record and menu interface will show. Run calls it before
// anything is loaded, so a bad version stops the host with no plug-in code run.
HandshakeSettings Settings(const Options& options) {
  HandshakeSettings settings;
  const auto runtime = ParseHex32(options.runtimeVersion);
  if (!runtime) throw HostError("--runtime-version '" + options.runtimeVersion + "' is not 1 to 8 hexadecimal digits");
  const auto menu = ParseDecimal32(options.menuVersion);
  if (!menu) throw HostError("--menu-version '" + options.menuVersion + "' is not a number from 0 to 4294967295");
  settings.runtimeVersion = *runtime;
  settings.menuVersion = *menu;
  settings.editor = options.editor;
  settings.menuInterface = !options.noMenuInterface;
  settings.throwingLoader = options.throwingLoader;
  settings.throwingMenu = options.throwingMenu;
  return settings;
}

// Works for a refused plug-in too, since the descriptor is printed as the query left it. The
// handle and interface figures cover query and load together, because LoadPlugin returns after
// both: a plug-in that asks for its handle once and for no interface ends in "handleRequests=1
// interfaces=none".
std::string Describe(const PluginRecord& plugin) {
  std::ostringstream line;
  const PluginDescriptor& d = plugin.descriptor;
  line << plugin.path.filename().string() << ": query=" << (plugin.accepted ? "true" : "false")
       << " infoVersion=" << d.infoVersion << " name=";
  if (d.name != nullptr) {
    line << '"' << d.name << '"';
  } else {
    line << "null";
  }
  line << " version=" << d.version << " handleRequests=" << plugin.handleRequests << " interfaces=";
  if (plugin.interfacesAsked.empty()) line << "none";
  for (std::size_t i = 0; i < plugin.interfacesAsked.size(); ++i) {
    line << (i > 0 ? "," : "") << plugin.interfacesAsked[i];
  }
  return line.str();
}

void LoadPlugins(Extender& extender, const Options& options) {
  // The whole list is resolved before the first load, so one wrong path means that no plug-in is
  // loaded. A plug-in that refuses is no error: it is reported without a load line and the next
  // one follows.
  for (const fs::path& file : PluginFiles(options.plugins)) {
    const PluginRecord& plugin = extender.LoadPlugin(file);
    Report(Describe(plugin));
    if (plugin.loadCalled) {
      Report(file.filename().string() + ": load=" + (plugin.loadResult ? "true" : "false"));
    }
  }
}

// Result i belongs to registration i, because a round walks the registrations from the front and
// new ones are appended behind them. If one of two callbacks hands over a third, round one reports
// two lines and round two reports three.
void RunRegistrations(Extender& extender, const ClassRegistry& registry, int rounds) {
  for (int round = 0; round < rounds; ++round) {
    const std::vector<bool> results = extender.InvokeRegistrations();
    for (std::size_t i = 0; i < results.size(); ++i) {
      const MenuRegistration& registration = extender.Registrations()[i];
      const std::string plugin = registration.plugin != nullptr ? registration.plugin->path.filename().string() : "?";
      Report(plugin + ": registration \"" + registration.name + "\" callback=" + (results[i] ? "true" : "false"));
    }
  }
  // The registry's count covers the handshakes as well as the rounds, so it is read once at the
  // end.
  if (const int nulls = registry.NullRegistrations(); nulls > 0) {
    Report("warning: " + std::to_string(nulls) + " registration(s) without a native function object");
  }
}

// Splits at the first dot, so A.B.C means function B.C of class A. The object belongs to the
// registry, and the reference is good for as long as the registry lives.
NativeFunction& FindFunction(ClassRegistry& registry, const std::string& qualified) {
  const std::size_t dot = qualified.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == qualified.size()) {
    throw HostError("'" + qualified + "' is not CLASS.FUNCTION");
  }
  NativeFunction* function = registry.Find(qualified.substr(0, dot), qualified.substr(dot + 1));
  if (function == nullptr) throw HostError("no script function " + qualified + " is registered");
  return *function;
}

std::vector<ScriptArgument> ParseArguments(const std::vector<std::string>& texts) {
  std::vector<ScriptArgument> args;
  args.reserve(texts.size());
  for (const std::string& text : texts) args.push_back(ParseScriptArgument(text));
  return args;
}

// The command line as CLI11 gets it. Arguments of call such as "-inf" would
// read as options: when one follows the function name, a "--" goes before
// the arguments so that they stay positional.
std::vector<std::string> PositionalArguments(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  const auto call = std::find(words.begin(), words.end(), "call");
  // Without a call, or with a "--" already behind it, the words need no change except the
  // reversal.
  if (call == words.end() || std::find(call, words.end(), "--") != words.end()) {
    std::reverse(words.begin(), words.end());
    return words;
  }
  // Picks out words such as -inf or -nan, which from_chars reads to their end as a float. A minus
  // followed by a digit or a dot is left alone, so -2.5 alone brings in no "--", and -info fails
  // because reading stops before the o.
  const auto looksLikeOption = [](const std::string& word) {
    if (word.size() < 2 || word[0] != '-' || word[1] == '-') return false;
    float value = 0.0f;
    const auto [stop, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc{} && stop == word.data() + word.size() &&
           !std::isdigit(static_cast<unsigned char>(word[1])) && word[1] != '.';
  };
  // Options of call (--also, --help) may stand before the function name.
  auto function = call + 1;
  // Steps over --also together with its value, and over other options singly. In "call --also A.B
  // C.D -inf" it stops at C.D, and the words become "call --also A.B C.D -- -inf". The end test
  // keeps a final --also without a value from stepping past the end.
  while (function != words.end() && function->starts_with("-") && !looksLikeOption(*function)) {
    function += *function == "--also" && function + 1 != words.end() ? 2 : 1;
  }
  // Everything behind the inserted "--" is an argument, so with such values --also has to stand
  // before the function name. The insertion invalidates both iterators, which are not used again.
  if (function != words.end() && std::any_of(function + 1, words.end(), looksLikeOption)) {
    words.insert(function + 1, "--");
  }
  std::reverse(words.begin(), words.end());  // CLI11 takes the vector back to front
  return words;
}

void PrintClock(const char* when) {
  Report(std::string("clock ") + when + "=" + std::to_string(static_cast<long long>(std::time(nullptr))));
}

// threads x repeat calls, all threads released at once; results are printed
// in thread order once every call has returned.
void Call(ClassRegistry& registry, const Options& options) {
  // Names and arguments are resolved here on the calling thread, where a HostError still reaches
  // Run with its reason; one thrown inside a worker is reduced to an empty result.
  NativeFunction& function = FindFunction(registry, options.function);
  const std::vector<ScriptArgument> args = ParseArguments(options.args);
  CheckArgumentCount(function, args.size());
  // Without --also both references name the same function, so the workers need no special case.
  NativeFunction& also = options.alsoFunction.empty() ? function : FindFunction(registry, options.alsoFunction);
  CheckArgumentCount(also, args.size());

  const auto threads = static_cast<std::size_t>(options.threads);
  const auto repeat = static_cast<std::size_t>(options.repeat);
  // Holds one slot per call, sized before the threads start and never resized. Each worker writes
  // only its own stretch, so no lock is needed: with 2 threads and 3 repeats, thread 1 fills slots
  // 3 to 5.
  std::vector<std::optional<ScriptValue>> results(threads * repeat);
  // Counts the workers only. The calling thread does not arrive, so the count must equal the
  // number of threads started, or they would wait for good.
  std::latch start(static_cast<std::ptrdiff_t>(threads));
  if (options.printTime) PrintClock("before");
  {
    // The jthreads join when this vector is destroyed at the end of the block. That is the wait
    // for all calls, so results, start and args must be declared outside it, and reading the
    // results or the second clock must come after it.
    std::vector<std::jthread> workers;
    for (std::size_t t = 0; t < threads; ++t) {
      workers.emplace_back([&, t] {
        NativeFunction& mine = t % 2 == 1 ? also : function;
        start.arrive_and_wait();
        for (std::size_t i = 0; i < repeat; ++i) {
          // An exception that leaves a thread's function ends the process, so a HostError must
          // stop here. The thread goes on with its next repeat.
          try {
            results[t * repeat + i] = CallScriptFunction(mine, args);
          } catch (const HostError&) {
            // left empty: reported below
          }
        }
      });
    }
  }
  if (options.printTime) PrintClock("after");
  for (const auto& result : results) {
    // The first empty slot ends the printing; results before it have already been written, and the
    // run exits with 1.
    if (!result) throw HostError(options.function + " failed to run");
    std::cout << FormatScriptValue(*result) << '\n';
  }
  std::cout.flush();
}

// Prints in registration order and includes functions that a later one of the same name hides from
// Find; the object address tells such entries apart.
void List(const ClassRegistry& registry) {
  for (const NativeFunction* function : registry.Functions()) {
    std::cout << function->ClassName() << '.' << function->Name() << ' ' << (function->IsStatic() ? "static " : "")
              << ScriptTypeName(function->ResultType()) << '(';
    for (std::uint32_t i = 0; i < function->ParamCount(); ++i) {
      std::cout << (i > 0 ? ", " : "") << ScriptTypeName(function->ParamType(i));
    }
    std::cout << ") object=" << static_cast<const void*>(function) << '\n';
  }
  std::cout.flush();
}

// One call per line of the standard input, "CLASS.FUNCTION ARGS...", each
// answered with one line: the result, or "error: " and the reason.
void Console(ClassRegistry& registry) {
  std::string line;
  while (std::getline(std::cin, line)) {
    try {
      // Splitting happens inside the try, so a malformed line is answered with an error and the
      // next line is still read.
      std::vector<std::string> texts = ConsoleWords(line);
      // A blank line gets no answer, which a program that pairs lines with answers must allow for.
      if (texts.empty()) continue;
      const std::string qualified = texts.front();
      texts.erase(texts.begin());
      const std::vector<ScriptArgument> args = ParseArguments(texts);
      // The flush of endl matters: a program on the other end of a pipe may wait for this answer
      // before it sends its next line.
      std::cout << FormatScriptValue(CallScriptFunction(FindFunction(registry, qualified), args)) << std::endl;
    } catch (const HostError& e) {
      std::cout << "error: " << e.what() << std::endl;
    }
  }
}

// Parses the command line, then loads and calls, then checks that the output arrived. It returns 2
// for a usage error, 1 for a HostError or lost output and 0 otherwise; a warning does not change
// the result.
int Run(int argc, char** argv) {
  CLI::App app{
      "plugin-host: load varnak plug-ins as the game and its script extender would, and call their script functions"};
  Options options;
  app.set_version_flag("--version", std::string("plugin-host ") + kVersion, "print the version and exit");
  app.add_option("--plugins", options.plugins, "plug-in files, or folders whose plug-ins load in name order")
      ->required()
      ->expected(1, -1);
  app.add_option("--runtime-version", options.runtimeVersion, "game runtime version, hexadecimal (default 09200000)");
  app.add_flag("--editor", options.editor, "load as the game's editor");
  app.add_flag("--no-menu-interface", options.noMenuInterface, "offer no menu (Scaleform) interface");
  app.add_option("--menu-version", options.menuVersion, "menu interface version (default 1)");
  app.add_flag("--failing-heap", options.failingHeap, "the game heap supplies no memory");
  app.add_flag("--throwing-heap", options.throwingHeap, "the game heap throws instead of supplying memory");
  app.add_flag("--throwing-registry", options.throwingRegistry,
               "the script class registry throws instead of registering a function");
  app.add_flag("--throwing-loader", options.throwingLoader, "the loader's plug-in-handle operation throws");
  app.add_flag("--throwing-menu", options.throwingMenu, "the menu interface's register operation throws");
  app.add_flag("--failing-call-memory", options.failingCallMemory,
               "allocations inside script calls fail with std::bad_alloc (reaches plug-ins on ELF systems)");
  app.add_flag("--no-script-machine", options.noScriptMachine, "offer the plug-ins no script machine");
  app.add_flag("--no-class-registry", options.noClassRegistry, "the script machine offers no class registry");
  app.add_flag("--no-game-heap", options.noGameHeap, "offer the plug-ins no game heap");
  // Zero is allowed here, unlike for threads and repeats: the plug-ins load but no registration
  // callback is invoked.
  app.add_option("--registration-rounds", options.registrationRounds,
                 "how often the menus invoke every registration callback (default 1)")
      ->transform(varnak::cli::DecimalNumber())
      ->check(CLI::Range(0, 100));
  app.add_option("--threads", options.threads, "threads that call at once (default 1)")
      ->transform(varnak::cli::DecimalNumber())
      ->check(CLI::Range(1, 64));
  // The two upper limits bound the result slots of Call at 64 x 100000 = 6400000, all held until
  // the last thread is done.
  app.add_option("--repeat", options.repeat, "calls per thread (default 1)")
      ->transform(varnak::cli::DecimalNumber())
      ->check(CLI::Range(1, 100000));
  app.add_flag("--print-time", options.printTime, "print the clock in seconds before and after the calls");

  CLI::App* call = app.add_subcommand("call", "call a script function and print its results");
  call->add_option("function", options.function, "CLASS.FUNCTION")->required();
  call->add_option("args", options.args, "script values: 3, -2.5, -inf, true, \"text\", none");
  call->add_option("--also", options.alsoFunction,
                   "CLASS.FUNCTION that the odd-numbered threads call instead, with the same arguments");
  CLI::App* list = app.add_subcommand("list", "print the registered script functions");
  CLI::App* console = app.add_subcommand("console", "call script functions given line by line on standard input");
  // With no subcommand the run ends after the handshakes and registration rounds.
  app.require_subcommand(0, 1);

  try {
    app.parse(PositionalArguments(argc, argv));
  } catch (const CLI::Success& e) {  // --help, --version
    // CLI::Success derives from CLI::ParseError, so this handler must stand first, or --help would
    // end as a usage error.
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    Report(e.what());
    return 2;
  }

  try {
    const HandshakeSettings settings = Settings(options);
    // The setting acts only on a thread inside a ScriptCallScope, so switching it on this early
    // does not make the host's own loading fail.
    SetCallMemoryFails(options.failingCallMemory);
    // When both heap options are given, throwing wins. The heap lives outside the block below
    // because the registry frees into it on destruction and its count is read after that.
    ProcessHeap heap(options.throwingHeap  ? HeapFault::kThrows
                     : options.failingHeap ? HeapFault::kNoMemory
                                           : HeapFault::kNone);
    {
      ScriptMachine vm(heap, options.throwingRegistry, !options.noClassRegistry);
      // Must come before the first plug-in is loaded, since plug-in code can run from then on.
      // Withholding the script machine leaves vm itself in place with whatever its registry holds,
      // so list and call still work on it.
      PublishGameObjects(options.noScriptMachine ? nullptr : &vm, options.noGameHeap ? nullptr : &heap);
      // Destruction runs backwards: first the extender, then this guard, then vm. The singletons
      // are thus withdrawn while vm and heap still exist, also when a HostError leaves the block.
      struct Withdraw {
        ~Withdraw() { PublishGameObjects(nullptr, nullptr); }
      } withdraw;

      Extender extender(settings);
      LoadPlugins(extender, options);
      RunRegistrations(extender, vm.Registry(), options.registrationRounds);

      if (call->parsed()) Call(vm.Registry(), options);
      if (list->parsed()) List(vm.Registry());
      if (console->parsed()) Console(vm.Registry());
    }
    // The registry has returned what it kept; anything else a plug-in took
    // from the game heap and dropped.
    if (const int lost = heap.Outstanding(); lost > 0) {
      Report("warning: " + std::to_string(lost) + " game-heap block(s) never returned");
    }
  } catch (const HostError& e) {
    Report(e.what());
    return 1;
  }
  // Results that did not reach the output are a failure, not a quiet success.
  std::cout.flush();
  // Flushing brings a failed buffered write to light while the exit code can still show it. The
  // stream and C's stdout are both checked, as each keeps its own error state.
  if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    Report("cannot write the results to standard output");
    return 1;
  }
  return 0;
}

}  // namespace

// A descriptor 0, 1 or 2 that the parent left closed would be taken by the
// first file opened (a plug-in's log), and output meant for the terminal
// would land in it: such descriptors get /dev/null. Standard output gets it
// read-only, so that results written there fail and the run reports them
// lost instead of passing for a success.
void OpenStandardDescriptors() {
#if !defined(_WIN32)
  // Goes upwards because open returns the lowest free descriptor: with 0 and 1 closed, the first
  // open yields 0 and the second 1. The descriptor then already is the wanted one and must stay
  // open; dup2 serves the case where it is not.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      const int opened = open("/dev/null", fd == 2 ? O_WRONLY : O_RDONLY);
      if (opened >= 0 && opened != fd) {
        dup2(opened, fd);
        close(opened);
      }
    }
  }
#endif
}

}  // namespace varnak::host

int main(int argc, char** argv) {
  // Has to run before anything opens a file, or that file could already have taken a closed
  // descriptor.
  varnak::host::OpenStandardDescriptors();
  try {
    // Run handles HostError itself; other standard exceptions, such as std::bad_alloc, end here
    // with the same exit code 1.
    return varnak::host::Run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "plugin-host: " << e.what() << '\n';
    return 1;
  }
}
