# Run by cmake --install (see install.cmake): writes the desktop entry and
# the manual page for the install prefix, installs them, and, when
# installing in place (no DESTDIR), refreshes the desktop's caches so that
# the file manager knows module files at once.

# A folder of the installation, as a full path.
function(quillet_full_dir dir out)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

quillet_full_dir("${QUILLET_BINDIR}" bindir)
quillet_full_dir("${QUILLET_DATADIR}" datadir)
quillet_full_dir("${QUILLET_MANDIR}" mandir)
set(program "${bindir}/quillet")

# The Exec key: the program's full path, quoted when it holds a character
# the desktop entry format reserves, then escaped as a string value.
set(QUILLET_EXEC "${program}")
if(program MATCHES "[^A-Za-z0-9/._+-]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" QUILLET_EXEC "${program}")
  set(QUILLET_EXEC "\"${QUILLET_EXEC}\"")
endif()
string(REPLACE "\\" "\\\\" QUILLET_EXEC "${QUILLET_EXEC}")
string(REPLACE "%" "%%" QUILLET_EXEC "${QUILLET_EXEC}")
string(REPLACE "\\" "\\\\" QUILLET_TRY_EXEC "${program}")

set(QUILLET_HELP_DIR "${datadir}/quillet")
set(QUILLET_APPLICATIONS_DIR "${datadir}/applications")
set(QUILLET_MIME_DIR "${datadir}/mime/packages")
set(QUILLET_DOC_DIR "${datadir}/doc/quillet")
string(TIMESTAMP QUILLET_MAN_DATE "%Y-%m-%d" UTC)

configure_file("${QUILLET_SOURCE}/desktop/quillet.desktop.in" "${QUILLET_WORK}/quillet.desktop" @ONLY)
configure_file("${QUILLET_SOURCE}/desktop/quillet.1.in" "${QUILLET_WORK}/quillet.1" @ONLY)
file(INSTALL "${QUILLET_WORK}/quillet.desktop" DESTINATION "${QUILLET_APPLICATIONS_DIR}")
file(INSTALL "${QUILLET_WORK}/quillet.1" DESTINATION "${mandir}/man1")

if("$ENV{DESTDIR}" STREQUAL "")
  find_program(update_mime update-mime-database)
  find_program(update_desktop update-desktop-database)
  find_program(update_icons gtk-update-icon-cache)
  if(update_mime)
    execute_process(COMMAND "${update_mime}" "${datadir}/mime" RESULT_VARIABLE failed)
    if(failed)
      message(STATUS "update-mime-database failed on ${datadir}/mime")
    endif()
  endif()
  if(update_desktop)
    execute_process(COMMAND "${update_desktop}" -q "${QUILLET_APPLICATIONS_DIR}")
  endif()
  # Only a cache that is there already: a new one would hide icons that
  # other programs install later without refreshing it.
  if(update_icons AND EXISTS "${datadir}/icons/hicolor/icon-theme.cache")
    execute_process(COMMAND "${update_icons}" -q -t -f "${datadir}/icons/hicolor")
  endif()
endif()
