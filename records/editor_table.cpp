/*
 * Describes the Add, Edit and View windows as constant tables and moves record text between an
 * editor and dataRecs. Functions that take a table find their controls through its ids, so one
 * body serves several windows. Lengths are measured against FIXEDLEN of the current module, with
 * one byte kept back for the terminator.
 */
#include "records/editor_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "services/colors.h"
#include "services/current_module.h"
#include "services/shell_globals.h"
#include "services/text_transfer.h"
#include "store/fixed_string.h"
#include "store/record_store.h"

// The tables store the addresses of these handles, so a popup can be loaded or replaced while its
// table stays const.
HWND hwndAMLEPopup = 0;
HWND hwndEMLEPopup = 0;
HWND hwndVMLEPopup = 0;

// clang-format off
const RecordEditor ADD_EDITOR{
    .kind = RecordKind::Add, .dialog = 2, .editor = 402, .nameField = 102, .lineStatic = 524,
    .bytesStatic = 410, .popupMenu = 672, .popupOwner = 403, .popup = &hwndAMLEPopup,
    .colorSlot = PV_ADD, .forceDefault = Setting::ForceAdd, .rectSlot = Setting::AddRect,
    .copy = 405, .paste = 406, .cut = 407, .clear = 408,
    .importFile = 409, .exportFile = 0, .importDropped = 127,
    .print = 413, .home = 525, .end = 526, .searchForward = 0, .searchBackward = 0,
    .searchClear = 0, .searchNotFound = 0, .save = 403, .discard = 404, .resize = {6.4, 8.7, 5.6, 2.3, 5.8},
    .track = {0.465, 0.42, 0.372, 0.335, 0.383, 0.32}};

// Designated initializers must follow the order of the fields in RecordEditor, and a field left
// out becomes zero, which here means the window lacks that control.
const RecordEditor EDIT_EDITOR{
    .kind = RecordKind::Edit, .dialog = 3, .editor = 502, .nameField = 501, .lineStatic = 630,
    .bytesStatic = 514, .popupMenu = 670, .popupOwner = 503, .popup = &hwndEMLEPopup,
    .colorSlot = PV_EDIT, .forceDefault = Setting::ForceEdit, .rectSlot = Setting::EditRect,
    .copy = 505, .paste = 506, .cut = 507, .clear = 508,
    .importFile = 513, .exportFile = 511, .importDropped = 128,
    .print = 512, .home = 516, .end = 517, .searchForward = 509, .searchBackward = 518,
    .searchClear = 510, .searchNotFound = 223, .save = 503, .discard = 504, .resize = {6.8, 7.6, 6.0, 2.1, 6.0},
    .track = {0.454, 0.435, 0.364, 0.374, 0.3747, 0.36}};

const RecordEditor VIEW_EDITOR{
    .kind = RecordKind::View, .dialog = 440, .editor = 442, .nameField = 441, .lineStatic = 436,
    .bytesStatic = 449, .popupMenu = 671, .popupOwner = 443, .popup = &hwndVMLEPopup,
    .colorSlot = PV_VIEW, .forceDefault = Setting::ForceView, .rectSlot = Setting::ViewRect,
    .copy = 444, .paste = 0, .cut = 0, .clear = 0,
    .importFile = 0, .exportFile = 447, .importDropped = 0,
    .print = 448, .home = 537, .end = 538, .searchForward = 445, .searchBackward = 438,
    .searchClear = 446, .searchNotFound = 222, .save = 0, .discard = 0, .resize = {6.4, 7.6, 5.6, 2.1, 5.6},
    .track = {0.469, 0.462, 0.375, 0.393, 0.388, 0.373}};

// clang-format on

namespace {

MRESULT sendTo(HWND dlg, ULONG id, ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr) {
  return WinSendDlgItemMsg(dlg, id, msg, mp1, mp2);
}

// A LONG of -1 passes through as all bits set, which the MLE takes as "up to the end of the text".
MPARAM pos(LONG p) { return MPFROMLONG(static_cast<ULONG>(p)); }

}  // namespace

// Goes negative when the text is too long, hence the cast of FIXEDLEN to LONG before subtracting.
// With FIXEDLEN 100, 99 bytes of text give 0 and 105 give -6.
LONG bytesLeft(HWND dlg, const RecordEditor& e) {
  LONG n = static_cast<LONG>(LONGFROMMR(sendTo(dlg, e.editor, MLM_QUERYFORMATTEXTLENGTH, pos(0), pos(-1))));
  return static_cast<LONG>(currentModule().FIXEDLEN) - 1 - n;
}

void showBytesLeft(HWND dlg, const RecordEditor& e, LONG value) {
  char text[16];
  std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
  WinSetDlgItemText(dlg, e.bytesStatic, text);
}

// The string is built from the returned count, and the buffer is not read when that is 0.
std::string editorText(HWND dlg, ULONG editor) {
  std::unique_ptr<char[]> text;
  ULONG n = MLEGetItemTextS(dlg, editor, 0, -1, &text);
  return n ? std::string(text.get(), n) : std::string();
}

bool textFits(HWND dlg, const std::string& text) {
  if (text.size() < currentModule().FIXEDLEN) return true;
  char message[128];
  // The subtraction cannot wrap, because the text has at least FIXEDLEN bytes here. With FIXEDLEN
  // 100, a text of 100 bytes asks for 1 to be removed.
  std::snprintf(message, sizeof message,
                "Record text is too long! Please remove %lu bytes to save the record.",
                static_cast<unsigned long>(text.size() - (currentModule().FIXEDLEN - 1)));
  WinMessageBox(HWND_DESKTOP, dlg, message, "Error ...", 0, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

void holdRecord(const char* name, const std::string& text) {
  copyString(dataRecs.noteName, name);
  // Clearing the whole slot first keeps the tail of a longer earlier text from staying behind a
  // shorter new one.
  std::memset(dataRecs.noteText, 0, sizeof dataRecs.noteText);
  copyString(dataRecs.noteText, text);
}

void loadEditorText(HWND dlg, const RecordEditor& e, const char* text) {
  loadEditorText(dlg, e, text, currentModule().FIXEDLEN);
}

void loadEditorText(HWND dlg, const RecordEditor& e, const char* text, unsigned len) {
  // The copy supplies the terminator that c_str needs, even when the text fills its len bytes
  // without one. MAXTEXT caps len.
  std::string whole(fixedView(text, std::min<size_t>(len, MAXTEXT)));
  WinSetDlgItemText(dlg, e.editor, whole.c_str());
  sendTo(dlg, e.editor, MLM_SETSEL, pos(0), pos(0));
  // Undo and the changed flag are reset after the text is set, so that loading a record does not
  // itself count as an edit.
  sendTo(dlg, e.editor, MLM_RESETUNDO);
  sendTo(dlg, e.editor, MLM_SETCHANGED, MPFROMLONG(FALSE));
}
