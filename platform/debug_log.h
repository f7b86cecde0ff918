#pragma once

#include <cstdio>

namespace varnak {

#if defined(__GNUC__)
#define VARNAK_PRINTF_FORMAT(format_index, first_arg) __attribute__((format(printf, format_index, first_arg)))
#else
#define VARNAK_PRINTF_FORMAT(format_index, first_arg)
#endif

// The extender's log facility: one log file per object in the working
// folder, held with writing denied to other openers. When the name is taken,
// the object falls back to the name with 0 to 4 appended; when none opens,
// messages reach only the standard output.
class IDebugLog {
 public:
  static constexpr int kFallbackNames = 5;

  explicit IDebugLog(const char* fileName);
  ~IDebugLog();
  IDebugLog(const IDebugLog&) = delete;
  IDebugLog& operator=(const IDebugLog&) = delete;

  // Formats printf-style and writes the text as one CR LF line, flushed at
  // once, and echoes it on the standard output.
  void Message(const char* format, ...) VARNAK_PRINTF_FORMAT(2, 3);

  bool HasFile() const { return file_ != nullptr; }

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace varnak
