#include "shell/main_window.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "modules/copy_move.h"
#include "modules/default_module.h"
#include "modules/file_extension.h"
#include "modules/history_limits.h"
#include "modules/module_encoding_dialog.h"
#include "modules/module_resize.h"
#include "modules/record_names.h"
#include "modules/set_modules.h"
#include "records/add_record.h"
#include "records/deleted_records.h"
#include "records/edit_record.h"
#include "records/file_import.h"
#include "records/record_history.h"
#include "records/view_record.h"
#include "resources/main_window_ids.h"
#include "search/find_window.h"
#include "search/module_walk.h"
#include "search/search_request.h"
#include "services/colors.h"
#include "services/current_module.h"
#include "services/main_hold.h"
#include "services/module_export.h"
#include "services/module_load.h"
#include "services/record_history.h"
#include "services/save_all_dialog.h"
#include "services/search_globals.h"
#include "services/services.h"
#include "services/shell_globals.h"
#include "services/switch_entries.h"
#include "shell/about.h"
#include "shell/layout.h"
#include "shell/main_start.h"
#include "shell/module_watch.h"
#include "store/fixed_string.h"
#include "store/module_list.h"
#include "store/record_changes.h"

namespace {

HWND listOf(HWND hwnd) { return WinWindowFromID(hwnd, MainIds::kList); }

int itemCount(HWND list) { return SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr)); }

SHORT selection(HWND list) {
  return static_cast<SHORT>(
      SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)));
}

void selectItem(HWND list, int item) {
  WinPostMsg(list, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(item)), MPFROMSHORT(TRUE));
}

bool isChecked(USHORT item) {
  return SHORT1FROMMR(
             WinSendMsg(hwndMenu, MM_QUERYITEMATTR, MPFROM2SHORT(item, TRUE), MPFROMSHORT(MIA_CHECKED))) != 0;
}

void setChecked(USHORT item, bool on) {
  WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(item, TRUE),
             MPFROM2SHORT(MIA_CHECKED, on ? MIA_CHECKED : 0));
}

// A toggle of one element of the settings array and its check mark.
void toggleSetting(Setting s, USHORT item) {
  pgm(s) = pgm(s) ? 0 : 1;
  setChecked(item, pgm(s) != 0);
}

// The focus goes back to the list; the command's button loses its default
// emphasis.
void focusBack(HWND hwnd, USHORT button) {
  WinSetFocus(HWND_DESKTOP, listOf(hwnd));
  if (button) WinSendDlgItemMsg(hwnd, button, BM_SETDEFAULT, MPFROMSHORT(FALSE), nullptr);
}

void toggleWordWrap() {
  WW() = WW() ? 0 : 1;
  setChecked(MainIds::kWordWrap, WW() != 0);
  WinSetWindowText(hwndFrame, mainTitle(WW()));
}

void setStampKind(USHORT item) {
  pgm(Setting::StampKind) = item == MainIds::kTimeOnly ? 2 : item == MainIds::kDateOnly ? 3 : 1;
  for (USHORT i : {MainIds::kTimeOnly, MainIds::kDateOnly, MainIds::kTimeAndDate}) setChecked(i, i == item);
  if (item == MainIds::kTimeOnly) {
    pgm(Setting::Weekday) = 0;
    setChecked(MainIds::kWeekday, false);
  }
}

void toggleWeekday() {
  if (pgm(Setting::Weekday)) {
    pgm(Setting::Weekday) = 0;
    setChecked(MainIds::kWeekday, false);
  } else if (pgm(Setting::StampKind) != 2) {
    pgm(Setting::Weekday) = 1;
    setChecked(MainIds::kWeekday, true);
  }
}

void togglePromptForName() {
  if (isChecked(MainIds::kPromptName)) {
    setChecked(MainIds::kPromptName, false);
    fileP() = 0;
  } else {
    setChecked(MainIds::kPromptName, true);
    fileP() = 1;
  }
}

