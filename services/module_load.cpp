/*
 * Loads module indexes into a Module and a list box, and shows the user what went wrong when that
 * fails. The loaders clear the old names, then go through readIntoModule, which replaces the
 * Module only after a complete read, and act on the IndexRead it returns: fill the list, create
 * the file, report, or end the program. The rest are message boxes for callers of the store. The
 * one state kept here is the handler that fileErrorMsg runs after a stale change.
 */
#include "services/module_load.h"

#include <cstring>
#include <memory>
#include <string>

#include "platform/pm.h"
#include "services/module_encoding.h"
#include "store/journal.h"
#include "store/module_list.h"
#include "store/record_store.h"

namespace {

const char* const ERRTITLE = "Error ...";

void showPointer(LONG id) { WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, id, FALSE)); }

// An empty name marks the end of the index for the loops here, so clearing the first byte of each
// name empties it. The other fields of the entries keep their values.
void clearNames(Module& m) {
  for (auto& e : m.recIndex) e.recName[0] = '\0';
}

void cannotOpen(HWND owner, ULONG beepMs) {
  DosBeep(1000, beepMs);
  WinMessageBox(HWND_DESKTOP, owner, "data file could NOT be opened!", ERRTITLE, 0,
                MB_OK | MB_ICONEXCLAMATION);
}

// The window that owns a list box: the one its messages go to.
HWND ownerOf(HWND hwndList) {
  HWND owner = WinQueryWindow(hwndList, QW_OWNER);
  return owner ? owner : WinQueryWindow(hwndList, QW_PARENT);
}

// The names of m's index into the list, sorted, in one message (the list
// may belong to another thread), read in the module's encoding.
void insertNames(HWND hwndList, const Module& m) {
  // Set before the names go in, so that the list box reads their bytes in the right encoding.
  pm::setWindowEncoding(hwndList, m.encoding);
  const DAT* recIndex = m.recIndex;
  // Pointers into m's own index, not copies. They need to last only until WinSendMsg returns, as
  // it waits for the list box to handle the message.
  const char* names[MAXRECS];
  ULONG n = 0;
  while (n < MAXRECS && recIndex[n].recName[0] != '\0') {
    names[n] = recIndex[n].recName;
    ++n;
  }
  if (n == 0) return;
  LBOXINFO info{LIT_SORTASCENDING, n, 0, 0};
  WinSendMsg(hwndList, LM_INSERTMULTITEMS, MPFROMP(&info), MPFROMP(names));
}

// Reads the index of `file` into m. Otherwise m names `file` with no
// names and nothing to change it against, its record length unchanged.
IndexRead readIntoModule(HWND owner, const std::string& file, Module& m) {
  // Read into a separate Module so that a failed read cannot leave half an index in m. It starts
  // with m's path and encoding, as the failure branch copies both back.
  auto read = std::make_unique<Module>();
  read->datFile = m.datFile;
  read->encoding = m.encoding;
  IndexRead result = readModuleIndex(file.c_str(), read.get());
  if (result == IndexRead::Loaded) {
    // What its bytes mean, kept in the settings once found.
    read->encoding = moduleEncoding(file.c_str());
    m = *read;
  } else {
    // Only the path, encoding, names and stored index change here. FIXEDLEN stays, and
    // initLoad_index relies on that when it gives a missing file the length in effect.
    m.datFile = read->datFile;
    m.encoding = read->encoding;
    clearNames(m);
    std::memset(m.stored, 0, INDEXSIZE);
  }
  reportSetAsideJournals(owner);
  return result;
}

// Ends the program with status -1; with a text, the user is told first.
[[noreturn]] void endProgram(ULONG beepMs, HWND owner = 0, const char* text = nullptr) {
  DosBeep(1000, beepMs);
  if (text) WinMessageBox(HWND_DESKTOP, owner, text, ERRTITLE, 0, MB_OK | MB_ICONEXCLAMATION);
  // The user's own module list comes back even though this run ends here.
  restoreUserList();
  DosExit(EXIT_PROCESS, static_cast<ULONG>(-1));
}

