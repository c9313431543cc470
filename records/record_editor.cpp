/*
 * Runs the editor side of the record windows from a table entry: a RecordEditor names a window's
 * controls, commands and settings, so the same functions serve Add, Edit, View and the search
 * view. Messages to the controls enter through small subclass procedures, are weighed or watched,
 * and go on to the procedure kept in QWL_USER. Messages to the window enter through
 * recordFrameMessage and editorCommand. The line number is refreshed by a posted command, so that
 * it is read after the editor has done its work. State shared beyond a call is in globals, such as
 * INUSE, dataRecs and the popup's handle.
 */
#include "records/record_editor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "records/editor_encoding.h"
#include "records/record_file_transfer.h"
#include "records/record_search.h"
#include "resources/record_window_ids.h"
#include "services/colors.h"
#include "services/current_module.h"
#include "services/date_stamp.h"
#include "services/print_export.h"
#include "services/search_globals.h"
#include "services/shell_globals.h"
#include "services/text_transfer.h"
#include "services/window_place.h"
#include "store/fixed_string.h"
#include "store/record_store.h"

pm::TextEncoding recordEncoding(HWND dlg, const RecordEditor& e) {
  return pm::queryWindowEncoding(WinWindowFromID(dlg, e.editor));
}

namespace {

constexpr const char* kErrorTitle = "Error ...";

HWND item(HWND dlg, ULONG id) { return WinWindowFromID(dlg, id); }

MRESULT sendTo(HWND dlg, ULONG id, ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr) {
  return WinSendDlgItemMsg(dlg, id, msg, mp1, mp2);
}

// The cast keeps the bits of a negative value: -1, which selectAll passes for "to the end",
// arrives with all bits set.
MPARAM pos(LONG p) { return MPFROMLONG(static_cast<ULONG>(p)); }

// The word is null until subclassControl has stored the old procedure, so a message that comes in
// that short time gets the default window procedure.
MRESULT passOn(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto previous = reinterpret_cast<PFNWP>(WinQueryWindowPtr(hwnd, QWL_USER));
  return previous ? previous(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Posted, not sent: the command waits in the queue until the current message is done, so showLine
// finds the cursor where the key or paste left it.
void postCommand(HWND dlg, ULONG id) {
  WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(static_cast<USHORT>(id)), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

void error(HWND dlg, const char* text) {
  WinMessageBox(HWND_DESKTOP, dlg, text, kErrorTitle, 0, MB_OK | MB_ICONEXCLAMATION);
}

// ------------------------------------------------------------- typing

// The typing limit: a typed character needs the bytes it takes in the
// module (one, or up to four in UTF-8), Enter two (CR LF). A character the
// module cannot store goes on to the editor, which refuses it and tells
// the window. Only a key going down is weighed, so a refused key beeps
// once.
bool refusesKey(HWND mle, HWND dlg, const RecordEditor& e, MPARAM mp1, MPARAM mp2) {
  USHORT fs = SHORT1FROMMP(mp1);
  char32_t c = pm::keyCharacter(mp2);
  if (fs & (KC_KEYUP | KC_CTRL | KC_ALT)) return false;
  // Enter is weighed before the KC_CHAR test, so it counts whether or not that flag is set. With
  // one byte left it is refused, with two it goes in.
  if (c == 13) return bytesLeft(dlg, e) <= 1;
  // Backspace must pass even when the record is full, or the user could not make room by it. Keys
  // without KC_CHAR type nothing and pass too.
  if (!(fs & KC_CHAR) || c == 8) return false;
  size_t needs = typedLength(mle, c);
  // The cast keeps the comparison signed: as a size_t, a negative count of bytes left would look
  // huge and let the key in. A character of three bytes is refused with two left and taken with
  // three.
  return needs > 0 && bytesLeft(dlg, e) < static_cast<LONG>(needs);
}

// A key that may have moved the cursor to another line.
bool movesLine(MPARAM mp1, MPARAM mp2) {
  char32_t c = pm::keyCharacter(mp2);
  // Looked at on release, when the press has already moved the cursor. Printable ASCII (32 to 126)
  // is left out, so that plain typing does not post a refresh for each letter; Enter (13) counts.
  return (SHORT1FROMMP(mp1) & KC_KEYUP) && (c < 32 || c > 126);
}

// The clipboard's text (UTF-8); empty when it holds none.
std::string clipboardText() {
  std::string text;
  HAB hab = WinQueryAnchorBlock(HWND_DESKTOP);
  if (!WinOpenClipbrd(hab)) return text;
  // The text is copied into the string before the clipboard is closed, as the pointer holds good
  // just while it is open.
  if (const char* t = reinterpret_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXT))) text = t;
  WinCloseClipbrd(hab);
  return text;
}

// The paste limit, for the clipboard's text or a text dropped on the
// editor (`dropped`): weighed by the bytes it takes in the module, line
// ends as CR LF; true when the paste may go on.
bool pasteFits(HWND mle, HWND dlg, const RecordEditor& e, const char* dropped) {
  // A null `dropped` means the clipboard. An empty clipboard is told to the user, an empty drop is
  // refused without a message.
  std::string utf8 = dropped ? std::string(dropped) : clipboardText();
  if (utf8.empty()) {
    if (!dropped) error(dlg, "Clipboard is empty!");
    return false;
  }
  std::string stored;
  pm::Unstorable bad;
  if (!textForEditor(mle, utf8, &stored, &bad)) {
    tellUnstorable(dlg, mle, bad.ch, dropped ? Arrival::Dropped : Arrival::Pasted);
    return false;
  }
  // The size is that of the converted text, not of the UTF-8 that came in, since the two can
  // differ in length.
  size_t n = stored.size();
  LONG left = bytesLeft(dlg, e);
  // The sign is tested first, because a negative count cast to size_t would pass as ample room.
  // With 10 bytes left, a text of 10 goes in and one of 11 does not.
  if (left <= 0 || static_cast<size_t>(left) < n) {
    error(dlg, "Not enough space in record to import data!");
    return false;
  }
  // Queued before the paste is made, but carried out after it, as the editor gets the paste as
  // soon as this returns true.
  postCommand(dlg, RecordIds::kLineRefresh);
  return true;
}

// ------------------------------------------------------------ the editor

// A colour or font dropped on the editor: the window's look is kept and
// given to the name field too.
void captureLook(HWND mle, HWND dlg, const RecordEditor& e) {
  // Changes made while the window is still hidden are not taken for a drop by the user.
  if (!WinIsWindowVisible(dlg)) return;
  setPPMenuDef(e.forceDefault);
  captureParams(mle, e.colorSlot, item(dlg, e.nameField));
}

}  // namespace

// A case that returns keeps the message from the editor; one that breaks lets it go on to the
// previous procedure. The window is found as the editor's parent, so the editor must be a direct
// child of the dialog.
MRESULT editorMessage(const RecordEditor& e, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  HWND dlg = WinQueryWindow(hwnd, QW_PARENT);
  switch (msg) {
    case WM_CHAR:
      if (!readOnly(e) && refusesKey(hwnd, dlg, e, mp1, mp2)) {
        DosBeep(300, 50);
        return MRFROMLONG(0);
      }
      if (movesLine(mp1, mp2)) postCommand(dlg, RecordIds::kLineRefresh);
      break;
    case MLM_PASTE:
      // mp1 is null for a paste from the clipboard and points to the text for a drop. The Paste
      // command sends the same message with a null mp1, so it meets the same limit here.
      if (!readOnly(e) && !pasteFits(hwnd, dlg, e, static_cast<const char*>(mp1))) return MRFROMLONG(1);
      break;
    case WM_PRESPARAMCHANGED:
      captureLook(hwnd, dlg, e);
      break;
    case WM_SINGLESELECT:
      postCommand(dlg, RecordIds::kLineRefresh);
      break;
    case WM_CONTEXTMENU:
      showEditorPopup(dlg, e);
      break;
    case WM_BEGINDRAG:
    case DM_DRAGOVER:
    case DM_DROP:
    case DM_ENDCONVERSATION: {
      MRESULT answer = nullptr;
      // The answer counts only when editorDragMessage returns true; otherwise the editor's own
      // procedure handles the drag message.
      if (editorDragMessage(e, hwnd, msg, mp1, &answer)) return answer;
      break;
    }
    case WM_BUTTON2MOTIONSTART:
      // In a read-only editor, a motion with button 2 down is turned into the start of a drag. The
      // message is posted to the editor itself and so comes back through the WM_BEGINDRAG case
      // above.
      if (readOnly(e)) WinPostMsg(hwnd, WM_BEGINDRAG, mp1, mp2);
      break;
    default:
      break;
  }
  return passOn(hwnd, msg, mp1, mp2);
}

namespace {

MRESULT nameProc(const RecordEditor& e, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // The character code is the low word of mp2. Enter moves the focus to the editor, and the key
  // still goes on to the field's own procedure.
  if (msg == WM_CHAR && SHORT1FROMMP(mp2) == 13)
    WinSetFocus(HWND_DESKTOP, item(WinQueryWindow(hwnd, QW_PARENT), e.editor));
  return passOn(hwnd, msg, mp1, mp2);
}

// ------------------------------------------------------------ commands

void focusEditor(HWND dlg, const RecordEditor& e) { WinSetFocus(HWND_DESKTOP, item(dlg, e.editor)); }

// Goes by the lower end of the selection. The editor counts lines from 0, so a cursor in the first
// line shows as "Line : 1".
void showLine(HWND dlg, const RecordEditor& e) {
  LONG start = static_cast<LONG>(LONGFROMMR(sendTo(dlg, e.editor, MLM_QUERYSEL, MPFROMLONG(MLFQS_MINSEL))));
  LONG line = static_cast<LONG>(LONGFROMMR(sendTo(dlg, e.editor, MLM_LINEFROMCHAR, pos(start))));
  char text[32];
  std::snprintf(text, sizeof text, "Line : %ld", static_cast<long>(line + 1));
  WinSetDlgItemText(dlg, e.lineStatic, text);
}

void selectAll(HWND dlg, const RecordEditor& e) {
  LONG n = static_cast<LONG>(LONGFROMMR(sendTo(dlg, e.editor, MLM_QUERYFORMATTEXTLENGTH, pos(0), pos(-1))));
  // The anchor is set at the end and the cursor at 0, so selecting the whole text leaves the
  // cursor at its top.
  sendTo(dlg, e.editor, MLM_SETSEL, pos(n), pos(0));
  focusEditor(dlg, e);
}

// Cut, paste and clear: the change, then the counter and the line; the
// Edit window's search starts afresh after a paste or a cut.
void editClipboard(HWND dlg, const RecordEditor& e, ULONG message) {
  focusEditor(dlg, e);
  // Sent, not posted, so the change is done before bytesLeft counts. A paste refused by the limit
  // leaves the text as it was, and the counter shows the same number again.
  sendTo(dlg, e.editor, message);
  showBytesLeft(dlg, e, bytesLeft(dlg, e));
  postCommand(dlg, RecordIds::kLineRefresh);
  if (e.kind == RecordKind::Edit && message != MLM_CLEAR) resetRecordSearch(dlg, e);
}

// MIA_DISABLED is both the mask and the value: a value of 0 under that mask enables the item and
// leaves its other attributes alone.
void setUndoItem(const RecordEditor& e, bool enabled) {
  WinSendMsg(*e.popup, MM_SETITEMATTR, MPFROM2SHORT(RecordIds::kUndo, TRUE),
             MPFROM2SHORT(MIA_DISABLED, enabled ? 0 : MIA_DISABLED));
}

void undo(HWND dlg, const RecordEditor& e) {
  if (SHORT1FROMMR(sendTo(dlg, e.editor, MLM_QUERYUNDO)))
    sendTo(dlg, e.editor, MLM_UNDO);
  else
    DosBeep(400, 100);
  // Disabled after either outcome; editorChanged sets the item again from the editor's answer at a
  // later change.
  setUndoItem(e, false);
}

void moveCursor(HWND dlg, const RecordEditor& e, bool toEnd) {
  LONG at = toEnd ? static_cast<LONG>(LONGFROMMR(sendTo(dlg, e.editor, MLM_QUERYTEXTLENGTH))) : 0;
  // Both ends of the selection at one place make it empty, which leaves a bare cursor there.
  sendTo(dlg, e.editor, MLM_SETSEL, pos(at), pos(at));
  postCommand(dlg, RecordIds::kLineRefresh);
}

void toggleWordWrap(HWND dlg, const RecordEditor& e) {
  // This must be sent, not posted: the lines below read WW() and have to find the setting as the
  // main window leaves it.
  WinSendMsg(hwndMainDlg, WM_COMMAND, MPFROMSHORT(98), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  sendTo(dlg, e.editor, MLM_SETWRAP, MPFROMLONG(WW() ? TRUE : FALSE));
  showWordWrap(dlg, e);
  WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(98, TRUE),
             MPFROM2SHORT(MIA_CHECKED, WW() ? MIA_CHECKED : 0));
}

// The Add window and the search view print what they hold: the name and
// text go to dataRecs.
void holdForPrint(HWND dlg, const RecordEditor& e) {
  WinQueryDlgItemText(dlg, e.nameField, NAMELEN, dataRecs.noteName);
  std::string text = editorText(dlg, e.editor);
  // Cleared first, so that a short text is not followed by the rest of a longer one held before.
  std::memset(dataRecs.noteText, 0, sizeof dataRecs.noteText);
  copyString(dataRecs.noteText, text);
}

void print(HWND dlg, const RecordEditor& e) {
  // In MLFIE_WINFMT the editor's export marks a line broken by word wrap (CR CR LF) apart from a
  // real line end (CR LF). The format stays with the editor until it is set again, so it has to go
  // back to MLFIE_CFTEXT below; the length that selectAll asks for depends on it.
  sendTo(dlg, e.editor, MLM_FORMAT, MPFROMLONG(MLFIE_WINFMT));
  if (e.kind == RecordKind::Add || e.kind == RecordKind::Search) holdForPrint(dlg, e);
  bool confirm = pgm(Setting::ConfirmPrint) != 0;
  printIt(dlg, e.editor, confirm ? 1 : 0, recordEncoding(dlg, e), PrintTune::Always);
  sendTo(dlg, e.editor, MLM_FORMAT, MPFROMLONG(MLFIE_CFTEXT));
  focusEditor(dlg, e);
}

bool isOneOf(USHORT id, std::initializer_list<ULONG> ids) {
  // An id of 0 matches nothing, so a table entry left at 0 in the list cannot be set off by a
  // command of that number.
  return id != 0 && std::find(ids.begin(), ids.end(), id) != ids.end();
}

// ------------------------------------------------------------ placement

// ---------------------------------------------------------- keys, close

// The command of a search key (F2, F3, F4 going down); 0 for other keys.
USHORT searchKeyCommand(const RecordEditor& e, MPARAM mp1, MPARAM mp2) {
  USHORT fs = SHORT1FROMMP(mp1);
  // The high word of mp2 is a virtual key code only when KC_VIRTUALKEY is set, so the flag is
  // tested before the code is read.
  if ((fs & KC_KEYUP) || !(fs & KC_VIRTUALKEY)) return 0;
  switch (SHORT2FROMMP(mp2)) {
    case VK_F2:
      return static_cast<USHORT>(e.searchForward);
    case VK_F3:
      return static_cast<USHORT>(e.searchBackward);
    case VK_F4:
      return static_cast<USHORT>(e.searchClear);
    default:
      return 0;
  }
}

bool isEscapeKey(MPARAM mp1, MPARAM mp2) {
  USHORT fs = SHORT1FROMMP(mp1);
  return !(fs & KC_KEYUP) && (fs & KC_VIRTUALKEY) && SHORT2FROMMP(mp2) == VK_ESC;
}

// The closing question: Yes sends Save (which may still refuse), No the
// discarding command, Cancel nothing.
void askToSave(HWND dlg, const RecordEditor& e) {
  ULONG answer =
      WinMessageBox(HWND_DESKTOP, dlg, "Press Yes to save, No to discard, or Cancel to abort operation.",
                    "Save File?", 0, MB_YESNOCANCEL | MB_ICONQUESTION);
  // Both commands are sent, so the window's own handling of them has run when this returns. The
  // callers therefore return without using dlg again, and code added after the call should do the
  // same.
  if (answer == MBID_YES)
    WinSendMsg(dlg, WM_COMMAND, MPFROMSHORT(e.save), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  else if (answer == MBID_NO)
    WinSendMsg(dlg, WM_COMMAND, MPFROMSHORT(e.discard), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

// Keys that reach the window; true when used.
bool windowKey(HWND dlg, const RecordEditor& e, MPARAM mp1, MPARAM mp2) {
  // A table entry whose save command is 0 has nothing to ask about: Escape is then left to the
  // default dialog procedure.
  if (e.save && isEscapeKey(mp1, mp2)) {
    askToSave(dlg, e);
    return true;
  }
  // The search view's keys always search; the others' not while the
  // in-record search asks for its text.
  bool view = e.kind == RecordKind::Search;
  // The condition groups as (INUSE && !view) ? 0 : command. A 0, whether from INUSE, from another
  // key or from the table, leaves the key unused.
  if (USHORT search = INUSE && !view ? 0 : searchKeyCommand(e, mp1, mp2)) {
    WinSendMsg(dlg, WM_COMMAND, MPFROMSHORT(search), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    // The search command was sent, so it has returned by now, and clearing INUSE lets the next
    // search key through.
    if (!view) INUSE = 0;
    return true;
  }
  return false;
}

// The main window follows a record window that is minimized or restored:
// the Add window and the search view hide and show it, Edit and View
// minimize and restore it.
void mainFollows(const RecordEditor& e, const SWP* swp) {
  if (!swp) return;
  bool add = e.kind == RecordKind::Add || e.kind == RecordKind::Search;
  // The zeros given as position and size have no effect, as neither SWP_MOVE nor SWP_SIZE is among
  // the flags.
  if (swp->fl & SWP_MINIMIZE) {
    if (add)
      WinShowWindow(hwndFrame, FALSE);
    else
      WinSetWindowPos(hwndFrame, 0, 0, 0, 0, 0, SWP_MINIMIZE);
  }
  if (swp->fl & SWP_RESTORE) {
    if (add)
      WinShowWindow(hwndFrame, TRUE);
    else
      WinSetWindowPos(hwndFrame, 0, 0, 0, 0, 0, SWP_RESTORE);
  }
}

}  // namespace

// ---------------------------------------------------------------- public

MRESULT newCharProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // A window procedure is called without data of its own, so these small ones exist to bind a
  // control to its table entry.
  return editorMessage(ADD_EDITOR, hwnd, msg, mp1, mp2);
}
MRESULT nCharProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return editorMessage(EDIT_EDITOR, hwnd, msg, mp1, mp2);
}
MRESULT nViewProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return editorMessage(VIEW_EDITOR, hwnd, msg, mp1, mp2);
}
MRESULT newRecNameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return nameProc(ADD_EDITOR, hwnd, msg, mp1, mp2);
}
MRESULT newRecName3Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return nameProc(EDIT_EDITOR, hwnd, msg, mp1, mp2);
}