void toggleListDefaults(HWND hwnd) {
  if (pgm(Setting::ForceMainList)) {
    pgm(Setting::ForceMainList) = 0;
    setParams(hwnd, PV_MAINLIST, MainIds::kList, MainIds::kList);
    setChecked(MainIds::kForceMainList, false);
  } else {
    pgm(Setting::ForceMainList) = 1;
    setChecked(MainIds::kForceMainList, true);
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
    tellHistoryNotKept(hwnd, current);
  } else {
    // Nothing was removed; a module another program changed meanwhile is
    // shown afresh.
    fileErrorMsg(hwnd, FileAccess::Write, current.refusal);
    if (current.refusal != ChangeRefusal::IndexChanged) selectItem(list, choice);
  }
  focusBack(hwnd, MainIds::kDelete);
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
    focusBack(hwnd, MainIds::kEdit);
    return;
  }
  if (readSelectedRecord(hwnd)) {
    lastEditChoice = choice;
    copyString(lastEditFile, currentModule().datFile);
    // The window has written the record when it answers TRUE (or, when
    // another program changed it meanwhile, added the text as a record of
    // its own: the count can change).
    if (editRec(hwnd)) {
      initLoad_index(list, currentModule().datFile.c_str(), currentModule());
      selectHeldName(hwnd);
      setStatus(hwnd, currentModule().datFile.c_str());
    }
  }
  focusBack(hwnd, MainIds::kEdit);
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
  focusBack(hwnd, MainIds::kView);
  addSwEntry(hwnd);
}

// Add (1003): a new record in the next free slot, unless the module is full;
// its name field starts with `name` (the Find window's text).
void addRecord(HWND hwnd, const std::string& name = {}) {
  HWND list = listOf(hwnd);
  removeSwEntry(hwnd);
  int n = itemCount(list);
  if (n >= MAXRECS) {
    DosBeep(3700, 150);
    std::string text =
        "You can only have " + std::to_string(MAXRECS) + " notes in a file. Start a new data file.";
    WinMessageBox(HWND_DESKTOP, hwnd, text.c_str(), "Data file is FULL ...", 0, MB_OK | MB_ICONEXCLAMATION);
    addSwEntry(hwnd);
    return;
  }
  // The window has stored the record as record nCho when it answers TRUE:
  // n, or the next record of the module as it was shown afresh meanwhile.
  if (!addRec(hwnd, name)) {
    WinSetFocus(HWND_DESKTOP, list);
    addSwEntry(hwnd);
    return;
  }
  SHORT position = static_cast<SHORT>(
      SHORT1FROMMR(WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_SORTASCENDING)),
                              MPFROMP(currentModule().recIndex[nCho].recName))));
  WinSetFocus(HWND_DESKTOP, list);
  selectItem(list, position);
  WinSendDlgItemMsg(hwnd, MainIds::kAdd, BM_SETDEFAULT, MPFROMSHORT(FALSE), nullptr);
  setStatus(hwnd, currentModule().datFile.c_str());
  addSwEntry(hwnd);
}

// History... of the popup: a kept version of the selected record made its
// text again, after asking.
void selectedHistory(HWND hwnd) {
  HWND list = listOf(hwnd);
  SHORT s = selection(list);
  if (itemCount(list) == 0 || s < 0) return;
  char name[NAMELEN] = {};
  WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(s), NAMELEN), name);
  const Module& current = currentModule();
  std::string text;
  if (recordHistory(hwnd, HistoryRequest{current.datFile, name, RestoreInto::Record}, &text) == 1)
    restoreAsRecord(hwnd, current.datFile, name, text);
  focusBack(hwnd, 0);
}

// Deleted records... of the popup: a deleted record back in the module,
// shown selected.
void showDeletedRecords(HWND hwnd) {
  HWND list = listOf(hwnd);
  Module& current = currentModule();
  if (deletedRecords(hwnd) == 1) {
    initLoad_index(list, current.datFile.c_str(), current);
    selectHeldName(hwnd);
    setStatus(hwnd, current.datFile.c_str());
  }
  focusBack(hwnd, 0);
}

