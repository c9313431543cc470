#include "shell/main_window.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "modules/copy_move.h"
#include "modules/default_module.h"
#include "modules/file_extension.h"
#include "modules/record_names.h"
#include "modules/set_modules.h"
#include "records/add_record.h"
#include "records/edit_record.h"
#include "records/file_import.h"
#include "records/view_record.h"
#include "services/search_globals.h"
#include "search/search_request.h"
#include "shell/about.h"
#include "services/colors.h"
#include "services/current_module.h"
#include "shell/layout.h"
#include "services/main_hold.h"
#include "services/module_export.h"
#include "modules/module_resize.h"
#include "shell/main_start.h"
#include "services/save_all_dialog.h"
#include "services/services.h"
#include "services/shell_globals.h"
#include "services/switch_entries.h"
#include "store/fixed_string.h"
#include "services/module_load.h"
#include "store/module_list.h"
#include "store/record_changes.h"

namespace {

constexpr ULONG kList = 1000;

HWND listOf(HWND hwnd) { return WinWindowFromID(hwnd, kList); }

int itemCount(HWND list) { return SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr)); }

SHORT selection(HWND list) {
  return static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)));
}

void selectItem(HWND list, int item) {
  WinPostMsg(list, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(item)), MPFROMSHORT(TRUE));
}

bool isChecked(USHORT item) {
  return SHORT1FROMMR(WinSendMsg(hwndMenu, MM_QUERYITEMATTR, MPFROM2SHORT(item, TRUE),
                                 MPFROMSHORT(MIA_CHECKED))) != 0;
}

void setChecked(USHORT item, bool on) {
  WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(item, TRUE),
             MPFROM2SHORT(MIA_CHECKED, on ? MIA_CHECKED : 0));
}

// A toggle of one element of the settings array and its check mark.
void toggleSetting(int index, USHORT item) {
  pgmData[index] = pgmData[index] ? 0 : 1;
  setChecked(item, pgmData[index] != 0);
}

// The focus goes back to the list; the command's button loses its default
// emphasis.
void focusBack(HWND hwnd, USHORT button) {
  WinSetFocus(HWND_DESKTOP, listOf(hwnd));
  if (button) WinSendDlgItemMsg(hwnd, button, BM_SETDEFAULT, MPFROMSHORT(FALSE), nullptr);
}

void toggleWordWrap() {
  WW = WW ? 0 : 1;
  setChecked(98, WW != 0);
  WinSetWindowText(hwndFrame, mainTitle(WW));
}

void setStampKind(USHORT item) {
  pgmData[33] = item == 341 ? 2 : item == 342 ? 3 : 1;
  for (USHORT i : {USHORT{341}, USHORT{342}, USHORT{343}}) setChecked(i, i == item);
  if (item == 341) {
    pgmData[35] = 0;
    setChecked(344, false);
  }
}

void toggleWeekday() {
  if (pgmData[35]) {
    pgmData[35] = 0;
    setChecked(344, false);
  } else if (pgmData[33] != 2) {
    pgmData[35] = 1;
    setChecked(344, true);
  }
}

void togglePromptForName() {
  if (isChecked(121)) {
    setChecked(121, false);
    fileP = 0;
  } else {
    setChecked(121, true);
    fileP = 1;
  }
}

void toggleListDefaults(HWND hwnd) {
  if (pgmData[32]) {
    pgmData[32] = 0;
    setParams(hwnd, PV_MAINLIST, kList, kList);
    setChecked(455, false);
  } else {
    pgmData[32] = 1;
    setChecked(455, true);
    HWND list = listOf(hwnd);
    WinRemovePresParam(list, PP_FOREGROUNDCOLOR);
    WinRemovePresParam(list, PP_BACKGROUNDCOLOR);
    WinRemovePresParam(list, PP_FONTNAMESIZE);
  }
}

// Delete (1005): the record behind the selected item, after the question.
void deleteRecord(HWND hwnd) {
  HWND list = listOf(hwnd);
  int n = itemCount(list);
  if (n == 0) return;
  nCho = compName(hwnd, choice);
  if (nCho < 0) return;
  Module& current = currentModule();
  if (deleteRec(hwnd, current, nCho) != 1) {
    selectItem(list, choice);
  } else if (removeRecord(current, n, nCho, &dataRecs)) {
    initLoad_index(list, current.datFile.c_str(), current);
    selectItem(list, choice == n - 1 ? choice - 1 : choice);
  } else {
    // Nothing was removed; a module another program changed meanwhile is
    // shown afresh.
    fileErrorMsg(hwnd, FileAccess::Write, current.refusal);
    if (current.refusal != ChangeRefusal::IndexChanged) selectItem(list, choice);
  }
  focusBack(hwnd, 1005);
  setStatus(hwnd, current.datFile.c_str());
}

