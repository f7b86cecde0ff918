#pragma once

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
FileWriteOutcome WriteFileAtomically(std::string_view bytes, const char* path);

}  // namespace varnak