// Null until setStaleIndexHandler is called; fileErrorMsg then shows its message and reloads
// nothing.
void (*staleIndexHandler)() = nullptr;

}  // namespace

int loadIndex(HWND owner, const char* file, Module& m) {
  // The path is kept apart: `file` may be m's own.
  const std::string path(file);
  clearNames(m);
  showPointer(SPTR_WAIT);
  int ok = readIntoModule(owner, path, m) == IndexRead::Loaded;
  showPointer(SPTR_ARROW);
  if (!ok) cannotOpen(owner, 1500);
  return ok ? 1 : 0;
}

int initLoad_index(HWND hwndList, const char* file, Module& m) {
  const std::string path(file);
  clearNames(m);
  showPointer(SPTR_WAIT);
  WinSendMsg(hwndList, LM_DELETEALL, MPVOID, MPVOID);
  // Drawing stays off until the list is filled, so it is painted once. Every path that returns
  // must pass the matching call with TRUE below.
  WinEnableWindowUpdate(hwndList, FALSE);

  // Still good after readIntoModule assigns over m, because the index is an array inside m.
  DAT* recIndex = m.recIndex;
  IndexRead result = readIntoModule(ownerOf(hwndList), path, m);
  if (result == IndexRead::Missing) {
    if (!createEmptyModule(path.c_str()))
      endProgram(1500, ownerOf(hwndList), "data file could NOT be created!");
    // The new module takes the record length now in effect; its index is
    // written by the first saveIndex.
    emptyModule(path.c_str(), m.FIXEDLEN, &m);
  }
  if (result == IndexRead::Loaded) {
    // Numbers the entries by their place in the file's index, before the list box sorts the names:
    // three records get 0, 1 and 2.
    for (int i = 0; i < MAXRECS && recIndex[i].recName[0] != '\0'; ++i) {
      recIndex[i].posIndex = static_cast<int16_t>(i);
    }
    insertNames(hwndList, m);
  }
  if (result == IndexRead::Loaded || result == IndexRead::Missing) {
    // The first entry's alIndex carries the module's record length. A value outside 1 to MAXTEXT,
    // such as 0 or MAXTEXT + 1, becomes MAXTEXT, and FIXEDLEN follows it.
    if (recIndex[0].alIndex <= 0 || recIndex[0].alIndex > MAXTEXT) recIndex[0].alIndex = MAXTEXT;
    m.FIXEDLEN = static_cast<unsigned>(recIndex[0].alIndex);
  }

  WinEnableWindowUpdate(hwndList, TRUE);
  showPointer(SPTR_ARROW);
  if (result == IndexRead::Unreadable || result == IndexRead::Damaged) {
    cannotOpen(ownerOf(hwndList), 1500);
    return 0;
  }
  return 1;
}

namespace {

enum class OnUnreadable { EndProgram, Report };

int loadIntoList(HWND hwndList, const char* file, Module& m, OnUnreadable unreadable) {
  const std::string path(file);
  clearNames(m);
  // Stays -1 when the read fails, since the failure path clears names but not alIndex; a
  // successful read overwrites it.
  m.recIndex[0].alIndex = -1;
  showPointer(SPTR_WAIT);
  WinSendMsg(hwndList, LM_DELETEALL, MPVOID, MPVOID);

  IndexRead result = readIntoModule(ownerOf(hwndList), path, m);
  // A missing file is treated as an unreadable one and is not created, unlike in initLoad_index. A
  // damaged one is reported in both modes and never ends the program.
  if (result == IndexRead::Missing || result == IndexRead::Unreadable) {
    if (unreadable == OnUnreadable::EndProgram) endProgram(100);
    showPointer(SPTR_ARROW);
    cannotOpen(ownerOf(hwndList), 100);
    return 0;
  }
  if (result == IndexRead::Damaged) {
    showPointer(SPTR_ARROW);
    cannotOpen(ownerOf(hwndList), 1500);
    return 0;
  }
  // Drawing is turned off only around the insert, so the failure returns above have nothing to
  // turn back on.
  WinEnableWindowUpdate(hwndList, FALSE);
  insertNames(hwndList, m);
  WinEnableWindowUpdate(hwndList, TRUE);
  showPointer(SPTR_ARROW);
  return 1;
}

}  // namespace

