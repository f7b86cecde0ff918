#include "atomic_file.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <iterator>
#include <memory>
#include <mutex>
#include <utility>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>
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

// The longest name of one folder entry: NAME_MAX bytes on POSIX systems, 255
// UTF-16 units on Windows (which 255 UTF-8 bytes never exceed).
constexpr std::size_t kNameMax = 255;
// What a temporary name adds to its stem: a dot before it, a dot, the process
// id (a 32-bit number: at most ten digits), a dot, the number (at most
// twenty digits) and ".tmp".
constexpr std::size_t kTemporaryAddition = 1 + 1 + 10 + 1 + 20 + 4;
constexpr std::size_t kStemMax = kNameMax - kTemporaryAddition;
constexpr std::size_t kHashDigits = 16;

// FNV-1a: tells apart the long names that share a shortened stem.
std::uint64_t NameHash(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

// The temporary file name for a target: the target's folder, then a dot, the
// stem, a dot, the process id, a dot, a number and ".tmp". The stem is the
// target's name; a name too long to leave room for the rest is cut (never
// inside a UTF-8 character) and followed by "~" and a hash of the whole name,
// so the temporary name stays within kNameMax and still names its target.
class TemporaryName {
 public:
  // False when the target is too long to take a temporary name beside it.
  bool Start(std::string_view target, std::uint64_t processId) {
    if (target.size() + kSuffixCapacity > sizeof name_) return false;
    const std::size_t slash = target.find_last_of("/\\");
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    Append(target.substr(0, nameStart));
    folderLength_ = length_;
    Append(".");
    AppendStem(target.substr(nameStart));
    Append(".");
    sharedLength_ = length_;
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

  // The target's folder as written in the path, "" for the working folder.
  std::string_view Folder() const { return {name_, folderLength_}; }
  // What the temporary names of this target in every process start with:
  // the dot, the stem and the dot before the process id.
  std::string_view SharedPrefix() const { return {name_ + folderLength_, sharedLength_ - folderLength_}; }
  // Folder and shared prefix: one key per target.
  std::string_view Target() const { return {name_, sharedLength_}; }

 private:
  void Append(std::string_view text) {
    std::memcpy(name_ + length_, text.data(), text.size());
    length_ += text.size();
  }
  void AppendNumber(std::uint64_t number) {
    length_ = static_cast<std::size_t>(std::to_chars(name_ + length_, name_ + sizeof name_, number).ptr - name_);
  }
  void AppendStem(std::string_view name) {
    if (name.size() <= kStemMax) {
      Append(name);
      return;
    }
    std::size_t keep = kStemMax - 1 - kHashDigits;
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    Append(name.substr(0, keep));
    Append("~");
    const std::uint64_t hash = NameHash(name);
    for (std::size_t i = 0; i < kHashDigits; ++i) {
      name_[length_++] = "0123456789abcdef"[(hash >> (4 * (kHashDigits - 1 - i))) & 0xF];
    }
  }

  char name_[kPathCapacity + kSuffixCapacity];
  std::size_t length_ = 0;
  std::size_t folderLength_ = 0;
  std::size_t sharedLength_ = 0;
  std::size_t prefixLength_ = 0;
};

// Whether entry is a temporary file of the target whose shared prefix is
// given: the prefix, the process id, a dot, the number and ".tmp", nothing
// else. The owning process id goes to owner.
bool IsTemporaryOf(std::string_view entry, std::string_view shared, std::uint64_t& owner) {
  if (!entry.starts_with(shared)) return false;
  entry.remove_prefix(shared.size());
  const char* const end = entry.data() + entry.size();
  const auto [afterOwner, ownerError] = std::from_chars(entry.data(), end, owner);
  if (ownerError != std::errc{} || afterOwner == entry.data() || afterOwner == end || *afterOwner != '.') {
    return false;
  }
  std::uint64_t number = 0;
  const auto [afterNumber, numberError] = std::from_chars(afterOwner + 1, end, number);
  return numberError == std::errc{} && afterNumber != afterOwner + 1 &&
         std::string_view(afterNumber, static_cast<std::size_t>(end - afterNumber)) == ".tmp";
}

// A write renames its temporary file away within a millisecond; one that is
// older than this and whose process is gone was left by a killed process.
constexpr int kStaleSeconds = 60;

// Leftovers are looked for on the first write of a process to a target and
// again on the first write after this long: never on every write, which
// would read the folder each time.
constexpr auto kSweepInterval = std::chrono::minutes(10);

bool SweepDue(std::string_view target) {
  struct Swept {
    std::uint64_t key = 0;
    std::chrono::steady_clock::time_point last{};
  };
  static std::mutex mutex;
  static std::array<Swept, 64> swept;
  static std::size_t used = 0;
  const std::uint64_t key = NameHash(target);
  const auto now = std::chrono::steady_clock::now();
  const std::scoped_lock lock(mutex);
  for (std::size_t i = 0; i < used; ++i) {
    if (swept[i].key != key) continue;
    if (now - swept[i].last < kSweepInterval) return false;
    swept[i].last = now;
    return true;
  }
  // A process of ours writes a handful of targets; past the table's size the
  // target swept longest ago gives up its place.
  std::size_t slot = used;
  if (used < swept.size()) {
    ++used;
  } else {
    slot = 0;
    for (std::size_t i = 1; i < swept.size(); ++i) {
      if (swept[i].last < swept[slot].last) slot = i;
    }
  }
  swept[slot] = {key, now};
  return true;
}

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

bool ProcessRuns(std::uint64_t id) {
  if (id > 0xFFFFFFFFu) return false;
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
  if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;  // there, but not ours to look at
  DWORD code = 0;
  const bool runs = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
  CloseHandle(process);
  return runs;
}

// Removes the temporary files of the target that killed processes left: older
// than kStaleSeconds and owned by this process or one that no longer runs.
void RemoveStaleTemporaries(const TemporaryName& temporary) {
  WideName pattern;
  char narrow[kPathCapacity + kSuffixCapacity];
  const std::string_view target = temporary.Target();
  std::memcpy(narrow, target.data(), target.size());
  std::memcpy(narrow + target.size(), "*", 2);
  if (!Wide(narrow, pattern)) return;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileExW(pattern, FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  FILETIME nowTime{};
  GetSystemTimeAsFileTime(&nowTime);
  const auto ticks = [](const FILETIME& t) { return (std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime; };
  const std::uint64_t cutoff = ticks(nowTime) - std::uint64_t{kStaleSeconds} * 10'000'000u;
  const std::uint64_t self = ProcessId();
  const std::string_view folder = temporary.Folder();
  do {
    char entry[kNameMax * 3 + 1];
    if (WideCharToMultiByte(CP_UTF8, 0, found.cFileName, -1, entry, sizeof entry, nullptr, nullptr) <= 0) continue;
    std::uint64_t owner = 0;
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ||
        !IsTemporaryOf(entry, temporary.SharedPrefix(), owner) || ticks(found.ftLastWriteTime) > cutoff ||
        (owner != self && ProcessRuns(owner))) {
      continue;
    }
    const std::size_t entryLength = std::strlen(entry);
    if (folder.size() + entryLength + 1 > sizeof narrow) continue;
    std::memcpy(narrow, folder.data(), folder.size());
    std::memcpy(narrow + folder.size(), entry, entryLength + 1);
    WideName leftover;
    if (Wide(narrow, leftover)) DeleteFileW(leftover);
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

#else

// strerror may share one buffer between threads, and several threads write
// at once; strerror_r has two forms: glibc's returns the text (not always in
// the buffer), POSIX's fills the buffer and returns 0 on success.
[[maybe_unused]] const char* ReasonText(const char* text, const char* /*buffer*/) { return text; }
[[maybe_unused]] const char* ReasonText(int failed, const char* buffer) {
  return failed == 0 ? buffer : "unknown error";
}

std::string SystemReason(int code) {
  char buffer[256] = "";
  return ReasonText(strerror_r(code, buffer, sizeof buffer), buffer);
}

std::uint64_t ProcessId() { return static_cast<std::uint64_t>(getpid()); }

bool ProcessRuns(std::uint64_t id) {
  if (id == 0 || id > 0x7FFFFFFF) return false;
  return kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

// Removes the temporary files of the target that killed processes left: older
// than kStaleSeconds and owned by this process or one that no longer runs.
// (A process of another PID namespace sharing the folder may look gone; its
// write of the moment is younger than kStaleSeconds all the same.)
void RemoveStaleTemporaries(const TemporaryName& temporary) {
  char folder[kPathCapacity + 2];
  const std::string_view written = temporary.Folder();
  if (written.empty()) {
    std::memcpy(folder, ".", 2);
  } else {
    std::memcpy(folder, written.data(), written.size());
    folder[written.size()] = '\0';
  }
  const int descriptor = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  DIR* entries = fdopendir(descriptor);
  if (entries == nullptr) {
    close(descriptor);
    return;
  }
  const std::time_t cutoff = std::time(nullptr) - kStaleSeconds;
  const std::uint64_t self = ProcessId();
  // NOLINTNEXTLINE(concurrency-mt-unsafe): the stream is this call's own; readdir shares nothing between streams.
  while (const dirent* entry = readdir(entries)) {
    std::uint64_t owner = 0;
    if (!IsTemporaryOf(entry->d_name, temporary.SharedPrefix(), owner)) continue;
    struct stat info {};
    if (fstatat(descriptor, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
        info.st_mtime > cutoff || (owner != self && ProcessRuns(owner))) {
      continue;
    }
    unlinkat(descriptor, entry->d_name, 0);
  }
  closedir(entries);
}

// Whether the process may replace the regular file at path, whose status is
// info. A file without its owner's write permission is read-only for every
// process, root included, as the read-only attribute is on Windows; any other
// file is replaced when this process's user may write it. False with errno set.
bool MayReplace(const char* path, const struct stat& info) {
  if ((info.st_mode & S_IWUSR) == 0) {
    errno = EACCES;
    return false;
  }
  return faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0;
}

#endif

// One replacement in progress: the temporary file beside the target, open
// for writing. WriteFileAtomically keeps it on the stack, so a floor write
// allocates nothing unless it fails.
class Replacement {
 public:
  Replacement() = default;
  ~Replacement() { Abandon(); }
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  FileWriteOutcome Begin(const char* path);
  FileWriteOutcome Write(std::string_view bytes);
  FileWriteOutcome Commit();
  // Closes and removes the temporary file, if there is one.
  void Abandon();

 private:
#if defined(_WIN32)
  FileWriteOutcome Fail(DWORD code) {
    Abandon();
    return Failed(SystemReason(code));
  }
  WideName wideTarget_;
  WideName wideTemporary_;
  HANDLE file_ = INVALID_HANDLE_VALUE;
#else
  FileWriteOutcome Fail(int code) {
    Abandon();
    return Failed(SystemReason(code));
  }
  int fd_ = -1;
#endif
  TemporaryName temporary_;
  const char* path_ = nullptr;
  bool created_ = false;
};

#if defined(_WIN32)

// A read-only file stays (MoveFileExW would refuse it after its retries), and
// so does a folder; the error to report, or 0.
DWORD ReplaceProblem(const WideName& target, DWORD& attributes) {
  attributes = FILE_ATTRIBUTE_NORMAL;
  const DWORD existing = GetFileAttributesW(target);
  if (existing == INVALID_FILE_ATTRIBUTES || (existing & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return 0;
  if ((existing & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) return ERROR_ACCESS_DENIED;
  const DWORD kept = existing & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                 FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
  if (kept != 0) attributes = kept;
  return 0;
}

FileWriteOutcome Replacement::Begin(const char* path) {
  path_ = path;
  if (!temporary_.Start(path, ProcessId()) || !Wide(path, wideTarget_)) {
    return Failed(SystemReason(ERROR_FILENAME_EXCED_RANGE));
  }
  // A replaced file keeps its attributes.
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;
  if (const DWORD problem = ReplaceProblem(wideTarget_, attributes); problem != 0) return Failed(SystemReason(problem));
  if (SweepDue(temporary_.Target())) RemoveStaleTemporaries(temporary_);
  for (int attempt = 0; file_ == INVALID_HANDLE_VALUE; ++attempt) {
    if (!Wide(temporary_.With(NextTemporaryNumber()), wideTemporary_)) {
      return Failed(SystemReason(ERROR_FILENAME_EXCED_RANGE));
    }
    file_ = CreateFileW(wideTemporary_, GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) {
      const DWORD code = GetLastError();
      if (code != ERROR_FILE_EXISTS || attempt + 1 >= kNameAttempts) return Failed(SystemReason(code));
    }
  }
  created_ = true;
  return {true, {}};
}

FileWriteOutcome Replacement::Write(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(bytes.size() - done > (1u << 30) ? (1u << 30) : bytes.size() - done);
    DWORD wrote = 0;
    if (!WriteFile(file_, bytes.data() + done, chunk, &wrote, nullptr)) return Fail(GetLastError());
    done += wrote;
  }
  return {true, {}};
}

FileWriteOutcome Replacement::Commit() {
  const bool closed = CloseHandle(file_) != 0;
  file_ = INVALID_HANDLE_VALUE;
  if (!closed) return Fail(GetLastError());
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;
  if (const DWORD problem = ReplaceProblem(wideTarget_, attributes); problem != 0) return Fail(problem);
  // A reader holding the old file open without delete sharing blocks the
  // replacement for a moment; a few short retries ride that out.
  for (int attempt = 0;; ++attempt) {
    if (MoveFileExW(wideTemporary_, wideTarget_, MOVEFILE_REPLACE_EXISTING)) {
      created_ = false;
      return {true, {}};
    }
    const DWORD code = GetLastError();
    const bool busy = code == ERROR_SHARING_VIOLATION || code == ERROR_ACCESS_DENIED || code == ERROR_LOCK_VIOLATION;
    if (!busy || attempt >= 20) return Fail(code);
    if (gRenameRetryObserver != nullptr) gRenameRetryObserver();
    Sleep(5);
  }
}

void Replacement::Abandon() {
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  file_ = INVALID_HANDLE_VALUE;
  if (created_) DeleteFileW(wideTemporary_);
  created_ = false;
}

#else

// Whether the file at path, if there is a regular one, may be replaced; its
// status goes to existing. False with errno set.
bool Replaceable(const char* path, struct stat& existing, bool& replacing) {
  // A link, a FIFO or a folder is not looked into.
  replacing = fstatat(AT_FDCWD, path, &existing, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(existing.st_mode);
  return !replacing || MayReplace(path, existing);
}

FileWriteOutcome Replacement::Begin(const char* path) {
  path_ = path;
  if (!temporary_.Start(path, ProcessId())) return Failed(SystemReason(ENAMETOOLONG));
  // The file that is there: a read-only one stays, a replaced one's
  // permissions (and owner, where this process may give it) carry over.
  struct stat existing {};
  bool replacing = false;
  if (!Replaceable(path, existing, replacing)) return Failed(SystemReason(errno));
  if (SweepDue(temporary_.Target())) RemoveStaleTemporaries(temporary_);

  // 0644 less the umask, as a plain create would give.
  for (int attempt = 0; fd_ < 0; ++attempt) {
    fd_ = open(temporary_.With(tThreadTemporaryNumber), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ >= 0) break;
    if (errno != EEXIST || attempt + 1 >= kNameAttempts) return Failed(SystemReason(errno));
    tThreadTemporaryNumber = NextTemporaryNumber();
  }
  created_ = true;
  if (replacing) {
    if ((existing.st_uid != geteuid() || existing.st_gid != getegid()) &&
        fchown(fd_, existing.st_uid, existing.st_gid) != 0) {
      // Only root may give a file away; the bits below still carry over.
    }
    if (fchmod(fd_, existing.st_mode & 0777) != 0) return Fail(errno);
  }
  return {true, {}};
}

FileWriteOutcome Replacement::Write(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(fd_, bytes.data() + done, bytes.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return Fail(errno);
    }
    done += static_cast<std::size_t>(wrote);
  }
  return {true, {}};
}

FileWriteOutcome Replacement::Commit() {
  // No fsync: the rename alone is atomic for readers and for a killed
  // process, and a floor is cheap to make again after a power cut.
  const int closed = close(fd_);
  fd_ = -1;
  if (closed != 0) return Fail(errno);
  // A long write may have seen the target made read-only meanwhile.
  struct stat existing {};
  bool replacing = false;
  if (!Replaceable(path_, existing, replacing)) return Fail(errno);
  if (rename(temporary_.Name(), path_) != 0) return Fail(errno);
  created_ = false;
  return {true, {}};
}

void Replacement::Abandon() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (created_) unlink(temporary_.Name());
  created_ = false;
}

#endif

}  // namespace

#if defined(_WIN32)
void (*gRenameRetryObserver)() = nullptr;
#endif

FileWriteOutcome WriteFileAtomically(std::string_view bytes, const char* path) {
  Replacement replacement;
  FileWriteOutcome outcome = replacement.Begin(path);
  if (outcome) outcome = replacement.Write(bytes);
  if (outcome) outcome = replacement.Commit();
  return outcome;
}

FileWriteOutcome CheckReplaceable(const char* path) {
#if defined(_WIN32)
  WideName wide;
  if (!Wide(path, wide)) return Failed(SystemReason(ERROR_FILENAME_EXCED_RANGE));
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;
  if (const DWORD problem = ReplaceProblem(wide, attributes); problem != 0) return Failed(SystemReason(problem));
#else
  struct stat existing {};
  bool replacing = false;
  if (!Replaceable(path, existing, replacing)) return Failed(SystemReason(errno));
#endif
  return {true, {}};
}

struct FileReplacement::State {
  std::string path;
  Replacement replacement;
};

FileReplacement::FileReplacement() = default;
FileReplacement::~FileReplacement() = default;

FileWriteOutcome FileReplacement::Begin(const std::string& path) {
  state_ = std::make_unique<State>();
  state_->path = path;
  FileWriteOutcome outcome = state_->replacement.Begin(state_->path.c_str());
  if (!outcome) state_.reset();
  return outcome;
}

FileWriteOutcome FileReplacement::Write(std::string_view bytes) {
  if (!state_) return Failed("the file is not open");
  FileWriteOutcome outcome = state_->replacement.Write(bytes);
  if (!outcome) state_.reset();
  return outcome;
}

FileWriteOutcome FileReplacement::Commit() {
  if (!state_) return Failed("the file is not open");
  FileWriteOutcome outcome = state_->replacement.Commit();
  state_.reset();
  return outcome;
}

void FileReplacement::Abandon() { state_.reset(); }

}  // namespace varnak
