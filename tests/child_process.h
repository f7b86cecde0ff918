#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace varnak::testing {

// A program run as a child process in the current working folder.
struct ChildResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// program with args, behind its launcher: the '|'-separated words of an
// emulator command when the tests run a foreign build, or nothing.
std::vector<std::string> CommandLine(std::string_view launcher, const std::string& program,
                                     const std::vector<std::string>& args);

// Runs command (the program's path first) to its end and collects both outputs.
ChildResult RunChild(const std::vector<std::string>& command);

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
