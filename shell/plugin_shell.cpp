#include "plugin_shell.h"

#include <new>

#include "platform/debug_log.h"
#include "platform/script_vm.h"
#include "plugin_binding.h"

namespace varnak {

namespace {

// Opened while the library loads, before the extender's first call, and
// closed when it unloads.
IDebugLog gLog(kLogFileName);

PluginHandle gPluginHandle = kInvalidPluginHandle;
const MenuInterface* gMenu = nullptr;

// The native function's callback: the tag of a global function is always null.
std::int32_t CallDriver(StaticFunctionTag* /*tag*/, std::int32_t a, std::int32_t b) {
  return kPluginBinding.driver(a, b);
}

}  // namespace

bool RegisterScriptFunction(MenuView* /*view*/, MenuValue* /*root*/) {
  ScriptVM* vm = FindScriptVM();
  GameHeap* heap = FindGameHeap();
  ScriptClassRegistry* registry = vm != nullptr ? vm->GetClassRegistry() : nullptr;
  if (registry == nullptr || heap == nullptr) return true;  // no script machine in this process

  // The game keeps the object in its registry and releases it itself, so it
  // comes from the game's heap. Without memory there is nothing to register.
  void* memory = heap->Allocate(sizeof(DungeonFunction), alignof(DungeonFunction));
  if (memory == nullptr) return true;
  registry->RegisterFunction(
      new (memory) DungeonFunction(kPluginBinding.functionName, kPluginBinding.scriptClass, CallDriver));
  return true;
}

}  // namespace varnak

using namespace varnak;

bool SKSEPlugin_Query(const LoaderInterface* loader, PluginDescriptor* info) {
  gLog.Message("skse_example_plugin");

  // Filled before any test: the extender reads it even from a refusing plug-in.
  info->infoVersion = kDescriptorInfoVersion;
  info->name = kPluginName;
  info->version = kPluginVersion;

  gPluginHandle = loader->GetPluginHandle();

  if (loader->isEditor != 0) {
    gLog.Message("loaded in editor, marking as incompatible");
    return false;
  }
  if (loader->runtimeVersion != kSupportedRuntimeVersion) {
    gLog.Message("unsupported runtime version %08X", static_cast<unsigned>(loader->runtimeVersion));
    return false;
  }
  gMenu = static_cast<const MenuInterface*>(loader->QueryInterface(kInterfaceMenu));
  if (gMenu == nullptr) {
    gLog.Message("couldn't get scaleform interface");
    return false;
  }
  if (gMenu->interfaceVersion < kMinimumMenuVersion) {
    gLog.Message("scaleform interface too old (%d expected %d)", static_cast<int>(gMenu->interfaceVersion),
                 static_cast<int>(kMinimumMenuVersion));
    return false;
  }
  return true;
}

bool SKSEPlugin_Load(const LoaderInterface* /*loader*/) {
  gLog.Message("load");
  gMenu->Register(kPluginBinding.functionName, RegisterScriptFunction);
  return true;
}
