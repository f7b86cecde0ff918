#include "plugin_library.h"

#include <cstring>

#include "host_error.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace varnak::host {

#if defined(_WIN32)

// A bare file name would make the loader search its library path instead of
// the working folder: hand it exactly the file named.
PluginLibrary::PluginLibrary(const std::filesystem::path& path) {
  handle_ = LoadLibraryW(std::filesystem::absolute(path).c_str());
  if (handle_ == nullptr) {
    throw HostError("cannot load '" + path.string() + "' (error " + std::to_string(GetLastError()) + ")");
  }
}

PluginLibrary::Address PluginLibrary::FindAddress(const char* name) const {
  const FARPROC found = GetProcAddress(static_cast<HMODULE>(handle_), name);
  return reinterpret_cast<Address>(found);
}

#else

// A bare file name would make the loader search its library path instead of
// the working folder: hand it exactly the file named.
PluginLibrary::PluginLibrary(const std::filesystem::path& path) {
  // Resolved at once, so a broken plug-in fails here rather than mid-call.
  handle_ = dlopen(std::filesystem::absolute(path).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    // NOLINTNEXTLINE(concurrency-mt-unsafe): plug-ins are loaded on the main thread before any call runs
    const char* reason = dlerror();
    throw HostError("cannot load '" + path.string() + "': " + (reason != nullptr ? reason : "unknown error"));
  }
}

PluginLibrary::Address PluginLibrary::FindAddress(const char* name) const {
  void* found = dlsym(handle_, name);
  Address address = nullptr;
  static_assert(sizeof address == sizeof found);
  std::memcpy(&address, &found, sizeof address);
  return address;
}

#endif

}  // namespace varnak::host
