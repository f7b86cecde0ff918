# Warnings and sanitizers shared by every target of the project.
add_library(varnak_options INTERFACE)

if(MSVC)
  target_compile_options(varnak_options INTERFACE /W4 $<$<BOOL:${VARNAK_WERROR}>:/WX>)
else()
  target_compile_options(varnak_options INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    $<$<BOOL:${VARNAK_WERROR}>:-Werror>)
endif()

if(VARNAK_SANITIZE)
  set(varnak_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(varnak_options INTERFACE ${varnak_sanitizers})
  target_link_options(varnak_options INTERFACE ${varnak_sanitizers})
endif()
