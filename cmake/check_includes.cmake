# cmake -DTOP=SOURCE_DIR -DFOLDER=store -DKIND=APPLICATION|PROGRAM -DSTAMP=FILE -P check_includes.cmake
#
# Application code sees the layer only through its public headers,
# platform/pm*.h. A program's folder (the one with main()) may also start
# the scripted user and the Qt driver. Any other include of the layer,
# however it is spelt, fails; the stamp is written only when all is well.
set(allowed "^platform/pm[a-z_]*\\.h$")
if(KIND STREQUAL "PROGRAM")
  set(allowed "^(platform/pm[a-z_]*\\.h|platform/robot/runner\\.h|platform/display/qt/qt_driver\\.h)$")
elseif(NOT KIND STREQUAL "APPLICATION")
  message(FATAL_ERROR "check_includes: KIND must be APPLICATION or PROGRAM")
endif()

file(GLOB files ${TOP}/${FOLDER}/*.cpp ${TOP}/${FOLDER}/*.h)
set(faults)
foreach(file IN LISTS files)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  file(RELATIVE_PATH name ${TOP} ${file})
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" header "${line}")
    # Anything that reaches into platform/, also through "../".
    string(REGEX REPLACE "^(\\.\\./)+" "" plain "${header}")
    if(plain MATCHES "(^|/)platform/" AND NOT plain MATCHES "${allowed}")
      list(APPEND faults "${name}: includes \"${header}\"")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  if(KIND STREQUAL "PROGRAM")
    set(rule "a program may include only the layer's platform/pm*.h, platform/robot/runner.h and platform/display/qt/qt_driver.h")
  else()
    set(rule "application code may include only the layer's platform/pm*.h headers")
  endif()
  file(REMOVE ${STAMP})
  message(FATAL_ERROR "${rule}:\n  ${text}")
endif()
file(WRITE ${STAMP} "")
