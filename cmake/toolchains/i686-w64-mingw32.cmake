# 32-bit Windows (PE32, Intel 80386): the target of the plug-ins.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(VARNAK_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
