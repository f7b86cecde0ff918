#include "atomic_file.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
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

constexpr int kNameAttempts = 16;

std::string FolderPart(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string_view NamePart(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

FileWriteOutcome Failed(std::string reason) { return {false, std::move(reason)}; }

#if defined(_WIN32)

std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

std::string SystemReason(DWORD code) {
  char* buffer = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
      0, reinterpret_cast<char*>(&buffer), 0, nullptr);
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

std::string TemporaryFilePrefix(std::string_view name) {
  std::string prefix;
  prefix.reserve(name.size() + 2);
  prefix += '.';
  prefix.append(name);
  prefix += '.';
  return prefix;
}

FileWriteOutcome WriteFileAtomically(std::string_view bytes, const char* path) {
  const std::string target(path);
  std::string prefix = FolderPart(target);
  prefix.append(TemporaryFilePrefix(NamePart(target)));
  prefix.append(std::to_string(ProcessId()));
  prefix += '.';
  std::string temporary;
#if defined(_WIN32)
  const std::wstring wideTarget = Wide(target);
  std::wstring wideTemporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; file == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = prefix + std::to_string(NextTemporaryNumber()) + ".tmp";
    wideTemporary = Wide(temporary);
    file = CreateFileW(wideTemporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD code = GetLastError();
      if (code != ERROR_FILE_EXISTS || attempt + 1 >= kNameAttempts) return Failed(SystemReason(code));
    }
  }

  auto abandon = [&](DWORD code) {
    DeleteFileW(wideTemporary.c_str());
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
    if (MoveFileExW(wideTemporary.c_str(), wideTarget.c_str(), MOVEFILE_REPLACE_EXISTING)) return {true, {}};
    const DWORD code = GetLastError();
    const bool busy = code == ERROR_SHARING_VIOLATION || code == ERROR_ACCESS_DENIED || code == ERROR_LOCK_VIOLATION;
    if (!busy || attempt >= 20) return abandon(code);
    Sleep(5);
  }
#else
  // 0644 less the umask, as a plain create would give.
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temporary = prefix + std::to_string(NextTemporaryNumber()) + ".tmp";
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && (errno != EEXIST || attempt + 1 >= kNameAttempts)) return Failed(SystemReason(errno));
  }

  auto abandon = [&](int code) {
    unlink(temporary.c_str());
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
  if (rename(temporary.c_str(), target.c_str()) != 0) return abandon(errno);
  return {true, {}};
#endif
}

}  // namespace varnak
