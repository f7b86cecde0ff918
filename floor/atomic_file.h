#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace varnak {

// What became of a file write; reason is the system's words for a failure.
struct FileWriteOutcome {
  bool written = false;
  std::string reason;

  explicit operator bool() const { return written; }
};

// Replaces the file at path with bytes in one step: readers and later crashes
// see the previous file or the new one, never a part. The bytes go to a new
// temporary file beside path (created exclusively, links never followed),
// which is then renamed over path. Any failure removes the temporary file and
// leaves path as it was. The folder is never created.
//
// A read-only file at path is kept and the write fails: on Windows one with
// the read-only attribute; elsewhere one whose owner may not write it (for
// root too) or that this process's user may not write. A replaced file keeps
// its permission bits (on Windows its hidden, system and archive attributes).
// The first write of a process to a path, and again ten minutes after its
// last look, removes the temporary files of that path left by killed
// writers: older than a minute, of a process that is gone. A name too long
// for the temporary suffix gets a shortened stem with a hash of the name.
FileWriteOutcome WriteFileAtomically(std::string_view bytes, const char* path);

#if defined(_WIN32)
// When set, called each time a replacement finds the old file held by
// another program and is about to wait and try the rename again, on the
// writing thread. The writer's checks release their hold from it, rather
// than guessing how long to hold.
extern void (*gRenameRetryObserver)();
#endif

// Whether the file at path, when there is a regular one, may be replaced by
// the rules above: the reason when it is read-only.
FileWriteOutcome CheckReplaceable(const char* path);

// The same replacement for a file written piece by piece: Begin checks the
// file at path as above, removes leftovers and creates the temporary file
// with the old file's permission bits (and owner, where the process may give
// it); Write adds bytes; Commit puts the file in place, unless the target
// became read-only meanwhile. A failure, Abandon or destruction before Commit
// removes the temporary file and leaves path as it was.
class FileReplacement {
 public:
  FileReplacement();
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  FileWriteOutcome Begin(const std::string& path);
  FileWriteOutcome Write(std::string_view bytes);
  FileWriteOutcome Commit();
  void Abandon();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace varnak
