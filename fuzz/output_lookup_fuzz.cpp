// Where floorgen's outputs go: any path is either a place or a reason, never
// both and never a crash, and the same-output check is symmetric and finds a
// place the same as itself however it is spelled. The paths are read in a
// scratch folder that holds one of each kind of name: a file, a hard link
// and a symbolic link to it, a link loop, a dangling link, a folder, a FIFO
// and a read-only file. Two lines of input are two paths. The target works
// in that folder, so give it its corpus by absolute paths (scripts/fuzz.sh
// does).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "tools/output_file.h"

using varnak::cli::LookUpOutput;
using varnak::cli::OutputPlace;
using varnak::cli::SameOutput;
using varnak::fuzz::Require;
namespace fs = std::filesystem;

namespace {

char folder[] = "/tmp/varnak-fuzz-output-XXXXXX";

void RemoveScratchFolder() {
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

void MakeScratchFolder() {
  Require(mkdtemp(folder) != nullptr, "a scratch folder is made");
  std::atexit(RemoveScratchFolder);
  fs::current_path(folder);
  std::ofstream("file") << "floor";
  std::ofstream("read-only") << "kept";
  fs::permissions("read-only", fs::perms::owner_read);
  fs::create_hard_link("file", "hard-link");
  fs::create_symlink("file", "link");
  fs::create_symlink("loop-b", "loop-a");
  fs::create_symlink("loop-a", "loop-b");
  fs::create_symlink("missing/name", "dangling");
  fs::create_directory("folder");
  Require(mkfifo("fifo", 0600) == 0, "a FIFO is made");
  // The kinds of spelling the fuzzer builds on: each must name the file.
  for (const char* same : {"hard-link", "link", "./file", "folder/../file"}) {
    Require(SameOutput("file", same), std::string("file and ") + same + " are one output");
  }
}

bool Ready() {
  MakeScratchFolder();
  return true;
}

void CheckOne(const std::string& path) {
  const varnak::cli::OutputLookup lookup = LookUpOutput(path);
  Require(lookup.place.has_value() != !lookup.reason.empty(), "'" + path + "' gives a place or a reason");
  if (!lookup.place) return;
  if (path == "-") Require(lookup.place->way == OutputPlace::Way::kDescriptor, "- is standard output");
  if (lookup.place->way == OutputPlace::Way::kStream) return;  // devices are written in turn, never one output
  Require(SameOutput(path, path), "'" + path + "' is the same output as itself");
  if (!path.empty() && path.front() != '/' && path != "-" && lookup.place->way == OutputPlace::Way::kReplace) {
    Require(SameOutput(path, "./" + path), "'" + path + "' is the same output as ./" + path);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = Ready();
  (void)ready;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  // Paths come from a command line, which holds no NUL: each ends at its first.
  const auto path = [](std::string_view text) { return std::string(text.substr(0, text.find('\0'))); };
  const std::string a = path(input.substr(0, newline));
  const std::string b = newline == std::string_view::npos ? "file" : path(input.substr(newline + 1));
  CheckOne(a);
  CheckOne(b);
  Require(SameOutput(a, b) == SameOutput(b, a), "'" + a + "' and '" + b + "': the same output either way round");
  return 0;
}