void subclassControl(HWND dlg, ULONG id, PFNWP proc) {
  HWND control = item(dlg, id);
  // Call this once for a control. A second call with the same procedure would get that procedure
  // back as the previous one, and passOn would then call itself without end.
  PFNWP previous = WinSubclassWindow(control, proc);
  WinSetWindowPtr(control, QWL_USER, reinterpret_cast<PVOID>(previous));
}

bool editorCommand(HWND dlg, const RecordEditor& e, USHORT id) {
  if (recordSearchCommand(dlg, e, id)) return true;
  // In a read-only window Undo and the stamp match no branch of their own, so the command is
  // reported as not handled unless another entry claims its id.
  bool writable = !readOnly(e);
  if (id == RecordIds::kLineRefresh) {
    showLine(dlg, e);
  } else if (id == 19) {
    openColorPalette();
  } else if (id == 21) {
    openFontPalette();
  } else if (id == 458) {
    selectAll(dlg, e);
  } else if (id == e.copy) {
    focusEditor(dlg, e);
    sendTo(dlg, e.editor, MLM_COPY);
  } else if (isOneOf(id, {e.paste, e.cut, e.clear})) {
    editClipboard(dlg, e, id == e.paste ? MLM_PASTE : id == e.cut ? MLM_CUT : MLM_CLEAR);
  } else if (id == RecordIds::kUndo && writable) {
    undo(dlg, e);
  } else if (id == RecordIds::kStamp && writable) {
    setDateTime(dlg, e.editor, pgm(Setting::StampKind), pgm(Setting::TwelveHour), pgm(Setting::Weekday));
  } else if (isOneOf(id, {e.home, e.end})) {
    moveCursor(dlg, e, id == e.end);
  } else if (id == RecordIds::kWordWrap) {
    toggleWordWrap(dlg, e);
  } else if (id == e.print) {
    print(dlg, e);
  } else if (isOneOf(id, {e.importFile, e.importDropped})) {
    // The last argument tells the two imports apart: true for the import command, false for the
    // file that was dropped.
    importIntoRecord(dlg, e, id == e.importFile);
  } else if (id == e.exportFile) {
    exportRecord(dlg, e);
  } else {
    return false;
  }
  return true;
}

