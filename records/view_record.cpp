#include "records/view_record.h"

#include <cstring>
#include <string>

#include "records/edit_conflict.h"
#include "records/editor_encoding.h"
#include "records/record_editor.h"
#include "records/record_history.h"
#include "records/record_search.h"
#include "resources/record_window_ids.h"
#include "services/current_module.h"
#include "services/module_changes.h"
#include "services/search_globals.h"
#include "services/services.h"
#include "services/shell_globals.h"
#include "store/fixed_string.h"
#include "store/record_lookup.h"
#include "store/record_store.h"

namespace {

const RecordEditor& kView = VIEW_EDITOR;

// The record the window shows, as it was read, to tell whether another
// program has changed it since.
struct ViewState {
  std::string file;  // its module
  int slot = -1;     // its slot when read
  std::string name;  // its name
  std::string text;  // its text as read
};

ViewState* stateOf(HWND hwnd) { return static_cast<ViewState*>(WinQueryWindowPtr(hwnd, QWL_USER)); }

// A record's name and text into the window's editor and name field.
void showText(HWND hwnd, const DATA& rec, unsigned len) {
  WinSendDlgItemMsg(hwnd, kView.editor, MLM_SETTEXTLIMIT, MPFROMLONG(len), nullptr);
  loadEditorText(hwnd, kView, rec.noteText, len);
  WinSetDlgItemText(hwnd, kView.nameField, std::string(fixedView(rec.noteName)).c_str());
  LONG used = static_cast<LONG>(fixedView(rec.noteText, len).size());
  showBytesLeft(hwnd, kView, static_cast<LONG>(len) - 1 - used);
}

// The record in dataRecs (slot nCho of the current module) into the window.
void showRecord(HWND hwnd) {
  const Module& current = currentModule();
  if (ViewState* s = stateOf(hwnd))
    *s = {current.datFile, nCho, std::string(fixedView(dataRecs.noteName)),
          std::string(fixedView(dataRecs.noteText, current.FIXEDLEN))};
  showInModuleEncoding(hwnd, kView, current.datFile.c_str());
  showText(hwnd, dataRecs, current.FIXEDLEN);
  setRecordTitle(hwnd, "View Record");
}

// A module may have changed on disk: the record shown as it is now, or the
// title says it is gone. The text shown stays until then.
void recordChanged(HWND hwnd) {
  ViewState* s = stateOf(hwnd);
  if (!s || s->file.empty()) return;
  auto now = makeFoundRecord();
  Lookup found = findRecordNamed(s->file.c_str(), s->slot, s->name, now.get());
  if (found == Lookup::NoName || found == Lookup::Found)
    noteInTitle(hwnd, found == Lookup::NoName ? GONENOTE : nullptr);
  if (found != Lookup::Found) return;
  unsigned len = now->module.FIXEDLEN;
  std::string text(fixedView(now->record.noteText, len));
  s->slot = now->slot;
  if (text == s->text) return;
  s->text = text;
  showText(hwnd, now->record, len);
  WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(122), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

void initDialog(HWND hwnd) {
  enableResultsButtons(693, FALSE);
  hwndCurViewRecord = hwnd;
  WinSetWindowPtr(hwnd, QWL_USER, new ViewState);
  listenForModuleChanges(hwnd);
  WinSendDlgItemMsg(hwnd, kView.nameField, EM_SETTEXTLIMIT, MPFROMSHORT(NAMELEN - 1), nullptr);
  WinSendDlgItemMsg(hwnd, kView.editor, MLM_SETWRAP, MPFROMLONG(WW() ? TRUE : FALSE), nullptr);
  showRecord(hwnd);
  subclassControl(hwnd, kView.editor, nViewProc);
  applyEditorLook(hwnd, kView);
  WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(122), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  // Opened from the results: a double click in their list shows its
  // record here, and the string searched is found in it at once.
  if (ESEARCH || NSEARCH) {
    pgm(Setting::OpenEdit) = 0;
    searchFromResults(hwnd, kView);
  }
  loadEditorPopup(hwnd, kView);
  placeRecordWindow(hwnd, kView);
  showWordWrap(hwnd, kView);
  disableMainScrX(hwndMainDlg, 3);
  detachFromMainWindow(hwnd);
}

void destroyDialog(HWND hwnd) {
  WinSetOwner(hwnd, hwndFrame);
  endRecordSearch(ESEARCH || NSEARCH);
  saveRecordWindowPos(hwnd, kView);
  enableMainScrX(hwndMainDlg);
  WinDestroyWindow(hwndVMLEPopup);
  hwndVMLEPopup = 0;
  enableResultsButtons(693, TRUE);
  stopListeningForModuleChanges(hwnd);
  delete stateOf(hwnd);
  WinSetWindowPtr(hwnd, QWL_USER, nullptr);
}

// History...: a kept version made the record's text again, after asking;
// the window then shows the record as it is now.
void showHistory(HWND hwnd) {
  ViewState* s = stateOf(hwnd);
  std::string text;
  if (recordHistory(hwnd, HistoryRequest{s->file, s->name, RestoreInto::Record}, &text) != 1) return;
  if (!restoreAsRecord(hwnd, s->file, s->name, text)) return;
  WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(RecordIds::kResetSearch), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  recordChanged(hwnd);
}

// "<" and ">" ask the window the record came from, the main window or a
// results window, for the previous or next record.
void step(HWND hwnd, USHORT command) {
  WinSendMsg((ESEARCH || NSEARCH) ? hwndRFrame : hwndFrame, WM_COMMAND, MPFROMSHORT(command),
             MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, kView.editor));
}

void command(HWND hwnd, USHORT id) {
  switch (id) {
    case ViewIds::kOk:
      resetRecordSearch(hwnd, kView);
      WinSetOwner(hwnd, hwndFrame);
      enableMainScrX(hwndMainDlg);
      WinDismissDlg(hwnd, 1);
      return;
    case DID_CANCEL:
      WinDismissDlg(hwnd, DID_CANCEL);
      return;
    case ViewIds::kPrevious:
      step(hwnd, 598);
      return;
    case ViewIds::kNext:
      step(hwnd, 597);
      return;
    case RecordIds::kResetSearch:
      resetRecordSearch(hwnd, kView);
      return;
    case RecordIds::kHistory:
      showHistory(hwnd);
      return;
    default:
      editorCommand(hwnd, kView, id);
      return;
  }
}

}  // namespace

void viewRec(HWND owner) { WinDlgBox(HWND_DESKTOP, owner, viewRecProc, 0, kView.dialog, nullptr); }

int loadNewRec(HWND /*caller*/, HWND window) {
  WinSendMsg(window, WM_COMMAND, MPFROMSHORT(RecordIds::kResetSearch), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  showRecord(window);
  WinPostMsg(window, WM_COMMAND, MPFROMSHORT(122), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  return 1;
}

MRESULT viewRecProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      initDialog(hwnd);
      return MRFROMLONG(FALSE);
    case WM_COMMAND:
      command(hwnd, SHORT1FROMMP(mp1));
      return nullptr;
    case WM_DESTROY:
      destroyDialog(hwnd);
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
    case WM_MODULECHANGED:
      recordChanged(hwnd);
      return nullptr;
    default:
      return recordFrameMessage(hwnd, kView, msg, mp1, mp2);
  }
}
