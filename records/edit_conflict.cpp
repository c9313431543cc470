/*
 * Keeps typed text from being lost when another program has changed or removed its record. The
 * question dialog only returns a choice; the caller acts on it, with addOwnRecord to store the
 * text beside the other record or replaceEditorText to bring in the other text. Title notes are
 * handled separately, and a window carries at most one. Failures to add a record are told here, so
 * a caller need only stay open.
 */
#include "records/edit_conflict.h"

#include <cstring>
#include <memory>

#include "records/editor_table.h"
#include "resources/record_window_ids.h"
#include "services/module_load.h"
#include "store/fixed_string.h"
#include "store/name_rules.h"
#include "store/record_changes.h"

namespace {

// Lives on the stack of askRecordChanged and reaches the dialog as its create parameter, which
// works because WinDlgBox returns only after the dialog has ended.
struct Question {
  std::string text;  // UTF-8, naming the record
};

void initQuestion(HWND hwnd, const Question* q) {
  WinSetDlgItemText(hwnd, ChangedIds::kText, q->text.c_str());
  // The focus starts on the choice that saves nothing, so a key pressed while still typing does
  // not settle the matter.
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, ChangedIds::kGoOn));
}

}  // namespace

void noteInTitle(HWND dlg, const char* note) {
  char title[PATHLEN + 128] = {};
  WinQueryWindowText(dlg, sizeof title, title);
  std::string now(title);
  // Erases from the note to the end of the title, so a new note replaces the old one instead of
  // piling up behind it.
  for (const char* known : {GONENOTE, CHANGEDNOTE})
    if (size_t at = now.find(known); at != std::string::npos) now.erase(at);
  if (note) now += note;
  if (now != title) WinSetWindowText(dlg, now.c_str());
}

ConflictChoice askRecordChanged(HWND owner, const std::string& name, pm::TextEncoding encoding) {
  std::string shown = pm::toUtf8(name, encoding);
  Question q{"Another program changed \"" + shown +
             "\" in the data file while you were editing it.\n\nKeep mine saves your text as a record of its "
             "own, \"" +
             shown +
             " (mine)\", beside the other program's. Take theirs shows the other program's text here instead "
             "(Undo brings yours back). Go on editing saves nothing yet."};
  ULONG answer = WinDlgBox(HWND_DESKTOP, owner, recordChangedProc, 0, ChangedIds::kDialog, &q);
  if (answer == ChangedIds::kKeepMine) return ConflictChoice::KeepMine;
  if (answer == ChangedIds::kTakeTheirs) return ConflictChoice::TakeTheirs;
  // Any other answer, a dialog that could not be opened included, counts as going on, which
  // changes nothing.
  return ConflictChoice::GoOn;
}

bool addOwnRecord(HWND owner, Module& m, const std::string& name, const char* label, const std::string& text,
                  std::string* given) {
  // The count is also the index of the first free slot, so the new record goes after the last one.
  int n = countRecords(m.recIndex);
  if (n >= MAXRECS) {
    DosBeep(3700, 150);
    std::string full = "You can only have " + std::to_string(MAXRECS) +
                       " notes in a file. Start a new data file; your text is still in the window.";
    WinMessageBox(HWND_DESKTOP, owner, full.c_str(), "Data file is FULL ...", 0, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  auto taken = [&m, n](std::string_view candidate) { return findRecordName(m.recIndex, n, candidate) >= 0; };
  *given = (!label[0] && !taken(name)) ? name : sideName(name, label[0] ? label : "mine", m.encoding, taken);
  auto rec = std::make_unique<DATA>();
  // Zeroed first, so that no stray memory is stored behind the name and text.
  std::memset(rec.get(), 0, sizeof(DATA));
  copyString(rec->noteName, *given);
  copyString(rec->noteText, std::min<size_t>(sizeof rec->noteText, m.FIXEDLEN), text);
  rec->indx = static_cast<int16_t>(n);
  if (appendRecord(m, n, static_cast<int16_t>(n), *rec)) return true;
  fileErrorMsg(owner, FileAccess::Write, m.refusal);
  return false;
}

void replaceEditorText(HWND dlg, ULONG editor, const std::string& text) {
  LONG length = LONGFROMMR(WinSendDlgItemMsg(dlg, editor, MLM_QUERYTEXTLENGTH, nullptr, nullptr));
  // Inserting over a selection of the whole text replaces it, and the old text stays within reach
  // of Undo.
  WinSendDlgItemMsg(dlg, editor, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(length));
  WinSendDlgItemMsg(dlg, editor, MLM_INSERT, MPFROMP(text.c_str()), nullptr);
  WinSendDlgItemMsg(dlg, editor, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(0));
}

MRESULT recordChangedProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      initQuestion(hwnd, static_cast<const Question*>(PVOIDFROMMP(mp2)));
      // TRUE tells Presentation Manager that the focus is already set; with FALSE it would choose
      // the control itself.
      return MRFROMLONG(TRUE);
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case ChangedIds::kKeepMine:
        case ChangedIds::kTakeTheirs:
        case ChangedIds::kGoOn:
          WinDismissDlg(hwnd, SHORT1FROMMP(mp1));
          return nullptr;
        default:
          // Escape arrives as a command with DID_CANCEL, which is none of the three buttons, and
          // is turned into going on.
          WinDismissDlg(hwnd, ChangedIds::kGoOn);
          return nullptr;
      }
    default:
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
  }
}
