# cmake --install of the build lays out the player's files below a fresh
# prefix: the plug-in modules in Data/SKSE/Plugins, the empty DungeonData
# folder, the script declarations in Data/Scripts/Source, the readme with the
# version and the guide, all texts with CR LF, and beside the guide every
# picture it links.
#
# cmake -DBUILD=<build folder> -DPREFIX=<empty folder> -DSUFFIX=<module suffix>
#       -DVERSION=<project version> -DSCRIPTS=<packaging/scripts> -P check_install.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected
  Data Data/SKSE Data/SKSE/Plugins Data/SKSE/Plugins/DungeonData
  Data/SKSE/Plugins/varnak${SUFFIX} Data/SKSE/Plugins/varnak2${SUFFIX} Data/SKSE/Plugins/varnak3${SUFFIX}
  Data/Scripts Data/Scripts/Source
  Data/Scripts/Source/varnak.psc Data/Scripts/Source/varnak2.psc Data/Scripts/Source/varnak3.psc
  varnak-floor-format.md varnak-readme.txt
  varnak-floor-area.png varnak-floor-hall-stations.png varnak-floor-hall.png varnak-floor-sector.png)
file(GLOB_RECURSE found LIST_DIRECTORIES true RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT found)
list(SORT expected)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "installed:\n  ${found}\nexpected:\n  ${expected}")
endif()

file(READ "${PREFIX}/varnak-readme.txt" readme)
if(NOT readme MATCHES "^varnak ${VERSION} - ")
  message(FATAL_ERROR "the readme does not start with 'varnak ${VERSION} - '")
endif()
# As hex bytes, one "xx " each: file(READ) as text loses the CRs.
foreach(text varnak-readme.txt varnak-floor-format.md
    Data/Scripts/Source/varnak.psc Data/Scripts/Source/varnak2.psc Data/Scripts/Source/varnak3.psc)
  file(READ "${PREFIX}/${text}" content HEX)
  string(REGEX REPLACE "(..)" "\\1 " bytes "${content}")
  string(REPLACE "0d 0a " "" bare "${bytes}")
  if(bare MATCHES "(^| )0a " OR NOT bytes MATCHES "0d 0a $")
    message(FATAL_ERROR "${text}: a line does not end in CR LF")
  endif()
endforeach()
# The declarations are the kept ones, line ends aside.
foreach(script varnak varnak2 varnak3)
  file(READ "${PREFIX}/Data/Scripts/Source/${script}.psc" installed HEX)
  file(READ "${SCRIPTS}/${script}.psc" kept HEX)
  string(REGEX REPLACE "(..)" "\\1 " installed "${installed}")
  string(REGEX REPLACE "(..)" "\\1 " kept "${kept}")
  string(REPLACE "0d 0a " "0a " installed "${installed}")
  if(NOT installed STREQUAL kept)
    message(FATAL_ERROR "Data/Scripts/Source/${script}.psc is not ${SCRIPTS}/${script}.psc")
  endif()
endforeach()
# Every picture the guide links is beside it, so none shows as broken.
file(READ "${PREFIX}/varnak-floor-format.md" guide)
# Brackets split CMake lists badly: they become < and > first.
string(REPLACE "[" "<" guide "${guide}")
string(REPLACE "]" ">" guide "${guide}")
string(REGEX MATCHALL "!<[^>]*>\\([^)]+\\)" images "${guide}")
if(NOT images)
  message(FATAL_ERROR "the guide links no picture")
endif()
foreach(image IN LISTS images)
  string(REGEX REPLACE "^.*\\((.*)\\)$" "\\1" target "${image}")
  if(NOT EXISTS "${PREFIX}/${target}")
    message(FATAL_ERROR "the guide's picture ${target} is not beside it")
  endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