// Next and previous record (kNextRecord, kPreviousRecord), shown in the View window.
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
  WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(MainIds::kView), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

int moduleCount() {
  int k = 0;
  while (k < MAXMODS && qnb[k].noteText[0]) ++k;
  return k;
}

// "<" and ">": the last or the second module becomes current.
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
      command = MainIds::kEdit;
    else if (WinIsWindow(0, hwndCurViewRecord))
      command = MainIds::kView;
    else
      command = pgm(Setting::OpenEdit) ? MainIds::kEdit : MainIds::kView;
    WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(static_cast<USHORT>(command)),
               MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  }
}

// The main dialog's commands: the buttons, the menus, the popup menu of
// the list and what other windows send it, each with its handler.
using namespace MainIds;

struct MainCommand {
  USHORT id;
  void (*run)(HWND hwnd, USHORT id);
};

void toggleOf(USHORT item) {
  static const struct {
    USHORT item;
    Setting setting;
  } toggles[] = {
      {kForceEdit, Setting::ForceEdit},
      {kForceView, Setting::ForceView},
      {kForceSearchView, Setting::ForceSearchView},
      {kForceAdd, Setting::ForceAdd},
      {kTwelveHour, Setting::TwelveHour},
      {kAutoStamp, Setting::AutoStamp},
      {kOpenEdit, Setting::OpenEdit},
      {kConfirmPrint, Setting::ConfirmPrint},
      {kConfirmPrintAll, Setting::ConfirmPrintAll},
  };
  for (const auto& t : toggles)
    if (t.item == item) toggleSetting(t.setting, item);
}

// Find (Ctrl+L): the Find window; Enter there on a text no record holds
// adds a record of that name.
void find(HWND hwnd, USHORT) {
  std::string name;
  if (findRecords(hwnd, &name) == FindEnd::Add) addRecord(hwnd, name);
  WinSetFocus(HWND_DESKTOP, listOf(hwnd));
}

void search(HWND hwnd, USHORT) {
  if (itemCount(listOf(hwnd)) == 0) return;
  searchCommand(hwnd);
  focusBack(hwnd, kSearch);
}

