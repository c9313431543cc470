#include "modules/copy_move.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "modules/record_names.h"
#include "modules/set_modules.h"
#include "resources/main_window_ids.h"
#include "services/current_module.h"
#include "services/module_encoding.h"
#include "services/module_load.h"
#include "services/record_history.h"
#include "services/services.h"
#include "services/shell_globals.h"
#include "store/fixed_string.h"
#include "store/module_list.h"
#include "store/name_rules.h"
#include "store/record_changes.h"
#include "store/record_store.h"

namespace {

enum class Transfer { Copy, Move };

HWND mainListOf(HWND hwndDlg) { return WinWindowFromID(hwndDlg, MainIds::kList); }

void selectItem(HWND list, int item) {
  WinPostMsg(list, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(item)), MPFROMSHORT(TRUE));
}

int modulesOnList() {
  int k = 0;
  while (k < MAXMODS && qnb[k].noteText[0]) ++k;
  return k;
}

// The same module: the same path (letter case aside), or another path to
// the same file.
bool sameModule(const char* a, const char* b) {
  if (equalNoCase(fixedView(a, PATHLEN), fixedView(b, PATHLEN))) return true;
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

void completionSignal() {
  static const ULONG tones[][2] = {{100, 50}, {300, 60}, {700, 70}, {1300, 80}, {2100, 90}, {3100, 100}};
  for (const auto& tone : tones) DosBeep(tone[0], tone[1]);
}

void cannotCopy(HWND hwndDlg, const std::string& text) {
  WinMessageBox(HWND_DESKTOP, hwndDlg, text.c_str(), "Can Not copy record!", 0, MB_OK | MB_ICONEXCLAMATION);
}

void tooLarge(HWND hwndDlg) {
  WinMessageBox(HWND_DESKTOP, hwndDlg, "Can Not copy record!", "Record too large to fit into target record",
                0, MB_OK | MB_ICONEXCLAMATION);
}

// The record in dataRecs, read from `source`, in the characters it had
// there for a target of another encoding: false, with the user told, when
// a character cannot be stored there, the name then passes its 39 bytes
// or the text no longer fits a slot of `targetLen`.
bool recodeForTarget(HWND hwndDlg, const Module& source, const char* target, unsigned targetLen) {
  pm::TextEncoding from = moduleEncoding(source.datFile.c_str()), to = moduleEncoding(target);
  if (from == to) return true;
  std::string name, text;
  pm::Unstorable bad;
  std::string_view oldName = fixedView(dataRecs.noteName);
  std::string_view oldText = fixedView(dataRecs.noteText, source.FIXEDLEN);
  bool fits =
      pm::convertText(oldName, from, to, name, &bad) && pm::convertText(oldText, from, to, text, &bad);
  std::string keeps = std::string("the target data file keeps its text in ") + pm::encodingLabel(to);
  if (!fits) {
    cannotCopy(hwndDlg, "The record holds " + pm::describeChar(bad.ch) +
                            ", which cannot be stored: " + keeps + ", which has no such character.");
    return false;
  }
  if (name.size() >= static_cast<size_t>(NAMELEN)) {
    cannotCopy(hwndDlg, "The record name takes more than 39 bytes in the target data file: " + keeps + ".");
    return false;
  }
  if (text.size() >= targetLen) {
    tooLarge(hwndDlg);
    return false;
  }
  copyString(dataRecs.noteName, name);
  std::memset(dataRecs.noteText, 0, sizeof dataRecs.noteText);
  copyString(dataRecs.noteText, text);
  return true;
}

// Asks for new names while the target's index holds the record's name;
// false when the user cancels.
bool freeNameInTarget(HWND hwndDlg, const Module& target) {
  while (findRecordName(target.recIndex, MAXRECS, fixedView(dataRecs.noteName)) >= 0) {
    DosBeep(1200, 50);
    if (dupeName(hwndDlg) != 1) return false;
  }
  return true;
}

// The steps both commands share: the record behind the selected item goes
// to the target the user chooses. True when the target holds it. `position`
// gets the selected item, `sourceName` the record's name in the current
// module.
bool appendToTarget(HWND hwndDlg, Transfer kind, int* position, char (&sourceName)[NAMELEN]) {
  if (modulesOnList() < 2) return false;
  if (!getModList(hwndDlg, kind == Transfer::Copy ? 1 : 2) || !mcString[0]) return false;

  Module& current = currentModule();
  HWND list = mainListOf(hwndDlg);
  SHORT s =
      static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)));
  if (s == LIT_NONE) return false;
  char name[NAMELEN] = {};
  WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(s), NAMELEN), name);
  copyString(sourceName, name);
  *position = s;

  int e = compName(hwndDlg, s);
  if (e < 0) return false;
  // The whole buffer: a target of a longer record length gets zeros after
  // the text, not what an earlier record left there.
  std::memset(dataRecs.noteText, 0, sizeof dataRecs.noteText);
  if (!multiRead(current.datFile.c_str(), current.FIXEDLEN, e, &dataRecs)) {
    fileErrorMsg(hwndDlg, FileAccess::Read);
    return false;
  }
  if (!sameRecordName(fixedView(dataRecs.noteName), name)) {
    // Another program changed the module since the list was loaded: the
    // slot holds another record now.
    DosBeep(1000, 100);
    WinMessageBox(HWND_DESKTOP, hwndDlg, STALEINDEXTEXT, "Error ...", 0, MB_OK | MB_ICONEXCLAMATION);
    reloadCurrentModule(hwndDlg);
    return false;
  }
  // The slot goes to the target under the name its index entry gets.
  copyString(dataRecs.noteName, name);

  char path[PATHLEN];
  copyString(path, fixedView(mcString));
  int T = getFLRecSize(path);
  if (T <= 0) {
    openErrorMsg(hwndDlg);
    return false;
  }
  if (!recodeForTarget(hwndDlg, current, path, static_cast<unsigned>(T))) return false;
  if (strnlen(dataRecs.noteText, current.FIXEDLEN) >= static_cast<std::size_t>(T)) {
    tooLarge(hwndDlg);
    return false;
  }

  auto target = std::make_unique<Module>();
  if (!loadIndex(hwndDlg, path, *target)) return false;
  if (!freeNameInTarget(hwndDlg, *target)) return false;
  int n = countRecords(target->recIndex);
  if (n >= MAXRECS) {
    WinMessageBox(HWND_DESKTOP, hwndDlg, "Target data file is full!", "Operation can NOT be completed ...", 0,
                  MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (!appendRecord(*target, n, -1, dataRecs)) {
    fileErrorMsg(hwndDlg, FileAccess::Write, target->refusal);
    return false;
  }
  return true;
}

}  // namespace

