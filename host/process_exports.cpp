// The singletons that the game process offers its plug-ins by name. They
// live in the executable itself, where a plug-in looks for them.
#include <atomic>
#include <type_traits>

#include "game_objects.h"
#include "platform/export.h"

namespace {

std::atomic<varnak::ScriptVM*> gScriptVM{nullptr};
std::atomic<varnak::GameHeap*> gGameHeap{nullptr};

}  // namespace

extern "C" {

VARNAK_EXPORT varnak::ScriptVM* ScriptVM_GetSingleton() { return gScriptVM.load(); }
VARNAK_EXPORT varnak::GameHeap* GameHeap_GetSingleton() { return gGameHeap.load(); }

}  // extern "C"

static_assert(std::is_same_v<decltype(&ScriptVM_GetSingleton), varnak::ScriptVMAccessor>);
static_assert(std::is_same_v<decltype(&GameHeap_GetSingleton), varnak::GameHeapAccessor>);

namespace varnak::host {

void PublishGameObjects(ScriptVM* vm, GameHeap* heap) {
  gScriptVM.store(vm);
  gGameHeap.store(heap);
}

}  // namespace varnak::host
