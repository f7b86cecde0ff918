# Puts the module and the page's script inline into the page template, so
# that explorer.html is one file that works from file://.
file(READ ${TEMPLATE} page)
file(READ ${MODULE} module)
file(READ ${SCRIPT} script)
foreach(text IN ITEMS module script)
  string(FIND "${${text}}" "</script" closing)
  if(NOT closing EQUAL -1)
    message(FATAL_ERROR "${text} contains </script and cannot be inlined")
  endif()
endforeach()
string(REPLACE "@EXPLORER_MODULE@" "${module}" page "${page}")
string(REPLACE "@EXPLORER_SCRIPT@" "${script}" page "${page}")
file(WRITE ${OUT} "${page}")
