#include "game_objects.h"

#include <cstdlib>

namespace varnak::host {

void* ProcessHeap::Allocate(std::size_t size, std::size_t alignment) {
  if (failing_ || alignment > alignof(std::max_align_t)) return nullptr;
  return std::malloc(size);
}

void ProcessHeap::Free(void* block) { std::free(block); }

ClassRegistry::~ClassRegistry() {
  for (NativeFunction* function : functions_) heap_.Free(function);
}

void ClassRegistry::RegisterFunction(NativeFunction* function) {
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
