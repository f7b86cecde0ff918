#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace varnak::testing {

// A program run as a child process in the current working folder.
struct ChildResult {
  int exitCode = -1;
  std::string out;
  std::string err;
  bool hung = false;  // still running at its deadline, and killed
};

// How long a child that has to answer at once (a refusal, a start) may run
// before it counts as hung: room for a sanitizer's or an emulator's start,
// yet a hang fails in seconds with its own message, not at the test's limit.
inline constexpr std::chrono::milliseconds kPromptExit{10'000};

// program with args, behind its launcher: the '|'-separated words of an
// emulator command when the tests run a foreign build, or nothing.
std::vector<std::string> CommandLine(std::string_view launcher, const std::string& program,
                                     const std::vector<std::string>& args);

// Runs command (the program's path first) to its end and collects both outputs.
ChildResult RunChild(const std::vector<std::string>& command);

// As RunChild, killing the child when it runs past deadline (then hung is set).
ChildResult RunChildWithin(const std::vector<std::string>& command, std::chrono::milliseconds deadline);

// As RunChild, with the child's standard output going to the file or device
// at outPath, or closed when outPath is null; only its standard error is
// collected.
ChildResult RunChildOutputTo(const std::vector<std::string>& command, const char* outPath);

// As RunChildOutputTo, with the child's standard output a copy of the open
// descriptor out.
ChildResult RunChildOutputToDescriptor(const std::vector<std::string>& command, int out);

// As RunChildOutputTo, with the child's standard output a pipe whose reader
// is already gone, as in `command | true`.
ChildResult RunChildIntoClosedPipe(const std::vector<std::string>& command);

// A child kept running to talk to: its standard input is written line by
// line and its standard output read line by line (standard error passes
// through to the test's).
class ChildSession {
 public:
  explicit ChildSession(const std::vector<std::string>& command);
  ~ChildSession();
  ChildSession(const ChildSession&) = delete;
  ChildSession& operator=(const ChildSession&) = delete;

  void WriteLine(const std::string& line);
  // The next line of output without its line break; "<end>" at the end of the
  // output or when nothing arrives within a minute.
  std::string ReadLine();
  // Closes the child's input and waits for its exit code.
  int Finish();

 private:
  int pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string pending_;
};

}  // namespace varnak::testing
