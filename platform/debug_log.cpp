#include "debug_log.h"

#include <cstdarg>
#include <cstddef>
#include <string>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace varnak {

namespace {

// Opens name for writing, created or truncated, with writing denied to other
// openers; null when the name is taken or cannot be opened. Only a regular
// file is a log: a link at the name is never followed (it would send the
// lines, and the truncation, into whatever file it names), and a FIFO or a
// device is never waited on (a FIFO without a reader would stop the process
// at start-up). A regular file with a second name (a hard link) is refused
// too: truncating it would empty the other name's file. Any of those counts
// as a name that cannot be opened. The
// bytes are written as they are (the CR LF line ends are spelled out), so
// every platform writes the same file.
std::FILE* OpenExclusive(const char* name) {
#if defined(_WIN32)
  const int wideLength = MultiByteToWideChar(CP_UTF8, 0, name, -1, nullptr, 0);
  if (wideLength <= 0) return nullptr;
  std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
  if (MultiByteToWideChar(CP_UTF8, 0, name, -1, wide.data(), wideLength) <= 0) return nullptr;
  // Sharing read only denies writing to other openers. The reparse point
  // itself is opened, never its target, and refused below.
  const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool regular = GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) &&
                       (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0 &&
                       info.nNumberOfLinks == 1;
  if (!regular || !SetEndOfFile(handle)) {
    CloseHandle(handle);
    return nullptr;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    return nullptr;
  }
  std::FILE* file = _fdopen(fd, "wb");
  if (file == nullptr) _close(fd);
  return file;
#else
  // No share modes here: an exclusive lock on the open file stands in for
  // one. It is taken before truncating, so a second opener leaves the
  // holder's lines alone.
  const int fd = open(name, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1 || flock(fd, LOCK_EX | LOCK_NB) != 0 ||
      ftruncate(fd, 0) != 0) {
    close(fd);
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);  // the lines themselves are written as usual
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) close(fd);
  return file;
#endif
}

}  // namespace

IDebugLog::IDebugLog(const char* fileName) {
  file_ = OpenExclusive(fileName);
  for (int i = 0; file_ == nullptr && i < kFallbackNames; ++i) {
    char name[260];
    const int length = std::snprintf(name, sizeof name, "%s%d", fileName, i);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof name) break;  // a cut name would be another file
    file_ = OpenExclusive(name);
  }
}

IDebugLog::~IDebugLog() {
  // Every line was flushed as it was written; a failing close has no one
  // left to tell.
  if (file_ != nullptr) (void)std::fclose(file_);
}

void IDebugLog::Message(const char* format, ...) {
  // Formatted on the stack: a line needs nothing from the heap, so the log
  // still tells of a call that ran out of memory. A longer line is cut.
  char line[1024];
  va_list args;  // not std::va_list: clang's analyzer misses the va_start of that spelling
  va_start(args, format);
  const int formatted = std::vsnprintf(line, sizeof line - 2, format, args);
  va_end(args);
  std::size_t length = formatted < 0 ? 0 : static_cast<std::size_t>(formatted);
  if (length > sizeof line - 3) length = sizeof line - 3;

  // A line that cannot be written (a full disk, a closed standard output)
  // is dropped on purpose: the log is where problems are told, so there is
  // nowhere else to tell it, and the call that logs goes on regardless. The
  // next line is tried afresh.
  if (file_ != nullptr) {
    line[length] = '\r';
    line[length + 1] = '\n';
    (void)std::fwrite(line, 1, length + 2, file_);
    (void)std::fflush(file_);
  }
  line[length] = '\n';
  (void)std::fwrite(line, 1, length + 1, stdout);
  (void)std::fflush(stdout);
}

}  // namespace varnak