void editorChanged(HWND dlg, const RecordEditor& e) {
  showBytesLeft(dlg, e, bytesLeft(dlg, e));
  // Asks the editor instead of assuming that a change can be undone; undo() makes the same test
  // before it acts.
  setUndoItem(e, SHORT1FROMMR(sendTo(dlg, e.editor, MLM_QUERYUNDO)) != 0);
}

void showEditorPopup(HWND dlg, const RecordEditor& e) {
  POINTL pointer{};
  // The pointer is read in desktop coordinates and the menu's parent is the desktop, so the
  // position needs no mapping. The two constrain flags keep the menu on the screen.
  WinQueryPointerPos(HWND_DESKTOP, &pointer);
  WinPopupMenu(HWND_DESKTOP, dlg, *e.popup, pointer.x, pointer.y, 0,
               PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_MOUSEBUTTON2 | PU_KEYBOARD);
}

void collapseSelection(HWND dlg, const RecordEditor& e) {
  HWND editor = item(dlg, e.editor);
  WinSetFocus(HWND_DESKTOP, editor);
  // MLFQS_MAXSEL gives the higher end whichever way the text was selected: a selection from 5 to 9
  // becomes a cursor at 9.
  MRESULT end = WinSendMsg(editor, MLM_QUERYSEL, MPFROMLONG(MLFQS_MAXSEL), nullptr);
  WinSendMsg(editor, MLM_SETSEL, MPFROMLONG(LONGFROMMR(end)), MPFROMLONG(LONGFROMMR(end)));
}

