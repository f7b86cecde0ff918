#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace varnak::cli {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinkHops = 40;  // as the system allows when it follows links itself
constexpr std::size_t kBufferSize = std::size_t{1} << 16;

std::string Reason(int code) { return code != 0 ? std::generic_category().message(code) : "write failed"; }

bool EndsInSeparator(const std::string& path) {
  if (path.empty()) return false;
#ifdef _WIN32
  return path.back() == '/' || path.back() == '\\';
#else
  return path.back() == '/';
#endif
}

// The next name on a link's way: its target, read relative to its folder.
fs::path LinkTarget(const fs::path& link, std::error_code& error) {
  const fs::path target = fs::read_symlink(link, error);
  return target.is_absolute() ? target : link.parent_path() / target;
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
    path = LinkTarget(path, error);
    if (error) return {};
  }
  error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
  return {};
}

#ifndef _WIN32
// The descriptor that an entry of this process's descriptor folder names
// (/dev/fd/N, /proc/self/fd/N, the /proc/<pid>/fd/N they lead to), or -1.
int DescriptorEntry(const fs::path& path) {
  const std::string name = path.filename().string();
  if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos) return -1;
  std::error_code error;
  const fs::path folder = fs::canonical(path.parent_path().empty() ? fs::path(".") : path.parent_path(), error);
  if (error || folder != fs::path("/proc/" + std::to_string(getpid()) + "/fd")) return -1;
  return std::stoi(name);
}
#endif

// The folder a new file at path goes into must exist, be a folder and take
// new files.
std::string FolderProblem(const fs::path& path) {
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  std::error_code error;
  const fs::file_status status = fs::status(folder, error);
  if (status.type() == fs::file_type::not_found) return Reason(ENOENT);
  if (error) return error.message();
  if (status.type() != fs::file_type::directory) return Reason(ENOTDIR);
#ifndef _WIN32
  // A read-only mount or a folder this user may not write.
  if (access(folder.c_str(), W_OK | X_OK) != 0) return Reason(errno);
#endif
  return {};
}

// Whether descriptor is open; the reason when it is not.
std::string DescriptorProblem(int descriptor) {
#ifdef _WIN32
  if (_get_osfhandle(descriptor) == -1) return Reason(EBADF);
#else
  const int flags = fcntl(descriptor, F_GETFL);
  if (flags < 0) return Reason(errno);
  if ((flags & O_ACCMODE) == O_RDONLY) return Reason(EBADF);
#endif
  return {};
}

// Writes all of data to descriptor; errno is set on failure.
bool WriteAll(int descriptor, const char* data, std::size_t size) {
  while (size > 0) {
#ifdef _WIN32
    const int wrote = _write(descriptor, data, static_cast<unsigned>(size > (1u << 30) ? (1u << 30) : size));
#else
    const ssize_t wrote = write(descriptor, data, size);
#endif
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
  return true;
}

// What an output is, to tell whether two outputs are one: a descriptor, an
// existing file (device and inode), a new name spelled out in full, or a
// device written in turn (none of these).
struct Identity {
  int descriptor = -1;
  bool isFile = false;
  std::uintmax_t device = 0;
  std::uintmax_t inode = 0;
  std::string name;
};

Identity IdentityOf(const std::string& path) {
  Identity id;
  id.descriptor = OutputDescriptor(path);
#ifndef _WIN32
  struct stat info {};
  if (id.descriptor >= 0 ? fstat(id.descriptor, &info) == 0 : stat(path.c_str(), &info) == 0) {
    id.isFile = S_ISREG(info.st_mode);
    id.device = info.st_dev;
    id.inode = info.st_ino;
    return id;
  }
#else
  std::error_code ignored;
  if (id.descriptor < 0 && fs::is_regular_file(path, ignored)) {
    // No inode numbers here: the file's full name stands in.
    id.name = fs::canonical(path, ignored).string();
    return id;
  }
#endif
  if (id.descriptor >= 0) return id;
  std::error_code error;
  const fs::path target = FinalTarget(path, error);
  if (error) return id;
  // An empty name has no absolute form: it is no output, and the same as none.
  const fs::path absolute = fs::absolute(target, error);
  if (error) return id;
  const fs::path full = fs::weakly_canonical(absolute, error);
  if (!error) id.name = full.string();
  return id;
}

}  // namespace

int OutputDescriptor(const std::string& path) {
  if (path == "-") return 1;
#ifdef _WIN32
  return -1;
#else
  fs::path hop = path;
  for (int i = 0; i < kMaxLinkHops; ++i) {
    if (const int descriptor = DescriptorEntry(hop); descriptor >= 0) return descriptor;
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(hop, error)) || error) return -1;
    hop = LinkTarget(hop, error);
    if (error) return -1;
  }
  return -1;
#endif
}

