#include "call_memory.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/export.h"

namespace varnak::host {

namespace {

std::atomic<bool> gCallMemoryFails{false};
thread_local int tCallDepth = 0;

bool AllocationFails() { return tCallDepth > 0 && gCallMemoryFails.load(std::memory_order_relaxed); }

void* Allocate(std::size_t size) {
  if (AllocationFails()) return nullptr;
  if (size == 0) size = 1;
  for (;;) {
    if (void* block = std::malloc(size)) return block;
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) return nullptr;
    handler();
  }
}

}  // namespace

void SetCallMemoryFails(bool fails) { gCallMemoryFails.store(fails); }

ScriptCallScope::ScriptCallScope() { ++tCallDepth; }
ScriptCallScope::~ScriptCallScope() { --tCallDepth; }

}  // namespace varnak::host

// The process's operator new and delete (malloc and free, as the standard
// library's own), so that a script call's allocations can be made to fail.
// Exported on ELF systems, where the plug-ins loaded into the process bind to
// them; a Windows DLL carries its own.
#if defined(_WIN32)
#define VARNAK_PROCESS_OPERATOR
#else
#define VARNAK_PROCESS_OPERATOR VARNAK_EXPORT
#endif
VARNAK_PROCESS_OPERATOR void* operator new(std::size_t size) {
  if (void* block = varnak::host::Allocate(size)) return block;
  throw std::bad_alloc();
}
VARNAK_PROCESS_OPERATOR void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return varnak::host::Allocate(size);
}
VARNAK_PROCESS_OPERATOR void operator delete(void* block) noexcept { std::free(block); }
VARNAK_PROCESS_OPERATOR void operator delete(void* block, std::size_t) noexcept { std::free(block); }
VARNAK_PROCESS_OPERATOR void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
