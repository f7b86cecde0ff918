/*
 * Starts programs with posix_spawn and either runs them to their end while collecting output, or
 * keeps one open to talk to line by line. The run-to-end functions differ in where standard output
 * goes and how long the child may run; they share one loop that polls the pipes, gives up at a
 * deadline and then reaps the child. The parent closes its copies of the child's pipe ends right
 * after the start, since a reader sees the end of output only once no writer is left. A session's
 * destructor kills a child that was not finished.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>

extern char** environ;

namespace varnak::testing {

namespace {

constexpr std::chrono::milliseconds kTimeout{120'000};

struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int fds[2];
    // O_CLOEXEC keeps both ends out of a spawned program, apart from the copies dup2 makes in
    // Spawn, which lose the flag. Without it a session's child would hold the write end of its own
    // input and never see that input end.
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
    read = fds[0];
    write = fds[1];
  }
};

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

constexpr int kClosed = -2;

// Starts command with the given descriptors as its standard input, output
// and error (-1 keeps the test's own; kClosed closes the output).
int Spawn(const std::vector<std::string>& command, int in, int out, int err) {
  // The pointers refer into command's strings, which outlive the call. command needs at least the
  // program's path: argv[0] is started as given, without a search of PATH.
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (in >= 0) posix_spawn_file_actions_adddup2(&actions, in, 0);
  if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, 1);
  if (out == kClosed) posix_spawn_file_actions_addclose(&actions, 1);
  if (err >= 0) posix_spawn_file_actions_adddup2(&actions, err, 2);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) throw std::runtime_error("cannot start " + command[0]);
  return pid;
}

int WaitExit(int pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child ended by a signal gives 128 plus its number, as in a shell: SIGKILL, 9, gives 137.
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace

std::vector<std::string> CommandLine(std::string_view launcher, const std::string& program,
                                     const std::vector<std::string>& args) {
  std::vector<std::string> command;
  while (!launcher.empty()) {
    const std::size_t end = launcher.find('|');
    // "emu|-x" gives "emu" and then "-x"; an empty word, as in "emu||-x", has end 0 and is
    // dropped.
    if (end != 0) command.emplace_back(launcher.substr(0, end));
    if (end == std::string_view::npos) break;
    launcher.remove_prefix(end + 1);
  }
  command.push_back(program);
  command.insert(command.end(), args.begin(), args.end());
  return command;
}

namespace {

// Runs command to its end with its standard output sent to outTarget (or
// collected when it is -1) and its standard error collected; killed when it
// runs past limit.
ChildResult RunCollecting(const std::vector<std::string>& command, int outTarget,
                          std::chrono::milliseconds limit = kTimeout) {
  Pipe out;
  Pipe err;
  const int pid = Spawn(command, -1, outTarget == -1 ? out.write : outTarget, err.write);
  CloseFd(out.write);
  CloseFd(err.write);
  // Nothing writes to this pipe when the output goes elsewhere. Its descriptor becomes -1, which
  // poll ignores, and open starts at 1 to match.
  if (outTarget != -1) CloseFd(out.read);

  ChildResult result;
  std::array<pollfd, 2> fds{{{out.read, POLLIN, 0}, {err.read, POLLIN, 0}}};
  std::array<std::string*, 2> sinks{&result.out, &result.err};
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int open = outTarget == -1 ? 2 : 1;
  while (open > 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      kill(pid, SIGKILL);
      result.hung = true;
      break;
    }
    // Waiting a second at most keeps the value within int; a failed or interrupted poll goes back
    // to the deadline check.
    if (poll(fds.data(), fds.size(), static_cast<int>(std::min<long long>(left.count(), 1000))) < 0) continue;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        CloseFd(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (pollfd& fd : fds) CloseFd(fd.fd);
  result.exitCode = WaitExit(pid);
  return result;
}

}  // namespace

ChildResult RunChild(const std::vector<std::string>& command) { return RunCollecting(command, -1); }

ChildResult RunChildWithin(const std::vector<std::string>& command, std::chrono::milliseconds deadline) {
  return RunCollecting(command, -1, deadline);
}

ChildResult RunChildOutputTo(const std::vector<std::string>& command, const char* outPath) {
  if (outPath == nullptr) return RunCollecting(command, kClosed);
  int out = open(outPath, O_WRONLY | O_CLOEXEC);
  if (out < 0) throw std::runtime_error(std::string("cannot open ") + outPath);
  ChildResult result = RunCollecting(command, out);
  CloseFd(out);
  return result;
}

ChildResult RunChildOutputToDescriptor(const std::vector<std::string>& command, int out) {
  return RunCollecting(command, out);
}

ChildResult RunChildIntoClosedPipe(const std::vector<std::string>& command) {
  Pipe pipe;
  // With the read end gone before the start, the child's first write finds no reader, which means
  // SIGPIPE or EPIPE.
  CloseFd(pipe.read);
  ChildResult result = RunCollecting(command, pipe.write);
  CloseFd(pipe.write);
  return result;
}

ChildSession::ChildSession(const std::vector<std::string>& command) {
  Pipe in;
  Pipe out;
  pid_ = Spawn(command, in.read, out.write, -1);
  close(in.read);
  close(out.write);
  in_ = in.write;
  out_ = out.read;
}

ChildSession::~ChildSession() {
  // Finish sets pid_ to -1, so a child already reaped is not signalled again.
  if (pid_ >= 0) {
    kill(pid_, SIGKILL);
    Finish();
  }
}

void ChildSession::WriteLine(const std::string& line) {
  const std::string text = line + "\n";
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(in_, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

std::string ChildSession::ReadLine() {
  const auto deadline = std::chrono::steady_clock::now() + kTimeout / 2;
  while (pending_.find('\n') == std::string::npos) {
    // out_ is -1 once the output has ended, so later calls return at once when no full line is
    // pending.
    if (out_ < 0 || std::chrono::steady_clock::now() > deadline) return "<end>";
    pollfd fd{out_, POLLIN, 0};
    if (poll(&fd, 1, 1000) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(out_, buffer, sizeof buffer);
    if (n <= 0) {
      CloseFd(out_);
      continue;
    }
    pending_.append(buffer, static_cast<std::size_t>(n));
  }
  const std::size_t end = pending_.find('\n');
  std::string line = pending_.substr(0, end);
  // One read can bring several lines: after "a\nb\n" this call returns "a" and leaves "b\n" for
  // the next.
  pending_.erase(0, end + 1);
  return line;
}

int ChildSession::Finish() {
  CloseFd(in_);
  // Closing the output before the wait keeps a child that is still writing from blocking on a full
  // pipe.
  CloseFd(out_);
  const int code = WaitExit(pid_);
  pid_ = -1;
  return code;
}

}  // namespace varnak::testing
