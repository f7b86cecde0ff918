// Where the tools' outputs go and how they are written, the same for every
// output of every tool: a regular file, or a name that is not taken yet, is
// replaced whole in one step by the floor file's rules (a read-only file is
// kept, a replaced one keeps its permission bits); a character device or
// FIFO (/dev/null, a pipe) is written directly and never replaced; an open
// descriptor ("-", /dev/stdout, /dev/fd/N and links to them) is written
// through, whatever it refers to; a symbolic link is followed to its last
// target, which these same rules then handle. A folder, a block device, a
// socket or a path whose folder is missing is refused.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "floor/atomic_file.h"

namespace varnak::cli {

struct OutputPlace {
  // kReplace: `path` is the file replaced, symbolic links followed.
  // kStream: `path` is the path as given, opened and written as it is.
  // kDescriptor: `descriptor` is written, `path` is the path as given.
  enum class Way { kReplace, kStream, kDescriptor };
  Way way = Way::kReplace;
  std::string path;
  int descriptor = -1;
};

// What an output path leads to, or the reason it cannot be written (a short
// phrase such as "it names a folder, not a file"). Looked at before any work,
// so a bad output (a read-only file too) is found before a long run.
struct OutputLookup {
  std::optional<OutputPlace> place;
  std::string reason;
};
OutputLookup LookUpOutput(const std::string& path);

// Writes bytes to the output at path by the rules above. On failure the
// reason is the system's words, and a replaced file is left as it was.
FileWriteOutcome WriteOutput(std::string_view bytes, const std::string& path);

// An output written piece by piece that still lands whole or not at all: a
// file is replaced by Finish, a device or descriptor is written as the
// pieces come. Destroying an unfinished output removes its temporary file
// and leaves the target as it was.
class StreamedOutput : private std::streambuf {
 public:
  StreamedOutput();
  ~StreamedOutput() override;
  StreamedOutput(const StreamedOutput&) = delete;
  StreamedOutput& operator=(const StreamedOutput&) = delete;

  // False with the reason when the output cannot be opened.
  bool Open(const std::string& path, std::string& reason);
  std::ostream& Stream() { return stream_; }
  // Puts the written pieces in place. False with the reason on failure.
  bool Finish(std::string& reason);

 private:
  int overflow(int c) override;
  int sync() override;
  bool Drain();

  std::vector<char> buffer_;
  std::ostream stream_;
  FileReplacement replacement_;
  bool replacing_ = false;
  int descriptor_ = -1;
  bool ownsDescriptor_ = false;
  std::string failure_;  // the first write's failure
};

// Whether two output paths lead to the same place: the same existing file
// however it is spelled or linked (a hard link too, and a descriptor open on
// it), the same new name, or the same descriptor.
bool SameOutput(const std::string& a, const std::string& b);

// The descriptor number that path names ("-" is standard output), or -1.
int OutputDescriptor(const std::string& path);

}  // namespace varnak::cli
