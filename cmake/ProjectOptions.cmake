# Warnings and sanitizers shared by every target of the project.
add_library(varnak_options INTERFACE)

if(MSVC)
  target_compile_options(varnak_options INTERFACE /W4 $<$<BOOL:${VARNAK_WERROR}>:/WX>)
else()
  target_compile_options(varnak_options INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    $<$<BOOL:${VARNAK_WERROR}>:-Werror>)
  # The shipped plug-ins are Release builds (-O3); the optimised working build
  # keeps its debug info but compiles the same code, so benchmarks and the
  # survey measure what ships.
  target_compile_options(varnak_options INTERFACE $<$<CONFIG:RelWithDebInfo>:-O3>)
endif()

if(VARNAK_SANITIZE)
  set(varnak_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(varnak_options INTERFACE ${varnak_sanitizers})
  # The standard library's own checks (front() of an empty string, indexes
  # out of range) abort where the sanitizers see nothing.
  target_compile_definitions(varnak_options INTERFACE _GLIBCXX_ASSERTIONS)
  target_link_options(varnak_options INTERFACE ${varnak_sanitizers})
  target_compile_definitions(varnak_options INTERFACE VARNAK_SANITIZE)
endif()

# Fuzz builds: every library carries libFuzzer's coverage hooks; only the
# targets of fuzz/ link the fuzzer's main.
if(VARNAK_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VARNAK_BUILD_FUZZ needs clang (libFuzzer); use the fuzz preset")
  endif()
  target_compile_options(varnak_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

if(VARNAK_SANITIZE_THREAD)
  if(VARNAK_SANITIZE)
    message(FATAL_ERROR "VARNAK_SANITIZE_THREAD and VARNAK_SANITIZE cannot be combined: ThreadSanitizer runs alone")
  endif()
  set(varnak_thread_sanitizer -fsanitize=thread -fno-omit-frame-pointer)
  target_compile_options(varnak_options INTERFACE ${varnak_thread_sanitizer})
  target_link_options(varnak_options INTERFACE ${varnak_thread_sanitizer})
endif()
