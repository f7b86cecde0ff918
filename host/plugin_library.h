#pragma once

#include <filesystem>
#include <string>

namespace varnak::host {

// File name ending of a plug-in library on this platform.
#if defined(_WIN32)
inline constexpr char kPluginSuffix[] = ".dll";
#else
inline constexpr char kPluginSuffix[] = ".so";
#endif

// A loaded library. It stays loaded until the process ends, as the game
// keeps its plug-ins: nothing of a plug-in may outlive its code.
class PluginLibrary {
 public:
  // Throws HostError when the file cannot be loaded.
  explicit PluginLibrary(const std::filesystem::path& path);

  // The address of an exported function, or null.
  template <typename Function>
  Function Find(const char* name) const {
    return reinterpret_cast<Function>(FindAddress(name));
  }

 private:
  using Address = void (*)();
  Address FindAddress(const char* name) const;

  void* handle_ = nullptr;
};

}  // namespace varnak::host
