#pragma once

#include "platform/export.h"
#include "platform/plugin_api.h"

namespace varnak {

// The runtime version of the game that the plug-ins are built for.
inline constexpr std::uint32_t kSupportedRuntimeVersion = 0x09200000;

inline constexpr char kPluginName[] = "ExampleAddFunctionBySKSE Plugin";
inline constexpr std::uint32_t kPluginVersion = 1;
inline constexpr std::uint32_t kDescriptorInfoVersion = 1;
inline constexpr std::uint32_t kMinimumMenuVersion = 1;

inline constexpr char kLogFileName[] = "skse_example_plugin.log";

// The callback handed to the menu interface: registers a fresh native
// function object each time it runs.
bool RegisterScriptFunction(MenuView* view, MenuValue* root);

}  // namespace varnak

extern "C" {
VARNAK_EXPORT bool SKSEPlugin_Query(const varnak::LoaderInterface* loader, varnak::PluginDescriptor* info);
VARNAK_EXPORT bool SKSEPlugin_Load(const varnak::LoaderInterface* loader);
}
