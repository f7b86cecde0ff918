#include "debug_log.h"

#include <cstdarg>
#include <string>

#if defined(_WIN32)
#include <share.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace varnak {

namespace {

// Opens name for writing, created or truncated, with writing denied to other
// openers; null when the name is taken or cannot be opened. The bytes are
// written as they are (the CR LF line ends are spelled out), so every
// platform writes the same file.
std::FILE* OpenExclusive(const char* name) {
#if defined(_WIN32)
  return _fsopen(name, "wb", _SH_DENYWR);
#else
  // No share modes here: an exclusive lock on the open file stands in for
  // one. It is taken before truncating, so a second opener leaves the
  // holder's lines alone.
  const int fd = open(name, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 || ftruncate(fd, 0) != 0) {
    close(fd);
    return nullptr;
  }
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) close(fd);
  return file;
#endif
}

std::string FormatText(const char* format, std::va_list args) {
  std::va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, args);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

}  // namespace

IDebugLog::IDebugLog(const char* fileName) {
  file_ = OpenExclusive(fileName);
  for (int i = 0; file_ == nullptr && i < kFallbackNames; ++i) {
    char name[260];
    std::snprintf(name, sizeof name, "%s%d", fileName, i);
    file_ = OpenExclusive(name);
  }
}

IDebugLog::~IDebugLog() {
  if (file_ != nullptr) std::fclose(file_);
}

void IDebugLog::Message(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string text = FormatText(format, args);
  va_end(args);

  if (file_ != nullptr) {
    text += "\r\n";
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fflush(file_);
    text.resize(text.size() - 2);
  }
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace varnak
