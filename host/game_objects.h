#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/script_vm.h"

namespace varnak::host {

// The game heap. A failing heap supplies nothing, as a heap out of memory.
class ProcessHeap final : public GameHeap {
 public:
  explicit ProcessHeap(bool failing) : failing_(failing) {}

  void* Allocate(std::size_t size, std::size_t alignment) override;
  void Free(void* block) override;

 private:
  bool failing_;
};

// The script class registry. It keeps every registered object; a script call
// reaches the one registered last under its class and function name. At the
// end the objects go back to the heap (they have nothing to destroy).
class ClassRegistry final : public ScriptClassRegistry {
 public:
  explicit ClassRegistry(GameHeap& heap) : heap_(heap) {}
  ~ClassRegistry();
  ClassRegistry(const ClassRegistry&) = delete;
  ClassRegistry& operator=(const ClassRegistry&) = delete;

  void RegisterFunction(NativeFunction* function) override;

  NativeFunction* Find(std::string_view className, std::string_view name) const;
  const std::vector<NativeFunction*>& Functions() const { return functions_; }
  int NullRegistrations() const { return nullRegistrations_; }

 private:
  GameHeap& heap_;
  std::vector<NativeFunction*> functions_;
  int nullRegistrations_ = 0;
};

class ScriptMachine final : public ScriptVM {
 public:
  explicit ScriptMachine(GameHeap& heap) : registry_(heap) {}

  ScriptClassRegistry* GetClassRegistry() override { return &registry_; }
  ClassRegistry& Registry() { return registry_; }

 private:
  ClassRegistry registry_;
};

// Makes vm and heap the singletons that the process exports to its plug-ins
// (null withdraws them).
void PublishGameObjects(ScriptVM* vm, GameHeap* heap);

}  // namespace varnak::host
