#include "atomic_file.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace varnak {

namespace {

// Distinguishes the temporary files of one process's concurrent writers; the
// process id distinguishes processes. Every plug-in of a process has its own
// copy of this counter, so each starts from its own address and the time of
// first use, and a name that is taken all the same is skipped.
std::atomic<std::uint64_t> gTemporaryNumber{0};

std::uint64_t NextTemporaryNumber() {
  static const std::uint64_t start =
      (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&gTemporaryNumber)) << 20) ^
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return start + gTemporaryNumber.fetch_add(1, std::memory_order_relaxed);
}

#if !defined(_WIN32)
// Each thread writes under the same temporary name call after call (the file
// is renamed away each time), so a write creates no name the file system has
// not seen; a name found taken is left for a fresh number.
thread_local std::uint64_t tThreadTemporaryNumber = NextTemporaryNumber();
#endif

constexpr int kNameAttempts = 16;

// Room for the longest path the writer takes and the temporary name beside
// it; the names are built in place, so a write allocates nothing.
constexpr std::size_t kPathCapacity = 4096;
constexpr std::size_t kSuffixCapacity = 64;  // ".", process id, ".", number, ".tmp"

// The temporary file name for a target: the target's folder, then a dot, the
// target's name, a dot, the process id, a dot, a number and ".tmp".
class TemporaryName {
 public:
  // False when the target is too long to take a temporary name beside it.
  bool Start(std::string_view target, std::uint64_t processId) {
    if (target.size() + kSuffixCapacity > sizeof name_) return false;
    const std::size_t slash = target.find_last_of("/\\");
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    Append(target.substr(0, nameStart));
    Append(".");
    Append(target.substr(nameStart));
    Append(".");
    AppendNumber(processId);
    Append(".");
    prefixLength_ = length_;
    return true;
  }

  // The name with the given number; the previous number is replaced.
  const char* With(std::uint64_t number) {
    length_ = prefixLength_;
    AppendNumber(number);
    Append(".tmp");
    name_[length_] = '\0';
    return name_;
  }

  const char* Name() const { return name_; }

 private:
  void Append(std::string_view text) {
    std::memcpy(name_ + length_, text.data(), text.size());
    length_ += text.size();
  }
  void AppendNumber(std::uint64_t number) {
    length_ = static_cast<std::size_t>(std::to_chars(name_ + length_, name_ + sizeof name_, number).ptr - name_);
  }

  char name_[kPathCapacity + kSuffixCapacity];
  std::size_t length_ = 0;
  std::size_t prefixLength_ = 0;
};

FileWriteOutcome Failed(std::string reason) { return {false, std::move(reason)}; }

#if defined(_WIN32)

// The UTF-8 name as UTF-16 in place; false when it does not fit. A UTF-8
// name never takes more UTF-16 units than bytes, so kPathCapacity suffices.
using WideName = wchar_t[kPathCapacity + kSuffixCapacity];
bool Wide(const char* text, WideName& wide) {
  return MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, static_cast<int>(std::size(wide))) > 0;
}

std::string SystemReason(DWORD code) {
  char* buffer = nullptr;
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
  std::string reason = length > 0 && buffer != nullptr ? std::string(buffer, length) : std::string();
  if (buffer != nullptr) LocalFree(buffer);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' ')) reason.pop_back();
  if (reason.empty()) reason = "system error " + std::to_string(code);
  return reason;
}

std::uint64_t ProcessId() { return GetCurrentProcessId(); }

#else

std::string SystemReason(int code) { return std::strerror(code); }

std::uint64_t ProcessId() { return static_cast<std::uint64_t>(getpid()); }

#endif

}  // namespace

FileWriteOutcome WriteFileAtomically(std::string_view bytes, const char* path) {
  TemporaryName temporary;
#if defined(_WIN32)
  WideName wideTarget;
  WideName wideTemporary;
  if (!temporary.Start(path, ProcessId()) || !Wide(path, wideTarget)) {
    return Failed(SystemReason(ERROR_FILENAME_EXCED_RANGE));
  }
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; file == INVALID_HANDLE_VALUE; ++attempt) {
    if (!Wide(temporary.With(NextTemporaryNumber()), wideTemporary)) {
      return Failed(SystemReason(ERROR_FILENAME_EXCED_RANGE));
    }
    file = CreateFileW(wideTemporary, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD code = GetLastError();
      if (code != ERROR_FILE_EXISTS || attempt + 1 >= kNameAttempts) return Failed(SystemReason(code));
    }
  }

  auto abandon = [&](DWORD code) {
    DeleteFileW(wideTemporary);
    return Failed(SystemReason(code));
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(bytes.size() - done > (1u << 30) ? (1u << 30) : bytes.size() - done);
    DWORD wrote = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &wrote, nullptr)) {
      const DWORD code = GetLastError();
      CloseHandle(file);
      return abandon(code);
    }
    done += wrote;
  }
  if (!CloseHandle(file)) return abandon(GetLastError());

  // A reader holding the old file open without delete sharing blocks the
  // replacement for a moment; a few short retries ride that out.
  for (int attempt = 0;; ++attempt) {
    if (MoveFileExW(wideTemporary, wideTarget, MOVEFILE_REPLACE_EXISTING)) return {true, {}};
    const DWORD code = GetLastError();
    const bool busy = code == ERROR_SHARING_VIOLATION || code == ERROR_ACCESS_DENIED || code == ERROR_LOCK_VIOLATION;
    if (!busy || attempt >= 20) return abandon(code);
    Sleep(5);
  }
#else
  if (!temporary.Start(path, ProcessId())) return Failed(SystemReason(ENAMETOOLONG));
  // 0644 less the umask, as a plain create would give.
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    fd = open(temporary.With(tThreadTemporaryNumber), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) break;
    if (errno != EEXIST || attempt + 1 >= kNameAttempts) return Failed(SystemReason(errno));
    tThreadTemporaryNumber = NextTemporaryNumber();
  }

  auto abandon = [&](int code) {
    unlink(temporary.Name());
    return Failed(SystemReason(code));
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      const int code = errno;
      close(fd);
      return abandon(code);
    }
    done += static_cast<std::size_t>(wrote);
  }
  // No fsync: the rename alone is atomic for readers and for a killed
  // process, and a floor is cheap to make again after a power cut.
  if (close(fd) != 0) return abandon(errno);
  if (rename(temporary.Name(), path) != 0) return abandon(errno);
  return {true, {}};
#endif
}

}  // namespace varnak
