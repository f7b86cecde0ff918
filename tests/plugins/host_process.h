#pragma once

#include <string>
#include <vector>

namespace varnak::testing {

// plugin-host run as a child process in the current working folder.
struct HostResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs plugin-host with args to its end and collects both outputs.
HostResult RunHost(const std::vector<std::string>& args);

// plugin-host kept running to talk to: its standard input is written line by
// line and its standard output read line by line (standard error passes
// through to the test's).
class HostSession {
 public:
  explicit HostSession(const std::vector<std::string>& args);
  ~HostSession();
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  void WriteLine(const std::string& line);
  // The next line of output without its line break; "<end>" at the end of the
  // output or when nothing arrives within a minute.
  std::string ReadLine();
  // Closes the host's input and waits for its exit code.
  int Finish();

 private:
  int pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string pending_;
};

}  // namespace varnak::testing