int initLoad(HWND hwndList, const char* file, Module& m) {
  return loadIntoList(hwndList, file, m, OnUnreadable::EndProgram);
}

int initLoadChecked(HWND hwndList, const char* file, Module& m) {
  return loadIntoList(hwndList, file, m, OnUnreadable::Report);
}

// endProgram does not return, so a caller that gets an answer at all has its module.
int newQNBLoad(HWND, const char* file, unsigned len) {
  if (!createModule(file, len)) endProgram(100);
  return 1;
}

int deleteRec(HWND owner, const Module& m, int k) {
  // An entry outside the index gives the same -1 as the answer No, without asking.
  if (k < 0 || k >= MAXRECS) return -1;
  std::string text = "Are you sure you want to delete '";
  // The name as the list shows it: the message is UTF-8.
  text += pm::toUtf8(std::string_view(m.recIndex[k].recName, strnlen(m.recIndex[k].recName, NAMELEN)),
                     m.encoding);
  text += "' ?";
  // No is the default button, so pressing Enter at once deletes nothing.
  ULONG answer = WinMessageBox(HWND_DESKTOP, owner, text.c_str(), "Are You Sure ...", 0,
                               MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
  return answer == MBID_YES ? 1 : -1;
}

void fileErrorMsg(HWND owner, FileAccess access, ChangeRefusal why) {
  DosBeep(1000, 100);
  // Only a refused write counts as stale: Read with IndexChanged still gives the "could NOT be
  // read!" text and runs no handler.
  bool stale = access == FileAccess::Write && why == ChangeRefusal::IndexChanged;
  const char* text = access == FileAccess::Read     ? "data file could NOT be read!"
                     : access == FileAccess::Create ? "data file could NOT be created!"
                     : stale                        ? STALEINDEXTEXT
                                                    : "data file could NOT be written!";
  WinMessageBox(HWND_DESKTOP, owner, text, ERRTITLE, 0, MB_OK | MB_ICONEXCLAMATION);
  // Runs after the user has closed the box, so the list changes only once the reason has been
  // read.
  if (stale && staleIndexHandler) staleIndexHandler();
}

void setStaleIndexHandler(void (*handler)()) { staleIndexHandler = handler; }

void openErrorMsg(HWND owner) { cannotOpen(owner, 1500); }

void listErrorMsg(HWND owner) {
  DosBeep(1000, 100);
  WinMessageBox(HWND_DESKTOP, owner, "The module list could NOT be written to QUILLET.DAT!", ERRTITLE, 0,
                MB_OK | MB_ICONEXCLAMATION);
}

void reportSetAsideJournals(HWND owner) {
  for (const std::string& name : takeSetAsideJournals()) {
    std::string text =
        "A rollback journal found beside this data file was written for another copy of it and was NOT "
        "applied. It has been kept as " +
        name + ".";
    DosBeep(1000, 100);
    WinMessageBox(HWND_DESKTOP, owner, text.c_str(), "Attention!", 0, MB_OK | MB_ICONEXCLAMATION);
  }
}

int chkIntegrityQNB(HWND owner, const char* module) {
  if (existFile(module)) return 1;
  WinMessageBox(HWND_DESKTOP, owner, "Press OK to correct invalid entry in Search Module list.",
                "Can NOT find or load data file!!", 0, MB_OK | MB_ICONEXCLAMATION);
  // The list is cleaned only after the box is closed, and the answer is -1 even then: the module
  // asked for is still missing.
  validateQNB(qnbFilePath());
  return -1;
}