void setRecordTitle(HWND dlg, const char* what) {
  const Module& current = currentModule();
  const char* path = current.datFile.c_str();
  const char* slash = std::strrchr(path, '/');
  // Without a slash the whole path is the name: "/data/notes.dat" and "notes.dat" both show as
  // "notes.dat". The division below drops the remainder, so a FIXEDLEN of 4096 shows as "4k". A
  // title too long for the buffer is cut by snprintf.
  const char* name = slash ? slash + 1 : path;
  char title[PATHLEN + 64];
  std::snprintf(title, sizeof title, "%s       Module : %s       %uk", what, name, current.FIXEDLEN / 1000);
  WinSetWindowText(dlg, title);
}

void applyEditorLook(HWND dlg, const RecordEditor& e) {
  if (!pgm(e.forceDefault)) setParams(dlg, e.colorSlot, e.editor, e.nameField);
}

void loadEditorPopup(HWND dlg, const RecordEditor& e) {
  *e.popup = WinLoadMenu(item(dlg, e.popupOwner), 0, e.popupMenu);
}

void showWordWrap(HWND dlg, const RecordEditor& /*e*/) {
  HWND button = item(dlg, RecordIds::kWordWrap);
  if (WW())
    setRGBColor(button, 204, 0, 0);
  else
    setRGBColor(button, 0, 0, 0);
  WinSetWindowText(button, WW() ? "ww ON" : "ww OFF");
}

