/*
 * Fetches the running game's script machine and heap by looking up two exported accessor functions
 * in the main program and calling them; a missing export gives null.
 */
#include <cstring>

#include "script_vm.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace varnak {

namespace {

// A function that the main program exports under name, or null.
template <typename Function>
Function FindInMainProgram(const char* name) {
#if defined(_WIN32)
  const FARPROC found = GetProcAddress(GetModuleHandleW(nullptr), name);
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
#else
  void* program = dlopen(nullptr, RTLD_NOW);
  if (program == nullptr) return nullptr;
  void* found = dlsym(program, name);
  // This drops just the reference dlopen added; the main program stays loaded, so the found
  // address remains valid.
  dlclose(program);
  Function function = nullptr;
  static_assert(sizeof function == sizeof found);
  // Copied bytewise, as C++ does not guarantee a cast from object pointer to function pointer.
  std::memcpy(&function, &found, sizeof function);
  return function;
#endif
}

}  // namespace

ScriptVM* FindScriptVM() {
  const auto accessor = FindInMainProgram<ScriptVMAccessor>(kScriptVMExport);
  return accessor != nullptr ? accessor() : nullptr;
}

GameHeap* FindGameHeap() {
  const auto accessor = FindInMainProgram<GameHeapAccessor>(kGameHeapExport);
  return accessor != nullptr ? accessor() : nullptr;
}

}  // namespace varnak
