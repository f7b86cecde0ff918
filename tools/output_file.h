// Where the tools' outputs go and how they are written, the same for every
// output of every tool: a regular file, or a name that is not taken yet, is
// replaced whole in one step; a character device, FIFO or socket (/dev/null,
// /dev/stdout, a pipe) is written directly and never replaced; a symbolic
// link is followed to its last target, which these same rules then handle.
// A folder, a block device or a path whose folder is missing is refused.
#pragma once

#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "floor/atomic_file.h"

namespace varnak::cli {

struct OutputPlace {
  // kReplace: `path` is the file replaced, symbolic links followed.
  // kStream: `path` is the path as given, opened and written as it is.
  enum class Way { kReplace, kStream };
  Way way = Way::kReplace;
  std::string path;
};

// What an output path leads to, or the reason it cannot be written (a short
// phrase such as "it names a folder, not a file"). Looked at before any work,
// so a bad output is found before a long run.
struct OutputLookup {
  std::optional<OutputPlace> place;
  std::string reason;
};
OutputLookup LookUpOutput(const std::string& path);

// Writes bytes to the output at path by the rules above. On failure the
// reason is the system's words, and a replaced file is left as it was.
FileWriteOutcome WriteOutput(std::string_view bytes, const std::string& path);

// An output written piece by piece that still lands whole or not at all: the
// pieces go to a temporary file in the target's folder, which Finish renames
// over the target. A device is written directly. Destroying an unfinished
// output removes its temporary file and leaves the target as it was.
class StreamedOutput {
 public:
  StreamedOutput() = default;
  ~StreamedOutput();
  StreamedOutput(const StreamedOutput&) = delete;
  StreamedOutput& operator=(const StreamedOutput&) = delete;

  // False with the reason when the output cannot be opened.
  bool Open(const std::string& path, std::string& reason);
  std::ostream& Stream() { return stream_; }
  // Puts the written pieces in place. False with the reason on failure.
  bool Finish(std::string& reason);

 private:
  std::ofstream stream_;
  std::string temporary_;  // empty when written directly
  std::string target_;
};

// Whether two output paths lead to the same file: the same existing file
// however it is spelled or linked, or the same new name.
bool SameOutput(const std::string& a, const std::string& b);

}  // namespace varnak::cli
