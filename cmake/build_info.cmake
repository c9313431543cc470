# Facts of the build that the code needs: the version (one source, the
# project version) and where the installed program finds its data. Include
# this before any target is made: it adds the generated header's folder to
# every target's include path.
include(GNUInstallDirs)
file(RELATIVE_PATH QUILLET_DATA_FROM_BIN
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/quillet)
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_info.h.in
  ${CMAKE_BINARY_DIR}/generated/build_info.h @ONLY)
include_directories(${CMAKE_BINARY_DIR}/generated)
