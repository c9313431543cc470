# The libraries the build is made of, and the check that keeps the
# application on the layer's public headers.
#
# quillet_library(NAME [FOLDERS dir...] [FILES file...] [EXCLUDE file...]
#                 [LINKS lib...])
#   A static library of the .cpp files of the folders (not their
#   subfolders) and the files, less the excluded ones, linking LINKS. With
#   no sources (a folder still to be filled) it is an interface library
#   that only passes LINKS on, so the libraries above it link it alike.
#
# quillet_check_includes(FOLDER KIND)
#   Fails the build when a file of FOLDER includes a header of the layer
#   it may not use. KIND is APPLICATION (only platform/pm*.h), WINDOWLESS
#   (only platform/pm_types.h and platform/pm_text.h) or PROGRAM (a folder
#   with main(): also the scripted run's runner and the Qt driver's
#   entry). When FOLDER is one of QUILLET_LAYERS (the
#   application's folders, lowest first), it may include nothing of a
#   folder that comes after it there. Every library built from FOLDER
#   waits for the check.

function(quillet_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;FILES;EXCLUDE;LINKS")
  set(sources)
  foreach(folder IN LISTS arg_FOLDERS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(file IN LISTS arg_FILES)
    list(APPEND sources ${CMAKE_SOURCE_DIR}/${file})
  endforeach()
  foreach(file IN LISTS arg_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${file})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${arg_LINKS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${arg_LINKS})
  endif()
  # The libraries each folder is built into, for the include checks.
  foreach(folder IN LISTS arg_FOLDERS)
    set_property(GLOBAL APPEND PROPERTY quillet_libraries_of_${folder} ${name})
  endforeach()
  foreach(file IN LISTS arg_FILES)
    get_filename_component(folder ${file} DIRECTORY)
    set_property(GLOBAL APPEND PROPERTY quillet_libraries_of_${folder} ${name})
  endforeach()
endfunction()

function(quillet_check_includes folder kind)
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  if(NOT files)
    return()
  endif()
  string(REPLACE "/" "_" tag ${folder})
  set(stamp ${CMAKE_BINARY_DIR}/include_checks/${tag}.checked)
  string(REPLACE ";" ":" layers "${QUILLET_LAYERS}")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DTOP=${CMAKE_SOURCE_DIR} -DFOLDER=${folder} -DKIND=${kind}
            -DLAYERS=${layers}
            -DSTAMP=${stamp} -P ${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake
    DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake
    COMMENT "Checking the headers that ${folder}/ includes"
    VERBATIM)
  add_custom_target(include_check_${tag} DEPENDS ${stamp})
  get_property(libraries GLOBAL PROPERTY quillet_libraries_of_${folder})
  foreach(library IN LISTS libraries ${ARGN})
    get_target_property(type ${library} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      add_dependencies(${library} include_check_${tag})
    endif()
  endforeach()
endfunction()