void copyRecord(HWND hwndDlg) {
  int s = 0;
  char sourceName[NAMELEN];
  if (!appendToTarget(hwndDlg, Transfer::Copy, &s, sourceName)) return;
  Module& current = currentModule();
  if (sameModule(current.datFile.c_str(), mcString)) {
    // The current module holds the copy too: its list and index afresh.
    HWND list = mainListOf(hwndDlg);
    initLoad(list, current.datFile.c_str(), current);
    int position = matchName(hwndDlg, dataRecs.noteName);
    if (position >= 0) selectItem(list, position);
    WinPostMsg(hwndDlg, WM_COMMAND, MPFROMSHORT(430), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  }
  completionSignal();
}

void moveRecord(HWND hwndDlg) {
  int s = 0;
  char sourceName[NAMELEN];
  if (!appendToTarget(hwndDlg, Transfer::Move, &s, sourceName)) return;
  Module& current = currentModule();
  std::string path = current.datFile;
  HWND list = mainListOf(hwndDlg);
  // The current module as the file holds it now: the target may be the
  // same file under another name.
  if (!loadIndex(hwndDlg, path.c_str(), current)) {
    // The target holds the record; the current module could not be read
    // to take it away, so it stays there too.
    initLoad_index(list, path.c_str(), current);
    setStatus(hwndDlg, path.c_str());
    return;
  }
  int n = countRecords(current.recIndex);
  int e = compName2(sourceName, n);
  // A record another program removed meanwhile needs no removal.
  bool removed = e < 0 || removeRecord(current, n, e, &dataRecs, VersionKind::Moved);
  if (!removed) fileErrorMsg(hwndDlg, FileAccess::Write, current.refusal);
  if (removed && e >= 0) tellHistoryNotKept(hwndDlg, current);
  initLoad_index(list, path.c_str(), current);
  selectItem(list, n == s + 1 ? s - 1 : s);
  WinSetFocus(HWND_DESKTOP, list);
  WinSendDlgItemMsg(hwndDlg, 1005, BM_SETDEFAULT, MPFROMSHORT(FALSE), nullptr);
  setStatus(hwndDlg, path.c_str());
  if (removed) completionSignal();
}