const MainCommand kCommands[] = {
    {kForceEdit, [](HWND, USHORT id) { toggleOf(id); }},
    {kForceView, [](HWND, USHORT id) { toggleOf(id); }},
    {kForceSearchView, [](HWND, USHORT id) { toggleOf(id); }},
    {kForceAdd, [](HWND, USHORT id) { toggleOf(id); }},
    {kTwelveHour, [](HWND, USHORT id) { toggleOf(id); }},
    {kAutoStamp, [](HWND, USHORT id) { toggleOf(id); }},
    {kOpenEdit, [](HWND, USHORT id) { toggleOf(id); }},
    {kConfirmPrint, [](HWND, USHORT id) { toggleOf(id); }},
    {kConfirmPrintAll, [](HWND, USHORT id) { toggleOf(id); }},
    {kWordWrap, [](HWND, USHORT) { toggleWordWrap(); }},
    {kImportFile, [](HWND, USHORT) { importFile(1); }},
    {kImportDropped, [](HWND, USHORT) { importFile(2); }},
    {kAbout, [](HWND hwnd, USHORT) { about(hwnd); }},
    {kShowStatus, [](HWND hwnd, USHORT) { setStatus(hwnd, currentModule().datFile.c_str()); }},
    {kShowStatusToo, [](HWND hwnd, USHORT) { setStatus(hwnd, currentModule().datFile.c_str()); }},
    {kPromptName, [](HWND, USHORT) { togglePromptForName(); }},
    {kSetModules, [](HWND hwnd, USHORT) { setMod(hwnd); }},
    {kTimeOnly, [](HWND, USHORT id) { setStampKind(id); }},
    {kDateOnly, [](HWND, USHORT id) { setStampKind(id); }},
    {kTimeAndDate, [](HWND, USHORT id) { setStampKind(id); }},
    {kWeekday, [](HWND, USHORT) { toggleWeekday(); }},
    {kResize, [](HWND hwnd, USHORT) { startResize(hwnd); }},
    {kEncoding, [](HWND hwnd, USHORT) { moduleEncodingDialog(hwnd); }},
    {kHistoryLimits, [](HWND hwnd, USHORT) { historyLimitsDialog(hwnd); }},
    {kColors, [](HWND, USHORT) { openColorPalette(); }},
    {kFonts, [](HWND, USHORT) { openFontPalette(); }},
    {kForceMainList, [](HWND hwnd, USHORT) { toggleListDefaults(hwnd); }},
    {kReloadList,
     [](HWND hwnd, USHORT) {
       initLoad_index(listOf(hwnd), currentModule().datFile.c_str(), currentModule());
       setStatus(hwnd, currentModule().datFile.c_str());
     }},
    {kHelp,
     [](HWND, USHORT) {
       if (hwndHelp) WinSendMsg(hwndHelp, HM_HELP_CONTENTS, nullptr, nullptr);
     }},
    {kNextRecord, [](HWND hwnd, USHORT) { stepRecord(hwnd, true); }},
    {kPreviousRecord, [](HWND hwnd, USHORT) { stepRecord(hwnd, false); }},
    {kDefaultModule, [](HWND hwnd, USHORT) { setDefMod(hwnd); }},
    {kCopyRecord, [](HWND hwnd, USHORT) { copyRecord(hwnd); }},
    {kMoveRecord, [](HWND hwnd, USHORT) { moveRecord(hwnd); }},
    {kRecordHistory, [](HWND hwnd, USHORT) { selectedHistory(hwnd); }},
    {kDeletedRecords, [](HWND hwnd, USHORT) { showDeletedRecords(hwnd); }},
    {kSaveAll,
     [](HWND hwnd, USHORT) {
       if (saveAllF(hwnd)) startSaveAll(hwnd);
     }},
    {kEdit, [](HWND hwnd, USHORT) { editRecord(hwnd); }},
    {kView, [](HWND hwnd, USHORT) { viewRecord(hwnd); }},
    {kAdd, [](HWND hwnd, USHORT) { addRecord(hwnd); }},
    {kSearch, search},
    {kFind, find},
    {kDelete, [](HWND hwnd, USHORT) { deleteRecord(hwnd); }},
    {kQuit, [](HWND hwnd, USHORT) { WinSendMsg(hwnd, WM_CLOSE, nullptr, nullptr); }},
    {kPreviousModule, [](HWND hwnd, USHORT) { switchModule(hwnd, true); }},
    {kNextModule, [](HWND hwnd, USHORT) { switchModule(hwnd, false); }},
    {kExtension, [](HWND, USHORT) { setFE(hwndFrame); }},
};

void command(HWND hwnd, USHORT id) {
  if (mainWindowHeld() && refusedWhileHeld(id)) return;
  for (const MainCommand& c : kCommands) {
    if (c.id == id) {
      c.run(hwnd, id);
      afterMainCommand(hwnd);
      return;
    }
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
      if (SHORT1FROMMP(mp1) == MainIds::kList) listNotification(hwnd, SHORT2FROMMP(mp1));
      return nullptr;
    case WM_WALK:
      // A search's walk asks for a module to be shown, or for the end.
      return walkStep(mp1, mp2);
    case WM_RESIZED:
      return showResizedModule(hwnd, mp1);
    case WM_CHAR:
      HandleMessage(hwndFrame, hwnd, msg, mp1, mp2);
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
    case WM_FILESCHANGED:
      filesChanged(hwnd);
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
