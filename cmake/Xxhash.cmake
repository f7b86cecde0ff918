# xxHash (Debian package libxxhash-dev) as the target varnak_xxhash.
# Natively through pkg-config. A cross build cannot link the build machine's
# library, so it compiles the functions in from the build machine's header
# (XXH_INLINE_ALL), exposing only that one file, as for CLI11.
if(TARGET varnak_xxhash)
  return()
endif()
add_library(varnak_xxhash INTERFACE)

if(CMAKE_CROSSCOMPILING)
  find_path(VARNAK_HOST_XXHASH_INCLUDE xxhash.h
    PATHS /usr/include /usr/local/include
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(_varnak_xxhash_dir ${CMAKE_BINARY_DIR}/host-headers/xxhash)
  if(NOT EXISTS ${_varnak_xxhash_dir}/xxhash.h)
    file(MAKE_DIRECTORY ${_varnak_xxhash_dir})
    file(CREATE_LINK ${VARNAK_HOST_XXHASH_INCLUDE}/xxhash.h ${_varnak_xxhash_dir}/xxhash.h SYMBOLIC)
  endif()
  target_include_directories(varnak_xxhash SYSTEM INTERFACE ${_varnak_xxhash_dir})
  target_compile_definitions(varnak_xxhash INTERFACE XXH_INLINE_ALL)
  unset(_varnak_xxhash_dir)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(XXHASH REQUIRED IMPORTED_TARGET libxxhash)
  target_link_libraries(varnak_xxhash INTERFACE PkgConfig::XXHASH)
endif()
