#include "records/view_record.h"

#include <cstring>

#include "records/editor_encoding.h"
#include "records/record_editor.h"
#include "records/record_search.h"
#include "resources/record_window_ids.h"
#include "services/current_module.h"
#include "services/search_globals.h"
#include "services/services.h"
#include "services/shell_globals.h"
#include "store/fixed_string.h"
#include "store/record_store.h"

namespace {

const RecordEditor& kView = VIEW_EDITOR;

LONG recordLength() { return static_cast<LONG>(fixedView(dataRecs.noteText, currentModule().FIXEDLEN).size()); }

// The record in dataRecs into the window's editor and name field.
void showRecord(HWND hwnd) {
  showInModuleEncoding(hwnd, kView, currentModule().datFile.c_str());
  WinSendDlgItemMsg(hwnd, kView.editor, MLM_SETTEXTLIMIT, MPFROMLONG(currentModule().FIXEDLEN), nullptr);
  loadEditorText(hwnd, kView, dataRecs.noteText);
  WinSetDlgItemText(hwnd, kView.nameField, std::string(fixedView(dataRecs.noteName)).c_str());
  showBytesLeft(hwnd, kView, static_cast<LONG>(currentModule().FIXEDLEN) - 1 - recordLength());
  setRecordTitle(hwnd, "View Record");
}

void initDialog(HWND hwnd) {
  enableResultsButtons(693, FALSE);
  hwndCurViewRecord = hwnd;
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
}

// "<" and ">" ask the window the record came from, the main window or a
// results window, for the previous or next record.
void step(HWND hwnd, USHORT command) {
  WinSendMsg((ESEARCH || NSEARCH) ? hwndRFrame : hwndFrame, WM_COMMAND, MPFROMSHORT(command), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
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
    default:
      return recordFrameMessage(hwnd, kView, msg, mp1, mp2);
  }
}
