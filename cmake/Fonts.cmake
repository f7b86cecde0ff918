# The font files that pictures use, read from render/fonts.h so that the
# list is written once: VARNAK_FONT_FILES (file names) in VARNAK_FONT_DIR.
set(VARNAK_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH
  "Folder of the DejaVu font files that floor pictures and the page draw their text with")
file(STRINGS ${PROJECT_SOURCE_DIR}/render/fonts.h font_lines REGEX "\"[^\"]+\\.ttf\"")
set(VARNAK_FONT_FILES "")
foreach(line IN LISTS font_lines)
  string(REGEX MATCH "\"([^\"]+\\.ttf)\"" _ "${line}")
  list(APPEND VARNAK_FONT_FILES ${CMAKE_MATCH_1})
endforeach()
if(NOT VARNAK_FONT_FILES)
  message(FATAL_ERROR "render/fonts.h names no font file")
endif()
foreach(file IN LISTS VARNAK_FONT_FILES)
  if(NOT EXISTS ${VARNAK_FONT_DIR}/${file})
    message(FATAL_ERROR "${VARNAK_FONT_DIR}/${file} is missing: scripts/install-deps.sh installs it "
      "(Debian's fonts-dejavu-core), or set VARNAK_FONT_DIR to a folder that holds it")
  endif()
endforeach()