OutputLookup LookUpOutput(const std::string& path) {
  if (path.empty()) return {std::nullopt, "no file name given"};
  if (EndsInSeparator(path)) return {std::nullopt, "it names a folder, not a file"};
  if (const int descriptor = OutputDescriptor(path); descriptor >= 0) {
    if (std::string problem = DescriptorProblem(descriptor); !problem.empty()) return {std::nullopt, problem};
    return {OutputPlace{OutputPlace::Way::kDescriptor, path, descriptor}, {}};
  }
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  switch (status.type()) {
    case fs::file_type::directory: return {std::nullopt, "it names a folder, not a file"};
    case fs::file_type::character:
    case fs::file_type::fifo: return {OutputPlace{OutputPlace::Way::kStream, path}, {}};
    case fs::file_type::socket: return {std::nullopt, "it names a socket, not a file"};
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
  if (const FileWriteOutcome replaceable = CheckReplaceable(target.string().c_str()); !replaceable) {
    return {std::nullopt, replaceable.reason};
  }
  return {OutputPlace{OutputPlace::Way::kReplace, target.string()}, {}};
}

FileWriteOutcome WriteOutput(std::string_view bytes, const std::string& path) {
  StreamedOutput output;
  std::string reason;
  if (!output.Open(path, reason)) return {false, reason};
  output.Stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!output.Finish(reason)) return {false, reason};
  return {true, {}};
}

StreamedOutput::StreamedOutput() : buffer_(kBufferSize), stream_(this) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

StreamedOutput::~StreamedOutput() {
#ifdef _WIN32
  if (ownsDescriptor_) _close(descriptor_);
#else
  if (ownsDescriptor_) close(descriptor_);
#endif
}

bool StreamedOutput::Open(const std::string& path, std::string& reason) {
  const OutputLookup lookup = LookUpOutput(path);
  if (!lookup.place) {
    reason = lookup.reason;
    return false;
  }
  switch (lookup.place->way) {
    case OutputPlace::Way::kReplace:
      if (const FileWriteOutcome begun = replacement_.Begin(lookup.place->path); !begun) {
        reason = begun.reason;
        return false;
      }
      replacing_ = true;
      return true;
    case OutputPlace::Way::kStream:
#ifdef _WIN32
      descriptor_ = _open(path.c_str(), _O_WRONLY | _O_BINARY);
#else
      descriptor_ = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
#endif
      if (descriptor_ < 0) {
        reason = Reason(errno);
        return false;
      }
      ownsDescriptor_ = true;
      return true;
    case OutputPlace::Way::kDescriptor:
      descriptor_ = lookup.place->descriptor;
      // What the program printed before comes first.
      // A failed flush leaves standard output's error flag set, which
      // floorgen's last check of standard output reports.
      std::cout.flush();
      (void)std::fflush(stdout);
#ifdef _WIN32
      _setmode(descriptor_, _O_BINARY);  // the same bytes everywhere
#endif
      return true;
  }
  return false;
}

bool StreamedOutput::Drain() {
  const char* data = pbase();
  const std::size_t size = static_cast<std::size_t>(pptr() - pbase());
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  if (!failure_.empty()) return false;
  if (size == 0) return true;
  if (replacing_) {
    const FileWriteOutcome wrote = replacement_.Write({data, size});
    if (!wrote) failure_ = wrote.reason;
  } else if (!WriteAll(descriptor_, data, size)) {
    failure_ = Reason(errno);
  }
  return failure_.empty();
}

int StreamedOutput::overflow(int c) {
  if (!Drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int StreamedOutput::sync() { return Drain() ? 0 : -1; }

bool StreamedOutput::Finish(std::string& reason) {
  stream_.flush();
  bool done = failure_.empty() && static_cast<bool>(stream_);
  if (!done) reason = failure_.empty() ? Reason(0) : failure_;
  if (replacing_) {
    replacing_ = false;
    if (!done) {
      replacement_.Abandon();
    } else if (const FileWriteOutcome placed = replacement_.Commit(); !placed) {
      reason = placed.reason;
      done = false;
    }
  }
  if (ownsDescriptor_) {
    ownsDescriptor_ = false;
#ifdef _WIN32
    const bool closed = _close(descriptor_) == 0;
#else
    const bool closed = close(descriptor_) == 0;
#endif
    if (!closed && done) {
      reason = Reason(errno);
      done = false;
    }
  }
  descriptor_ = -1;
  return done;
}

bool SameOutput(const std::string& a, const std::string& b) {
  const Identity one = IdentityOf(a);
  const Identity other = IdentityOf(b);
  if (one.descriptor >= 0 && one.descriptor == other.descriptor) return true;
  // Devices are written directly, one after another, as a shell's redirections would.
  if (one.isFile && other.isFile) return one.device == other.device && one.inode == other.inode;
  return !one.name.empty() && one.name == other.name;
}

}  // namespace varnak::cli
