#include "records/add_record.h"

#include <cstring>
#include <string>

#include "modules/record_names.h"
#include "records/editor_encoding.h"
#include "records/record_editor.h"
#include "resources/record_window_ids.h"
#include "services/current_module.h"
#include "services/module_encoding.h"
#include "services/module_load.h"
#include "services/shell_globals.h"
#include "services/switch_entries.h"
#include "store/name_rules.h"
#include "store/record_changes.h"
#include "store/record_store.h"

namespace {

const RecordEditor& kAdd = ADD_EDITOR;
constexpr const char* kErrorTitle = "Error ...";

HWND item(HWND hwnd, ULONG id) { return WinWindowFromID(hwnd, id); }

// Posted rather than sent, so the command waits in the queue until the current message has been
// handled.
void post(HWND hwnd, USHORT id) {
  WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

// The name the window starts with, in the module's encoding; a character
// it cannot store is told once the window shows. The text is typed next:
// true when the editor has been given the focus.
bool startName(HWND hwnd, const std::string* utf8) {
  if (!utf8 || utf8->empty()) return false;
  char32_t refused = 0;
  std::string name = nameFromUtf8(*utf8, moduleEncoding(currentModule().datFile.c_str()), &refused);
  WinSetDlgItemText(hwnd, kAdd.nameField, name.c_str());
  auto end = static_cast<USHORT>(name.size());
  WinSendDlgItemMsg(hwnd, kAdd.nameField, EM_SETSEL, MPFROM2SHORT(end, end), nullptr);
  if (refused)
    WinPostMsg(hwnd, WM_CONTROL, MPFROM2SHORT(kAdd.nameField, EN_UNSTORABLE),
               MPFROMLONG(static_cast<ULONG>(refused)));
  WinSetFocus(HWND_DESKTOP, item(hwnd, kAdd.editor));
  return true;
}

// True when the focus has been set.
bool initDialog(HWND hwnd, const std::string* name) {
  showInModuleEncoding(hwnd, kAdd, currentModule().datFile.c_str());
  // The name's 39 bytes: the 40th of its buffer ends it.
  WinSendDlgItemMsg(hwnd, kAdd.nameField, EM_SETTEXTLIMIT, MPFROMSHORT(NAMELEN - 1), nullptr);
  WinSendDlgItemMsg(hwnd, kAdd.editor, MLM_SETTEXTLIMIT, MPFROMLONG(currentModule().FIXEDLEN), nullptr);
  WinSendDlgItemMsg(hwnd, kAdd.editor, MLM_SETWRAP, MPFROMLONG(WW() ? TRUE : FALSE), nullptr);
  WinPostMsg(hwnd, WM_CONTROL, MPFROM2SHORT(kAdd.editor, MLN_CHANGE), nullptr);
  subclassControl(hwnd, kAdd.editor, newCharProc);
  subclassControl(hwnd, kAdd.nameField, newRecNameProc);
  addSwEntry(hwnd, "Quillet Add Window");
  applyEditorLook(hwnd, kAdd);
  setRecordTitle(hwnd, "Add Record");
  post(hwnd, 122);
  loadEditorPopup(hwnd, kAdd);
  placeRecordWindow(hwnd, kAdd);
  showWordWrap(hwnd, kAdd);
  if (pgm(Setting::AutoStamp)) post(hwnd, 456);
  WinSendDlgItemMsg(hwnd, kAdd.editor, MLM_RESETUNDO, nullptr, nullptr);
  return startName(hwnd, name);
}

void destroyDialog(HWND hwnd) {
  saveRecordWindowPos(hwnd, kAdd);
  // Closed while minimized, it must not leave the main window hidden.
  WinShowWindow(hwndFrame, TRUE);
  removeSwEntry(hwnd);
  WinDestroyWindow(hwndAMLEPopup);
  // Cleared so that the global does not keep the handle of a destroyed window.
  hwndAMLEPopup = 0;
}

// A refused name: OK goes back to the name field, Cancel drops the record.
void refuseName(HWND hwnd, const char* text) {
  if (WinMessageBox(HWND_DESKTOP, hwnd, text, kErrorTitle, 0, MB_OKCANCEL | MB_ICONEXCLAMATION) ==
      MBID_CANCEL)
    WinDismissDlg(hwnd, 0);
  else
    WinSetFocus(HWND_DESKTOP, item(hwnd, kAdd.nameField));
}

void save(HWND hwnd) {
  // The record goes into the module as it is on disk now, which the main
  // list shows first when another program changed it.
  if (indexChangedOnDisk(currentModule())) reloadCurrentModule(hwndMainDlg);
  int n = SHORT1FROMMR(WinSendDlgItemMsg(hwndMainDlg, 1000, LM_QUERYITEMCOUNT, nullptr, nullptr));
  char name[NAMELEN] = {};
  WinQueryDlgItemText(hwnd, kAdd.nameField, NAMELEN, name);
  std::string text = editorText(hwnd, kAdd.editor);
  if (std::strlen(name) < MINNAMELEN) {
    refuseName(hwnd, "You must enter a Record Name at least 3 characters long to add a Record");
    return;
  }
  if (chkName(hwnd, name) != -1) {
    refuseName(hwnd, "Duplicate Record Name! Please use another name.");
    return;
  }
  if (!textFits(hwnd, text)) return;
  holdRecord(name, text);
  // The record is stored before the window closes, so a failure keeps
  // what was typed.
  Module& current = currentModule();
  if (!appendRecord(current, n, static_cast<int16_t>(n), dataRecs)) {
    fileErrorMsg(hwnd, FileAccess::Write, current.refusal);
    return;
  }
  // Where it went: after the list was shown afresh (another program changed
  // the module) that is no longer the slot counted when the window opened.
  nCho = n;
  WinDismissDlg(hwnd, 1);
}

}  // namespace

BOOL addRec(HWND owner, const std::string& name) {
  auto* start = const_cast<std::string*>(&name);
  return WinDlgBox(HWND_DESKTOP, owner, addRecProc, 0, kAdd.dialog, start) == 1;
}

MRESULT addRecProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      return MRFROMLONG(initDialog(hwnd, static_cast<const std::string*>(mp2)) ? TRUE : FALSE);
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case AddIds::kSave:
          save(hwnd);
          break;
        case AddIds::kCancel:
          WinDismissDlg(hwnd, 0);
          break;
        default:
          editorCommand(hwnd, kAdd, SHORT1FROMMP(mp1));
          break;
      }
      return nullptr;
    case WM_CONTROL:
      if (unstorableNotice(hwnd, kAdd, mp1, mp2)) return MRFROMLONG(TRUE);
      if (SHORT1FROMMP(mp1) == kAdd.editor && SHORT2FROMMP(mp1) == MLN_CHANGE) editorChanged(hwnd, kAdd);
      return nullptr;
    case WM_DESTROY:
      destroyDialog(hwnd);
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
    default:
      return recordFrameMessage(hwnd, kAdd, msg, mp1, mp2);
  }
}
