#pragma once

namespace varnak::host {

// When set, every allocation through operator new made while a script call
// runs fails with std::bad_alloc, as in a game out of memory. The process's
// operator new is replaced for this; where the plug-ins share it with the
// process (ELF systems), their allocations fail too.
void SetCallMemoryFails(bool fails);

// Marks the current thread as running a script call for its lifetime.
class ScriptCallScope {
 public:
  ScriptCallScope();
  ~ScriptCallScope();
  ScriptCallScope(const ScriptCallScope&) = delete;
  ScriptCallScope& operator=(const ScriptCallScope&) = delete;
};

}  // namespace varnak::host
