# Shared part of the MinGW-w64 toolchains; the including file sets
# VARNAK_MINGW_TRIPLE (i686-w64-mingw32 or x86_64-w64-mingw32) first.
set(CMAKE_SYSTEM_NAME Windows)

# The posix thread model: the win32 model of this compiler series has no
# std::mutex, which the generation drivers use.
set(CMAKE_C_COMPILER ${VARNAK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VARNAK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VARNAK_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VARNAK_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A plug-in is loaded into a process that has no MinGW runtime: the C++
# runtime, libgcc and winpthread go into every binary, so that it imports
# system libraries only. No link time in the headers: the same sources give
# the same files, and so the same mod package.
set(_varnak_mingw_link "-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${_varnak_mingw_link}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${_varnak_mingw_link}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${_varnak_mingw_link}")

# Header-only libraries of the build machine that the tools use.
set(CLI11_DIR ${CMAKE_CURRENT_LIST_DIR}/../cross/cli11 CACHE PATH "")