// Reads the record behind the selected item into dataRecs (nCho its
// entry); false when there is none or it cannot be read (the user is told).
bool readSelectedRecord(HWND hwnd) {
  const Module& current = currentModule();
  zeroDataRecs(dataRecs.noteText, current.FIXEDLEN);
  nCho = compName(hwnd, choice);
  if (nCho < 0) return false;
  if (multiRead(current.datFile.c_str(), current.FIXEDLEN, nCho, &dataRecs)) return true;
  fileErrorMsg(hwnd, FileAccess::Read);
  return false;
}

// Selects the list item of the record name held in dataRecs.
void selectHeldName(HWND hwnd) {
  int position = matchName(hwnd, dataRecs.noteName);
  if (position >= 0) selectItem(listOf(hwnd), position);
}

// Edit (1001): the selected record in the Edit window, a new one or the
// one open.
void editRecord(HWND hwnd) {
  HWND list = listOf(hwnd);
  removeSwEntry(hwnd);
  if (itemCount(list) == 0) {
    addSwEntry(hwnd);
    return;
  }
  if (WinIsWindow(0, hwndCurEViewRecord)) {
    bool shown = choice == lastEditChoice && currentModule().datFile == lastEditFile;
    if (!shown && readSelectedRecord(hwnd)) {
      lastEditChoice = choice;
      copyString(lastEditFile, currentModule().datFile);
      loadNewERec(hwnd, hwndCurEViewRecord);
      WinSetFocus(HWND_DESKTOP, list);
      selectHeldName(hwnd);
    }
    focusBack(hwnd, 1001);
    return;
  }
  if (readSelectedRecord(hwnd)) {
    lastEditChoice = choice;
    copyString(lastEditFile, currentModule().datFile);
    // The window has written the record when it answers TRUE.
    if (editRec(hwnd)) {
      initLoad_index(list, currentModule().datFile.c_str(), currentModule());
      selectHeldName(hwnd);
    }
  }
  focusBack(hwnd, 1001);
  addSwEntry(hwnd);
}

// View (1002): the selected record in the View window, a new one or the
// one open.
void viewRecord(HWND hwnd) {
  HWND list = listOf(hwnd);
  removeSwEntry(hwnd);
  if (itemCount(list) == 0) {
    addSwEntry(hwnd);
    return;
  }
  if (!readSelectedRecord(hwnd)) {
    if (!WinIsWindow(0, hwndCurViewRecord)) addSwEntry(hwnd);
    return;
  }
  if (WinIsWindow(0, hwndCurViewRecord)) {
    loadNewRec(hwnd, hwndCurViewRecord);
    WinSetFocus(HWND_DESKTOP, list);
    return;
  }
  removeSwEntry(hwndCurViewRecord);
  viewRec(hwnd);
  focusBack(hwnd, 1002);
  addSwEntry(hwnd);
}

// Add (1003): a new record in the next free slot, unless the module is full.
void addRecord(HWND hwnd) {
  HWND list = listOf(hwnd);
  removeSwEntry(hwnd);
  int n = itemCount(list);
  if (n >= MAXRECS) {
    DosBeep(3700, 150);
    std::string text = "You can only have " + std::to_string(MAXRECS) +
                       " notes in a file. Start a new data file.";
    WinMessageBox(HWND_DESKTOP, hwnd, text.c_str(), "Data file is FULL ...", 0,
                  MB_OK | MB_ICONEXCLAMATION);
    addSwEntry(hwnd);
    return;
  }
  // The window has stored the record as record n when it answers TRUE.
  if (!addRec(hwnd)) {
    WinSetFocus(HWND_DESKTOP, list);
    addSwEntry(hwnd);
    return;
  }
  SHORT position = static_cast<SHORT>(
      SHORT1FROMMR(WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_SORTASCENDING)),
                              MPFROMP(currentModule().recIndex[n].recName))));
  WinSetFocus(HWND_DESKTOP, list);
  nCho = n;
  selectItem(list, position);
  WinSendDlgItemMsg(hwnd, 1003, BM_SETDEFAULT, MPFROMSHORT(FALSE), nullptr);
  setStatus(hwnd, currentModule().datFile.c_str());
  addSwEntry(hwnd);
}

// Next (597) and previous (598) record, shown in the View window.
void stepRecord(HWND hwnd, bool next) {
  HWND list = listOf(hwnd);
  int n = itemCount(list);
  if (n == 0) return;
  int s = selection(list);
  if (next)
    s = (s == n - 1) ? 0 : s + 1;
  else
    s = (s <= 0) ? n - 1 : s - 1;
  WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(s)), MPFROMSHORT(TRUE));
  WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(1002), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

int moduleCount() {
  int k = 0;
  while (k < MAXMODS && qnb[k].noteText[0]) ++k;
  return k;
}

