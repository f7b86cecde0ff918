#pragma once

#include <cstddef>

#include "native_function.h"

// The game's script machine and heap as a plug-in sees them: interfaces the
// game implements, called through their virtual tables. Their destructors are
// not virtual and not public, so the slots of the operations are the same
// under MSVC and MinGW and a plug-in never destroys the game's objects.

namespace varnak {

class ScriptClassRegistry {
 public:
  // Adds a native function under its class and function name. The registry
  // keeps the object (game-heap memory) from then on.
  virtual void RegisterFunction(NativeFunction* function) = 0;

 protected:
  ~ScriptClassRegistry() = default;
};

class ScriptVM {
 public:
  virtual ScriptClassRegistry* GetClassRegistry() = 0;

 protected:
  ~ScriptVM() = default;
};

class GameHeap {
 public:
  // Null when the heap cannot supply the block.
  virtual void* Allocate(std::size_t size, std::size_t alignment) = 0;
  virtual void Free(void* block) = 0;

 protected:
  ~GameHeap() = default;
};

// The game process exports its singletons under these names; a plug-in looks
// them up in the main program at run time, as it would find the game's own
// objects, and links against nothing of the game.
inline constexpr char kScriptVMExport[] = "ScriptVM_GetSingleton";
inline constexpr char kGameHeapExport[] = "GameHeap_GetSingleton";

using ScriptVMAccessor = ScriptVM* (*)();
using GameHeapAccessor = GameHeap* (*)();

// In a plug-in: the process's script machine and heap, or null when the
// process offers none.
ScriptVM* FindScriptVM();
GameHeap* FindGameHeap();

}  // namespace varnak
