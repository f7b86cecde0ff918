#include "plugin_shell.h"

#include <cstddef>
#include <exception>
#include <new>

#include "floor_call.h"
#include "platform/debug_log.h"
#include "platform/script_vm.h"
#include "plugin_binding.h"

namespace varnak {

namespace {

// Opened while the library loads, before the extender's first call, and
// closed when it unloads.
IDebugLog gLog(kLogFileName);

#ifdef _WIN32
constexpr bool kWindowsPaths = true;
#else
constexpr bool kWindowsPaths = false;
#endif

PluginHandle gPluginHandle = kInvalidPluginHandle;
const MenuInterface* gMenu = nullptr;

// Logs the exception being handled, where the log has a file to keep it.
void LogException(const char* where) noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    if (gLog.HasFile()) gLog.Message("%s failed: %s", where, e.what());
  } catch (...) {
    if (gLog.HasFile()) gLog.Message("%s failed", where);
  }
}

// A failed call leaves its reason in the log, so that a player can tell a
// missing DungeonData folder from a full disk. On Windows the path is shown
// with backslashes, as players write it.
void LogFloorNotWritten(const char* path, const char* reason) noexcept {
  char shown[512];
  std::size_t length = 0;
  for (; path[length] != '\0' && length + 1 < sizeof shown; ++length) {
    shown[length] = kWindowsPaths && path[length] == '/' ? '\\' : path[length];
  }
  shown[length] = '\0';
  gLog.Message("%s.%s: floor not written to %s: %s", kPluginBinding.scriptClass, kPluginBinding.functionName, shown,
               reason);
}

// Nothing may be thrown back into the game: a call that throws (no memory,
// a lock that fails) answers as a floor that was not written.
std::int32_t CallDriver(StaticFunctionTag* /*tag*/, std::int32_t a, std::int32_t b) noexcept {
  try {
    return kPluginBinding.driver(a, b, LogFloorNotWritten);
  } catch (...) {
    LogException(kPluginBinding.functionName);
  }
  return ScriptResult(FloorResult::NotWritten);
}

}  // namespace

bool RegisterScriptFunction(MenuView* /*view*/, MenuValue* /*root*/) {
  try {
    // A process without these is no game: the menus still work, but the
    // script function cannot exist, and the log says so.
    ScriptVM* vm = FindScriptVM();
    GameHeap* heap = FindGameHeap();
    ScriptClassRegistry* registry = vm != nullptr ? vm->GetClassRegistry() : nullptr;
    if (registry == nullptr || heap == nullptr) {
      gLog.Message("%s.%s not registered: the process offers no %s", kPluginBinding.scriptClass,
                   kPluginBinding.functionName,
                   vm == nullptr         ? "script machine"
                   : registry == nullptr ? "class registry"
                                         : "game heap");
      return true;
    }

    // The game keeps the object in its registry and releases it itself, so it
    // comes from the game's heap.
    void* memory = heap->Allocate(sizeof(DungeonFunction), alignof(DungeonFunction));
    if (memory == nullptr) {
      gLog.Message("%s.%s not registered: the game heap supplied no memory", kPluginBinding.scriptClass,
                   kPluginBinding.functionName);
      return true;
    }
    DungeonFunction* function = new (memory)
        DungeonFunction(kPluginBinding.functionName, kPluginBinding.scriptClass, CallDriver);
    try {
      registry->RegisterFunction(function);
    } catch (...) {
      // A registry that throws has not kept the object: it goes back to the heap.
      heap->Free(memory);
      throw;
    }
  } catch (...) {
    LogException("registration");
  }
  return true;
}

namespace {

bool Query(const LoaderInterface* loader, PluginDescriptor* info) {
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

bool Load() {
  gLog.Message("load");
  gMenu->Register(kPluginBinding.functionName, RegisterScriptFunction);
  return true;
}

}  // namespace

}  // namespace varnak

using namespace varnak;

bool SKSEPlugin_Query(const LoaderInterface* loader, PluginDescriptor* info) {
  try {
    return Query(loader, info);
  } catch (...) {
    LogException("query");
    return false;
  }
}

bool SKSEPlugin_Load(const LoaderInterface* /*loader*/) {
  try {
    return Load();
  } catch (...) {
    LogException("load");
    return false;
  }
}
