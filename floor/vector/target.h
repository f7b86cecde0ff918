// What the target processor offers the vector kernels. This is the one place
// that asks the compiler: every kernel in this folder and in survey/vector/
// has a vector form for SSE2 and a plain form beside it, and picks between
// them by VARNAK_SSE2.
//
// Every x86-64 compiler enables SSE2, so the native build, the benches and
// the 64-bit Windows DLLs run the vector forms. The 32-bit x86 compilers
// (the -m32 Linux toolchain and i686 MinGW) target i686 without SSE2 and
// the project adds no -msse2, and Emscripten builds WebAssembly without SIMD:
// so the -m32 test run under qemu and the WebAssembly run exercise the plain
// forms, and the shipped 32-bit DLLs run them. The native tests check them
// too: plain_kernel_tests builds the kernel tests with __SSE2__ undefined.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#define VARNAK_SSE2 1
#else
#define VARNAK_SSE2 0
#endif

namespace varnak::vector {

inline constexpr bool kSse2 = VARNAK_SSE2 != 0;

}  // namespace varnak::vector
