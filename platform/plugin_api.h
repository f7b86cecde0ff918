#pragma once

#include <cstdint>

// The records the script extender and a plug-in exchange at start-up. The
// extender passes them across a C boundary, so they are plain records of
// fixed-width fields and C function pointers, laid out the same by every
// compiler of the platform.

namespace varnak {

using PluginHandle = std::uint32_t;

inline constexpr PluginHandle kInvalidPluginHandle = 0xFFFFFFFFu;

// Interface ids of the loader's query-interface operation.
inline constexpr std::uint32_t kInterfaceMenu = 1;

// Passed to SKSEPlugin_Query (and, unread, to SKSEPlugin_Load).
struct LoaderInterface {
  std::uint32_t loaderVersion;
  std::uint32_t runtimeVersion;
  std::uint32_t editorVersion;
  std::uint32_t isEditor;                     // non-zero in the game's editor
  void* (*QueryInterface)(std::uint32_t id);  // null when the interface is not offered
  PluginHandle (*GetPluginHandle)();
};

// Filled by SKSEPlugin_Query.
struct PluginDescriptor {
  std::uint32_t infoVersion;
  const char* name;  // static lifetime
  std::uint32_t version;
};

// What the menu interface hands a registration callback. The callbacks of
// this system read neither, so they stay opaque.
struct MenuView;
struct MenuValue;

using MenuRegisterCallback = bool (*)(MenuView* view, MenuValue* root);

// The menu (Scaleform) interface, id kInterfaceMenu.
struct MenuInterface {
  std::uint32_t interfaceVersion;
  bool (*Register)(const char* name, MenuRegisterCallback callback);
};

// The two entry points every plug-in exports under these exact names.
inline constexpr char kPluginQueryExport[] = "SKSEPlugin_Query";
inline constexpr char kPluginLoadExport[] = "SKSEPlugin_Load";

using PluginQueryFunction = bool (*)(const LoaderInterface* loader, PluginDescriptor* info);
using PluginLoadFunction = bool (*)(const LoaderInterface* loader);

}  // namespace varnak