// "<" (1007) and ">" (1008): the last or the second module becomes current.
void switchModule(HWND hwnd, bool previous) {
  int k = moduleCount();
  if (k < 2) return;
  char target[PATHLEN];
  copyString(target, previous ? qnb[k - 1].noteText : qnb[1].noteText);
  if (chkIntegrityQNB(hwnd, target) == -1) return;
  DATAMOD rotated[MAXMODS] = {};
  for (int i = 0; i < k; ++i) rotated[i] = previous ? qnb[(i + k - 1) % k] : qnb[(i + 1) % k];
  // The list, the module shown and the module written change together, or
  // (a list file that cannot be written, a module that cannot be read) not
  // at all.
  switchCurrentModule(hwnd, rotated[0].noteText, rotated);
}

void listNotification(HWND hwnd, USHORT code) {
  HWND list = listOf(hwnd);
  if (code == LN_SELECT) {
    choice = selection(list);
  } else if (code == LN_ENTER) {
    ULONG command;
    if (WinIsWindow(0, hwndCurEViewRecord))
      command = 1001;
    else if (WinIsWindow(0, hwndCurViewRecord))
      command = 1002;
    else
      command = pgmData[12] ? 1001 : 1002;
    WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(static_cast<USHORT>(command)),
               MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  }
}

void command(HWND hwnd, USHORT id) {
  if (mainWindowHeld() && refusedWhileHeld(id)) return;
  switch (id) {
    case 34:
      toggleSetting(5, 34);
      break;
    case 35:
      toggleSetting(4, 35);
      break;
    case 36:
      toggleSetting(6, 36);
      break;
    case 37:
      toggleSetting(7, 37);
      break;
    case 98:
      toggleWordWrap();
      break;
    case 99:
      importFile(1);
      break;
    case 101:
      about(hwnd);
      break;
    case 103:
    case 430:
      setStatus(hwnd, currentModule().datFile.c_str());
      break;
    case 121:
      togglePromptForName();
      break;
    case 229:
      setMod(hwnd);
      break;
    case 340:
      toggleSetting(34, 340);
      break;
    case 341:
    case 342:
    case 343:
      setStampKind(id);
      break;
    case 344:
      toggleWeekday();
      break;
    case 391:
      startResize(hwnd);
      break;
    case 453:
      openColorPalette();
      break;
    case 454:
      openFontPalette();
      break;
    case 455:
      toggleListDefaults(hwnd);
      break;
    case 457:
      toggleSetting(31, 457);
      break;
    case 470:
      initLoad_index(listOf(hwnd), currentModule().datFile.c_str(), currentModule());
      break;
    case 479:
      if (hwndHelp) WinSendMsg(hwndHelp, HM_HELP_CONTENTS, nullptr, nullptr);
      break;
    case 597:
    case 598:
      stepRecord(hwnd, id == 597);
      break;
    case 620:
      toggleSetting(12, 620);
      break;
    case 621:
      toggleSetting(13, 621);
      break;
    case 622:
      toggleSetting(14, 622);
      break;
    case 641:
      setDefMod(hwnd);
      break;
    case 661:
      copyRecord(hwnd);
      break;
    case 662:
      moveRecord(hwnd);
      break;
    case 667:
      if (saveAllF(hwnd)) startSaveAll(hwnd);
      break;
    case 1001:
      editRecord(hwnd);
      break;
    case 1002:
      viewRecord(hwnd);
      break;
    case 1003:
      addRecord(hwnd);
      break;
    case 1004:
      if (itemCount(listOf(hwnd)) == 0) break;
      searchCommand(hwnd);
      focusBack(hwnd, 1004);
      break;
    case 1005:
      deleteRecord(hwnd);
      break;
    case 1006:
      WinSendMsg(hwnd, WM_CLOSE, nullptr, nullptr);
      break;
    case 1007:
    case 1008:
      switchModule(hwnd, id == 1007);
      break;
    case 1200:
      setFE(hwndFrame);
      break;
    case 2001:
      importFile(2);
      break;
    default:
      break;
  }
}

}  // namespace

MRESULT MainDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      initMainDialog(hwnd, mp1, mp2);
      return MRFROMLONG(FALSE);
    case WM_COMMAND:
      command(hwnd, SHORT1FROMMP(mp1));
      return nullptr;
    case WM_CONTROL:
      if (SHORT1FROMMP(mp1) == kList) listNotification(hwnd, SHORT2FROMMP(mp1));
      return nullptr;
    case WM_MOUSEMOVE:
      if (BUSY) {
        WinSetPointer(HWND_DESKTOP, newPointer);
        return MRFROMLONG(TRUE);
      }
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
    case WM_TRANSLATEACCEL:
      if (WinSendMsg(hwndFrame, msg, mp1, mp2)) return MRFROMLONG(TRUE);
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
    case WM_CLOSE:
      // A worker holding the window is changing the module it shows.
      if (mainWindowHeld()) return nullptr;
      // The shutdown; it returns only when the user keeps the session.
      HandleMessage(hwndFrame, hwnd, msg, mp1, mp2);
      return nullptr;
    default:
      HandleMessage(hwndFrame, hwnd, msg, mp1, mp2);
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
  }
}
