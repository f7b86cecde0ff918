# Each plug-in exports exactly the two handshake entry points and needs no
# library at run time beyond the system's C and C++ runtimes (and the
# sanitizer runtimes of a sanitized build).
string(REPLACE "|" ";" plugins "${PLUGINS}")
set(allowed_needed "^(libstdc\\+\\+|libgcc_s|libc|libm|libdl|libpthread|ld-linux[-a-z0-9_.]*|libasan|libubsan)\\.so")

foreach(plugin IN LISTS plugins)
  execute_process(COMMAND ${NM} -D --defined-only ${plugin}
    OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${NM} failed on ${plugin}")
  endif()
  string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^.* " "" name "${line}")
    list(APPEND names "${name}")
  endforeach()
  list(SORT names)
  if(NOT names STREQUAL "SKSEPlugin_Load;SKSEPlugin_Query")
    message(FATAL_ERROR "${plugin} exports: ${names}")
  endif()

  execute_process(COMMAND ${READELF} -d ${plugin}
    OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${READELF} failed on ${plugin}")
  endif()
  string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${dynamic}")
  foreach(entry IN LISTS needed)
    string(REGEX REPLACE "Shared library: \\[([^]]+)\\]" "\\1" library "${entry}")
    if(NOT library MATCHES "${allowed_needed}")
      message(FATAL_ERROR "${plugin} needs ${library}")
    endif()
  endforeach()
  message(STATUS "${plugin}: exports ${names}; needs ${needed}")
endforeach()
