/*
 * Backs the game heap with malloc and free and keeps the registered functions in a list, counting
 * the blocks still out so that the host can report what was not returned.
 */
#include "game_objects.h"

#include <cstdlib>
#include <stdexcept>

namespace varnak::host {

void* ProcessHeap::Allocate(std::size_t size, std::size_t alignment) {
  if (fault_ == HeapFault::kThrows) throw std::runtime_error("the game heap threw");
  // malloc promises no alignment beyond that of max_align_t, so a larger request is refused as if
  // memory had run out.
  if (fault_ == HeapFault::kNoMemory || alignment > alignof(std::max_align_t)) return nullptr;
  void* block = std::malloc(size);
  if (block != nullptr) ++outstanding_;
  return block;
}

void ProcessHeap::Free(void* block) {
  if (block != nullptr) --outstanding_;
  std::free(block);
}

ClassRegistry::~ClassRegistry() {
  // Lowers the heap's count too, so these objects are not reported as lost.
  for (NativeFunction* function : functions_) heap_.Free(function);
}

void ClassRegistry::RegisterFunction(NativeFunction* function) {
  if (throwing_) throw std::runtime_error("the class registry threw");
  if (function == nullptr) {
    ++nullRegistrations_;  // the game would crash here; the host counts it
    return;
  }
  functions_.push_back(function);
}

NativeFunction* ClassRegistry::Find(std::string_view className, std::string_view name) const {
  for (auto it = functions_.rbegin(); it != functions_.rend(); ++it) {
    if ((*it)->ClassName() == className && (*it)->Name() == name) return *it;
  }
  return nullptr;
}

}  // namespace varnak::host