void setMinTrackSize(const RecordEditor& e, TRACKINFO* info) { info->ptlMinTrackSize = minimumSize(e.track); }

void detachFromMainWindow(HWND dlg) {
  WinSetOwner(dlg, 0);
  if (hwndHelp) WinAssociateHelpInstance(hwndHelp, dlg);
}

void enableResultsButtons(USHORT button, BOOL enable) {
  for (HWND results : {hwndResults1, hwndResults2}) {
    // A handle can be 0 or belong to a results window that has been closed, so it is checked
    // before its buttons are touched.
    if (!WinIsWindow(0, results)) continue;
    WinEnableControl(results, button, enable);
    WinEnableControl(results, 697, enable);
  }
}

void placeRecordWindow(HWND dlg, const RecordEditor& e) {
  // The placement comes before the layout, which takes its measures from the window's size at that
  // time.
  placeKeptWindow(dlg, pgmRect(e.rectSlot), minimumSize(e.track));
  layoutRecordWindow(dlg, e);
}

void saveRecordWindowPos(HWND dlg, const RecordEditor& e) { keepWindowRect(dlg, pgmRect(e.rectSlot)); }

void layoutRecordWindow(HWND dlg, const RecordEditor& e) {
  SWP window = positionOf(dlg);
  // The size of a minimized window is no measure for its controls, so they keep the layout they
  // had. Leaving here also comes before any control has its updates switched off.
  if (window.fl & SWP_MINIMIZE) return;
  HWND group = item(dlg, RecordIds::kGroupBox), editor = item(dlg, e.editor);
  HWND name = item(dlg, e.nameField), label = item(dlg, RecordIds::kNameLabel);
  SWP g = positionOf(group), ed = positionOf(editor);
  // The lower left corners of the group box and the editor serve as the units for the margins. The
  // sizing below leaves those corners in place, so laying out again at the same size gives the
  // same result.
  double W = window.cx, H = window.cy, gx = g.x, gy = g.y, ex = ed.x, ey = ed.y;
  const ResizeRule& r = e.resize;
  // Drawing is held back while the four controls change, so no half-finished layout shows. The
  // same four must be switched on again at the end.
  for (HWND hwnd : {editor, group, name, label}) WinEnableWindowUpdate(hwnd, FALSE);
  // The left margin is repeated on the right: a window 400 wide with the box at x = 10 gives it a
  // width of 380.
  setSize(group, W - 2 * gx, H - 3.1 * gy);
  setSize(editor, W - 2 * ex, H - (ey + r.editorTop * gy));
  // The name field never reaches past the editor's right edge.
  double nameWidth = std::min(W - 7 * ex, W - ex - r.nameX * gx);
  // y counts upward from the bottom edge, so taking a fixed amount from H keeps the field at the
  // same distance from the top at any height.
  setRect(name, r.nameX * gx, H - r.nameY * gy, nameWidth, 1.9 * gy, SWP_MOVE | SWP_SIZE);
  // With SWP_MOVE alone the two zeros are not used as a size, and the label keeps its own.
  setRect(label, r.labelX * gx, H - r.labelY * gy, 0, 0, SWP_MOVE);
  for (HWND hwnd : {editor, group, name, label}) WinEnableWindowUpdate(hwnd, TRUE);
}

