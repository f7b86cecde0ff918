#include "output_file.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <process.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace varnak::cli {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinkHops = 40;  // as the system allows when it follows links itself
constexpr std::size_t kTemporaryNameStem = 64;

std::string Reason(int code) { return code != 0 ? std::generic_category().message(code) : "write failed"; }

bool EndsInSeparator(const std::string& path) {
  if (path.empty()) return false;
#ifdef _WIN32
  return path.back() == '/' || path.back() == '\\';
#else
  return path.back() == '/';
#endif
}

// The name that path leads to once its symbolic links are followed; the last
// target need not exist. An error for a loop or a link that cannot be read.
fs::path FinalTarget(fs::path path, std::error_code& error) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    const fs::file_status status = fs::symlink_status(path, error);
    if (status.type() == fs::file_type::not_found) {
      error.clear();
      return path;
    }
    if (error) return {};
    if (status.type() != fs::file_type::symlink) return path;
    const fs::path target = fs::read_symlink(path, error);
    if (error) return {};
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
  return {};
}

// The folder a new file at path goes into must exist and be a folder.
std::string FolderProblem(const fs::path& path) {
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  std::error_code error;
  const fs::file_status status = fs::status(folder, error);
  if (status.type() == fs::file_type::not_found) return Reason(ENOENT);
  if (error) return error.message();
  if (status.type() != fs::file_type::directory) return Reason(ENOTDIR);
  return {};
}

std::atomic<unsigned> gTemporaryCount{0};

long ProcessId() {
#ifdef _WIN32
  return static_cast<long>(_getpid());
#else
  return static_cast<long>(getpid());
#endif
}

// Creates a new, empty temporary file beside target; its name, or empty with
// the reason.
std::string CreateTemporaryBeside(const fs::path& target, std::string& reason) {
  // The target's name (its start, when long), the process and a count.
  std::string stem(1, '.');
  stem.append(target.filename().string(), 0, kTemporaryNameStem);
  stem.append(1, '.').append(std::to_string(ProcessId())).append(1, '.');
  for (int attempt = 0; attempt < 16; ++attempt) {
    const fs::path temporary = target.parent_path() / (stem + std::to_string(gTemporaryCount++) + ".tmp");
#ifdef _WIN32
    const int fd = _open(temporary.string().c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
#endif
    if (fd >= 0) {
#ifdef _WIN32
      _close(fd);
#else
      close(fd);
#endif
      return temporary.string();
    }
    if (errno != EEXIST) {
      reason = Reason(errno);
      return {};
    }
  }
  reason = Reason(EEXIST);
  return {};
}

}  // namespace

OutputLookup LookUpOutput(const std::string& path) {
  if (path.empty()) return {std::nullopt, "no file name given"};
  if (EndsInSeparator(path)) return {std::nullopt, "it names a folder, not a file"};
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  switch (status.type()) {
    case fs::file_type::directory: return {std::nullopt, "it names a folder, not a file"};
    case fs::file_type::character:
    case fs::file_type::fifo:
    case fs::file_type::socket: return {OutputPlace{OutputPlace::Way::kStream, path}, {}};
    case fs::file_type::block: return {std::nullopt, "it names a block device, not a file"};
    case fs::file_type::regular:
    case fs::file_type::not_found: break;
    default:
      if (error) return {std::nullopt, error.message()};
      return {std::nullopt, "it names neither a file nor a device"};
  }
  const fs::path target = FinalTarget(path, error);
  if (error) return {std::nullopt, error.message()};
  if (std::string problem = FolderProblem(target); !problem.empty()) return {std::nullopt, problem};
  return {OutputPlace{OutputPlace::Way::kReplace, target.string()}, {}};
}

FileWriteOutcome WriteOutput(std::string_view bytes, const std::string& path) {
  const OutputLookup lookup = LookUpOutput(path);
  if (!lookup.place) return {false, lookup.reason};
  if (lookup.place->way == OutputPlace::Way::kReplace) {
    return WriteFileAtomically(bytes, lookup.place->path.c_str());
  }
  errno = 0;
  std::FILE* stream = std::fopen(path.c_str(), "wb");
  if (stream == nullptr) return {false, Reason(errno)};
  const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() && std::fflush(stream) == 0;
  const int code = errno;
  const bool closed = std::fclose(stream) == 0;
  if (!wrote || !closed) return {false, Reason(wrote ? errno : code)};
  return {true, {}};
}

StreamedOutput::~StreamedOutput() {
  if (temporary_.empty()) return;
  stream_.close();
  std::error_code ignored;
  fs::remove(temporary_, ignored);
}

bool StreamedOutput::Open(const std::string& path, std::string& reason) {
  const OutputLookup lookup = LookUpOutput(path);
  if (!lookup.place) {
    reason = lookup.reason;
    return false;
  }
  std::string name = path;
  if (lookup.place->way == OutputPlace::Way::kReplace) {
    target_ = lookup.place->path;
    temporary_ = CreateTemporaryBeside(target_, reason);
    if (temporary_.empty()) return false;
    name = temporary_;
  }
  errno = 0;
  stream_.open(name, std::ios::binary | std::ios::out | std::ios::trunc);
  if (!stream_) {
    reason = Reason(errno);
    return false;
  }
  return true;
}

bool StreamedOutput::Finish(std::string& reason) {
  errno = 0;
  stream_.flush();
  const int code = errno;
  const bool flushed = static_cast<bool>(stream_);
  stream_.close();
  if (!flushed || !stream_) {
    reason = Reason(flushed ? errno : code);
    return false;
  }
  if (temporary_.empty()) return true;
  std::error_code error;
  fs::rename(temporary_, target_, error);
  if (error) {
    reason = error.message();
    return false;
  }
  temporary_.clear();
  return true;
}

bool SameOutput(const std::string& a, const std::string& b) {
  const OutputLookup first = LookUpOutput(a);
  const OutputLookup second = LookUpOutput(b);
  // Devices are written directly, one after another, as a shell's redirections would.
  if (!first.place || !second.place || first.place->way != OutputPlace::Way::kReplace ||
      second.place->way != OutputPlace::Way::kReplace) {
    return false;
  }
  std::error_code error;
  if (fs::equivalent(first.place->path, second.place->path, error) && !error) return true;
  // New names: the same folder and name once spelled out in full.
  const fs::path one = fs::weakly_canonical(fs::absolute(first.place->path), error);
  if (error) return false;
  const fs::path other = fs::weakly_canonical(fs::absolute(second.place->path), error);
  return !error && one == other;
}

}  // namespace varnak::cli
