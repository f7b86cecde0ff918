# 64-bit Windows (PE32+, x86-64): the build that runs under wine64.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VARNAK_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