MRESULT recordFrameMessage(HWND dlg, const RecordEditor& e, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_WINDOWPOSCHANGED: {
      const SWP* swp = static_cast<const SWP*>(mp1);
      // mp1 points to two SWP structures, the new position first and the old one second. A window
      // that has just been moved has equal sizes in both and needs no layout.
      if (swp && (swp[0].cx != swp[1].cx || swp[0].cy != swp[1].cy)) layoutRecordWindow(dlg, e);
      return WinDefDlgProc(dlg, msg, mp1, mp2);
    }
    case WM_QUERYTRACKINFO: {
      // The default procedure goes first, because it fills in the track info; the minimum size set
      // afterwards would otherwise be overwritten.
      MRESULT result = WinDefDlgProc(dlg, msg, mp1, mp2);
      if (auto* info = static_cast<TRACKINFO*>(mp2)) setMinTrackSize(e, info);
      return result;
    }
    case WM_CONTEXTMENU:
      showEditorPopup(dlg, e);
      return MRFROMLONG(0);
    case WM_CHAR:
      // A key used here must not reach the default dialog procedure too, which has its own
      // handling of Escape.
      if (windowKey(dlg, e, mp1, mp2)) return MRFROMLONG(TRUE);
      return WinDefDlgProc(dlg, msg, mp1, mp2);
    case WM_CLOSE:
      if (!e.save) return WinDefDlgProc(dlg, msg, mp1, mp2);
      // The frame's close never closes the window by itself.
      askToSave(dlg, e);
      // Returns without the default handling, so the window stays open when the user chose Cancel
      // or the save was refused.
      return nullptr;
    case WM_ADJUSTWINDOWPOS:
      mainFollows(e, static_cast<const SWP*>(mp1));
      return WinDefDlgProc(dlg, msg, mp1, mp2);
    default:
      return WinDefDlgProc(dlg, msg, mp1, mp2);
  }
}
