# Installing Quillet (cmake --install, any prefix, DESTDIR honoured): the
# program, its help library where the installed program looks for it
# (share/quillet beside bin), the desktop entry, the MIME type of module
# files, the icon, the manual page and bash completion. The desktop entry
# and the manual page name installed paths, so install_files.cmake writes
# them at install time, for the prefix then in force.
install(TARGETS quillet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/resources/quillet.hlp
  DESTINATION ${CMAKE_INSTALL_DATADIR}/quillet)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/quillet.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/quillet.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/quillet.bash-completion
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME quillet)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillet)
# qnb, the command-line tool, with its manual page and bash completion.
install(TARGETS qnb RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/qnb/qnb.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/qnb/qnb-completion.bash
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME qnb)
install(CODE "
  set(QUILLET_SOURCE \"${CMAKE_SOURCE_DIR}\")
  set(QUILLET_WORK \"${CMAKE_BINARY_DIR}/install-files\")
  set(QUILLET_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(QUILLET_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  set(QUILLET_MANDIR \"${CMAKE_INSTALL_MANDIR}\")
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/install_files.cmake\")
")
