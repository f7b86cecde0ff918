# CLI11 for cross builds. It is header-only, so the build machine's copy
# serves every target; but its include folder is the build machine's
# /usr/include, whose C library headers would shadow the cross compiler's.
# Only its CLI/ folder is exposed, through a folder of its own.
if(TARGET CLI11::CLI11)
  return()
endif()

find_path(VARNAK_HOST_CLI11_INCLUDE CLI/CLI.hpp
  PATHS /usr/include /usr/local/include
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT VARNAK_HOST_CLI11_INCLUDE)
  set(CLI11_FOUND FALSE)
  set(CLI11_NOT_FOUND_MESSAGE "CLI/CLI.hpp not found on the build machine (Debian package libcli11-dev)")
  return()
endif()

set(_varnak_cli11_dir ${CMAKE_BINARY_DIR}/host-headers/cli11)
if(NOT EXISTS ${_varnak_cli11_dir}/CLI)
  file(MAKE_DIRECTORY ${_varnak_cli11_dir})
  file(CREATE_LINK ${VARNAK_HOST_CLI11_INCLUDE}/CLI ${_varnak_cli11_dir}/CLI SYMBOLIC)
endif()

add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES
  INTERFACE_COMPILE_FEATURES cxx_std_11
  INTERFACE_INCLUDE_DIRECTORIES ${_varnak_cli11_dir})
unset(_varnak_cli11_dir)
