# cmake -DTOP=SOURCE_DIR -DFOLDER=store -DKIND=APPLICATION|WINDOWLESS|PROGRAM
#       [-DLAYERS=store:engine:...] -DSTAMP=FILE -P check_includes.cmake
#
# Application code sees the layer only through its public headers,
# platform/pm*.h; window-free code (the store, the engine, qnb) only
# through its types and text encodings, platform/pm_types.h and
# platform/pm_text.h. A program's folder (the one with main()) may also
# start the scripted user and the Qt driver. Any other include of the
# layer, however it is spelt, fails. LAYERS names the application's folders,
# lowest first: a folder among them includes nothing of a folder above
# it. The stamp is written only when all is well.
set(allowed "^platform/pm[a-z_]*\\.h$")
if(KIND STREQUAL "WINDOWLESS")
  set(allowed "^platform/pm_(types|text)\\.h$")
elseif(KIND STREQUAL "PROGRAM")
  set(allowed "^(platform/pm[a-z_]*\\.h|platform/robot/runner\\.h|platform/display/qt/qt_driver\\.h)$")
elseif(NOT KIND STREQUAL "APPLICATION")
  message(FATAL_ERROR "check_includes: KIND must be APPLICATION, WINDOWLESS or PROGRAM")
endif()

string(REPLACE ":" ";" layers "${LAYERS}")
list(FIND layers "${FOLDER}" rank)

file(GLOB files ${TOP}/${FOLDER}/*.cpp ${TOP}/${FOLDER}/*.h)
set(faults)
set(upward)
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
    # A header of a layer above this folder's own.
    if(rank GREATER -1 AND plain MATCHES "^([a-z_]+)/")
      list(FIND layers "${CMAKE_MATCH_1}" above)
      if(above GREATER rank)
        list(APPEND upward "${name}: includes \"${header}\" (${CMAKE_MATCH_1}/ lies above ${FOLDER}/)")
      endif()
    endif()
  endforeach()
endforeach()

if(upward)
  list(JOIN upward "\n  " text)
  string(REPLACE ";" ", " order "${layers}")
  file(REMOVE ${STAMP})
  message(FATAL_ERROR "the application's layers, lowest first, are ${order}; no file includes a header of a layer above its own:\n  ${text}")
endif()
if(faults)
  list(JOIN faults "\n  " text)
  if(KIND STREQUAL "WINDOWLESS")
    set(rule "window-free code may include only the layer's platform/pm_types.h and platform/pm_text.h")
  elseif(KIND STREQUAL "PROGRAM")
    set(rule "a program may include only the layer's platform/pm*.h, platform/robot/runner.h and platform/display/qt/qt_driver.h")
  else()
    set(rule "application code may include only the layer's platform/pm*.h headers")
  endif()
  file(REMOVE ${STAMP})
  message(FATAL_ERROR "${rule}:\n  ${text}")
endif()
file(WRITE ${STAMP} "")
