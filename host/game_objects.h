#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/script_vm.h"

namespace varnak::host {

// How the game's objects misbehave when a host option asks them to.
enum class HeapFault { kNone, kNoMemory, kThrows };

// The game heap. A failing heap supplies nothing, as a heap out of memory; a
// throwing one throws std::runtime_error. It counts the blocks not returned.
class ProcessHeap final : public GameHeap {
 public:
  explicit ProcessHeap(HeapFault fault) : fault_(fault) {}

  void* Allocate(std::size_t size, std::size_t alignment) override;
  void Free(void* block) override;

  int Outstanding() const { return outstanding_; }

 private:
  HeapFault fault_;
  int outstanding_ = 0;
};

// The script class registry. It keeps every registered object; a script call
// reaches the one registered last under its class and function name. At the
// end the objects go back to the heap (they have nothing to destroy).
// A throwing registry throws std::runtime_error from RegisterFunction and
// keeps nothing.
class ClassRegistry final : public ScriptClassRegistry {
 public:
  ClassRegistry(GameHeap& heap, bool throwing) : heap_(heap), throwing_(throwing) {}
  ~ClassRegistry();
  ClassRegistry(const ClassRegistry&) = delete;
  ClassRegistry& operator=(const ClassRegistry&) = delete;

  void RegisterFunction(NativeFunction* function) override;

  NativeFunction* Find(std::string_view className, std::string_view name) const;
  const std::vector<NativeFunction*>& Functions() const { return functions_; }
  int NullRegistrations() const { return nullRegistrations_; }

 private:
  GameHeap& heap_;
  bool throwing_;
  std::vector<NativeFunction*> functions_;
  int nullRegistrations_ = 0;
};

class ScriptMachine final : public ScriptVM {
 public:
  // offersRegistry false: a machine that hands out no class registry.
  ScriptMachine(GameHeap& heap, bool throwingRegistry, bool offersRegistry = true)
      : registry_(heap, throwingRegistry), offersRegistry_(offersRegistry) {}

  ScriptClassRegistry* GetClassRegistry() override { return offersRegistry_ ? &registry_ : nullptr; }
  ClassRegistry& Registry() { return registry_; }

 private:
  ClassRegistry registry_;
  bool offersRegistry_;
};

// Makes vm and heap the singletons that the process exports to its plug-ins
// (null withdraws them).
void PublishGameObjects(ScriptVM* vm, GameHeap* heap);

}  // namespace varnak::host
