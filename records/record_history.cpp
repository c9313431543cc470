/*
 * Lists the kept versions of a record, shows one, and brings one back. recordHistory reads the
 * module's history and runs a modal list; one dialog procedure serves it through
 * VersionListWindow, calling fill to build the rows and act for View and Restore. A version on its
 * way back passes through versionText, which converts it to the module's present encoding and
 * checks its length, before the dialog ends with 1 and the text in the caller's string. Nothing is
 * written up to there: restoreAsRecord is the step that changes the data file. The window structs
 * borrow pointers from their callers, which wait until the dialog closes.
 */
#include "records/record_history.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "resources/history_ids.h"
#include "services/current_module.h"
#include "services/module_encoding.h"
#include "services/module_load.h"
#include "services/record_history.h"
#include "services/shell_globals.h"
#include "store/fixed_string.h"
#include "store/name_rules.h"
#include "store/record_changes.h"
#include "store/record_store.h"

namespace {

constexpr const char* kErrorTitle = "Error ...";

void error(HWND owner, const std::string& text) {
  WinMessageBox(HWND_DESKTOP, owner, text.c_str(), kErrorTitle, 0, MB_OK | MB_ICONEXCLAMATION);
}

// A name of `module` (in `encoding`, else the module's) in UTF-8, quoted,
// for the program's own texts.
std::string quotedName(const std::string& module, std::string_view name,
                       std::optional<pm::TextEncoding> encoding = std::nullopt) {
  return "'" + pm::toUtf8(name, encoding.value_or(moduleEncoding(module.c_str()))) + "'";
}

// The History window's state: what it shows, and the text chosen.
struct HistoryWindow final : VersionListWindow {
  const HistoryRequest* request;             // the record and where a restore goes
  History history;                           // the module's history as read
  // Row n of the list is versions[n]. The pointers come from `history`, which must stay unchanged
  // while they are in use.
  std::vector<const KeptVersion*> versions;  // the record's, newest first, as listed
  uint32_t longest = 0;                      // the longest of them, in bytes
  unsigned len = 0;                          // the record length a version must fit
  std::string* chosen;                       // the text brought back

  void fill(HWND dlg) override;
  void act(HWND dlg, int row, bool view) override;
  void restore(HWND dlg, const KeptVersion& v, const std::string& text);
};

// A version as a line of the list: when it was kept, its size, its name
// when the record had another then, how it ended when it was removed, and
// its first line.
std::string versionRow(const HistoryWindow& w, const KeptVersion& v, const std::string& text) {
  // A version kept before a conversion has its bytes in the earlier encoding. Both names are
  // compared in UTF-8, so that the same name in two encodings is not taken for a rename.
  pm::TextEncoding module = moduleEncoding(w.request->module.c_str()), encoding = versionEncoding(v, module);
  std::string row = versionMoment(v.time) + "    " + byteColumn(v.length, w.longest) + "    ";
  std::string name = pm::toUtf8(v.name, encoding);
  if (name != pm::toUtf8(w.request->name, module)) row += "[" + name + "]  ";
  if (v.kind == VersionKind::Deleted) row += "deleted:  ";
  if (v.kind == VersionKind::Moved) row += "moved away:  ";
  return row + versionFirstLine(text, encoding);
}

void HistoryWindow::fill(HWND dlg) {
  std::string title = "History of " + quotedName(request->module, request->name);
  WinSetWindowText(dlg, title.c_str());
  versions = recordVersions(history, request->name, moduleEncoding(request->module.c_str()));
  // The largest size must be known before the first row is built, as byteColumn pads every row to
  // its width.
  for (const KeptVersion* v : versions) longest = std::max(longest, v->length);
  std::vector<std::string> rows;
  for (const KeptVersion* v : versions) {
    std::string text;
    // An unreadable version still gets its row, without a first line, so that rows and versions
    // keep the same numbering; act reports the trouble when it is picked.
    if (!readVersionText(request->module, *v, &text)) text.clear();
    rows.push_back(versionRow(*this, *v, text));
  }
  const char* note = request->into == RestoreInto::Editor
                         ? "Restore puts the version's text into the editor: Undo takes it back, and nothing "
                           "is written until you save."
                         : "Restore makes the version the record's text again; the text it has now is kept "
                           "in its history in turn.";
  showVersionList(
      dlg, rows, "No version of this record is kept yet.",
      versions.empty() ? "A version is kept each time the record is saved over, renamed or deleted." : note);
}

// Brings the version back when the user wants it: the dialog ends with 1
// and its text chosen.
void HistoryWindow::restore(HWND dlg, const KeptVersion& v, const std::string& text) {
  if (request->into == RestoreInto::Record) {
    std::string question = "Bring back the version kept " + versionMoment(v.time) + " as the text of " +
                           quotedName(request->module, request->name) +
                           "? The text it has now is kept in its history.";
    if (WinMessageBox(HWND_DESKTOP, dlg, question.c_str(), "Restore Version?", 0,
                      MB_YESNO | MB_ICONQUESTION) != MBID_YES)
      return;
  }
  *chosen = text;
  WinDismissDlg(dlg, 1);
}

void HistoryWindow::act(HWND dlg, int row, bool view) {
  // With nothing selected the list answers LIT_NONE, which is -1 as a SHORT and ends here.
  if (row < 0 || static_cast<std::size_t>(row) >= versions.size()) return;
  const KeptVersion& v = *versions[static_cast<std::size_t>(row)];
  const std::string& module = request->module;
  std::string text;
  // View passes 0 and gets the version's own bytes, so even a text that the module cannot store
  // now, or that is too long for it, can be read. Restore passes len and is refused for those.
  if (!versionText(dlg, module, v, view ? 0 : len, &text)) return;
  // Restore chosen inside the view starts from the raw bytes, so the text is read again, this time
  // converted and measured.
  if (view && (showVersion(dlg, module, v, text) != 1 || !versionText(dlg, module, v, len, &text))) return;
  restore(dlg, v, text);
}

// The procedure of both lists of versions; WM_INITDLG's mp2 is the window.
MRESULT versionListProc(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto* w = static_cast<VersionListWindow*>(WinQueryWindowPtr(dlg, QWL_USER));
  auto row = [&] {
    return static_cast<SHORT>(SHORT1FROMMR(
        WinSendDlgItemMsg(dlg, VersionListIds::kList, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)));
  };
  switch (msg) {
    case WM_INITDLG:
      WinSetWindowPtr(dlg, QWL_USER, mp2);
      static_cast<VersionListWindow*>(mp2)->fill(dlg);
      // TRUE tells PM that the focus has been set already, so it does not move it to the dialog's
      // first control.
      return MRFROMLONG(TRUE);
    case WM_CONTROL:
      if (SHORT1FROMMP(mp1) == VersionListIds::kList && SHORT2FROMMP(mp1) == LN_ENTER)
        w->act(dlg, row(), true);
      return nullptr;
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case VersionListIds::kView:
          w->act(dlg, row(), true);
          return nullptr;
        case VersionListIds::kRestore:
          w->act(dlg, row(), false);
          return nullptr;
        case VersionListIds::kClose:
          WinDismissDlg(dlg, 0);
          return nullptr;
        // Commands not known here end without WinDefDlgProc, which would dismiss the dialog on
        // them.
        default:
          return nullptr;
      }
    default:
      return WinDefDlgProc(dlg, msg, mp1, mp2);
  }
}

// ------------------------------------------------------- one version

struct VersionWindow {
  const std::string* module;
  const KeptVersion* version;
  const std::string* text;
};

MRESULT versionProc(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG: {
      auto* w = static_cast<VersionWindow*>(mp2);
      const KeptVersion& v = *w->version;
      pm::TextEncoding encoding = versionEncoding(v, moduleEncoding(w->module->c_str()));
      std::string name = quotedName(*w->module, v.name, encoding);
      std::string title = "Kept version of " + name;
      WinSetWindowText(dlg, title.c_str());
      std::string caption = name + ",  " + byteCount(v.length) + ",  kept " + versionMoment(v.time);
      if (v.kind == VersionKind::Deleted) caption += " when it was deleted";
      if (v.kind == VersionKind::Moved) caption += " when it was moved away";
      WinSetDlgItemText(dlg, VersionIds::kCaption, caption.c_str());
      HWND editor = WinWindowFromID(dlg, VersionIds::kEditor);
      // Encoding and text limit have to be in place before the text is set: its bytes are read by
      // the first, and a long version is held to the second.
      pm::setWindowEncoding(editor, encoding);
      WinSendMsg(editor, MLM_SETTEXTLIMIT, MPFROMLONG(MAXTEXT), nullptr);
      WinSetWindowText(editor, w->text->c_str());
      WinSendMsg(editor, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(0));
      WinSetFocus(HWND_DESKTOP, editor);
      return MRFROMLONG(TRUE);
    }
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == VersionIds::kRestore) WinDismissDlg(dlg, 1);
      if (SHORT1FROMMP(mp1) == VersionIds::kClose) WinDismissDlg(dlg, 0);
      return nullptr;
    default:
      return WinDefDlgProc(dlg, msg, mp1, mp2);
  }
}

}  // namespace

// `window` has to be passed as the base type: versionListProc casts the untyped pointer straight
// back to VersionListWindow.
ULONG runVersionList(HWND owner, ULONG dialog, VersionListWindow* window) {
  return WinDlgBox(HWND_DESKTOP, owner, versionListProc, 0, dialog, window);
}

void showVersionList(HWND dlg, const std::vector<std::string>& rows, const char* emptyCaption,
                     const char* note) {
  HWND list = WinWindowFromID(dlg, VersionListIds::kList);
  // Appended with LIT_END, so the list keeps the order of `rows` and act can use the row number as
  // an index.
  for (const std::string& row : rows)
    WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(row.c_str()));
  BOOL any = rows.empty() ? FALSE : TRUE;
  if (any)
    WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
  else
    WinSetDlgItemText(dlg, VersionListIds::kCaption, emptyCaption);
  WinEnableControl(dlg, VersionListIds::kView, any);
  WinEnableControl(dlg, VersionListIds::kRestore, any);
  if (note) WinSetDlgItemText(dlg, VersionListIds::kNote, note);
  WinSetFocus(HWND_DESKTOP, list);
}

std::string byteCount(uint32_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

std::string byteColumn(uint32_t n, uint32_t most) {
  std::string lead;
  // For 29 beside a largest count of 1204, i takes the values 2 and 3 and two figure spaces go in
  // front: both numbers are then four places wide.
  for (std::size_t i = std::to_string(n).size(); i < std::to_string(most).size(); ++i) lead += "\xE2\x80\x87";
  return lead + byteCount(n);
}

bool versionText(HWND owner, const std::string& module, const KeptVersion& v, unsigned len,
                 std::string* text) {
  if (!readVersionText(module, v, text)) {
    error(owner, "This version can no longer be read: the history of " + moduleFileName(module) +
                     " changed meanwhile or is damaged.");
    return false;
  }
  if (!len) return true;
  // Kept before the module was converted: the same characters in the
  // module's bytes.
  pm::TextEncoding to = moduleEncoding(module.c_str()), from = versionEncoding(v, to);
  std::string converted;
  pm::Unstorable bad;
  // The conversion goes to a string of its own, so that a refusal here leaves *text with the
  // version's own bytes.
  if (!pm::convertText(*text, from, to, converted, &bad)) {
    error(owner, "This version holds " + pm::describeChar(bad.ch) + ", which " + moduleFileName(module) +
                     " cannot store: it keeps its text in " + pm::encodingLabel(to) +
                     " now. View it and copy what you need from it.");
    return false;
  }
  *text = std::move(converted);
  // Measured after the conversion, which can change the number of bytes. len includes the
  // terminating zero: with len 1000, 999 bytes pass and 1000 are refused, with 999 named as the
  // most.
  if (text->size() >= len) {
    error(owner, "This version holds " + byteCount(static_cast<uint32_t>(text->size())) +
                     ", and a record of " + moduleFileName(module) + " holds at most " + byteCount(len - 1) +
                     " now. View it and copy what you need from it.");
    return false;
  }
  return true;
}

int showVersion(HWND owner, const std::string& module, const KeptVersion& v, const std::string& text) {
  VersionWindow w{&module, &v, &text};
  return WinDlgBox(HWND_DESKTOP, owner, versionProc, 0, VersionIds::kDialog, &w) == 1 ? 1 : 0;
}

int recordHistory(HWND owner, const HistoryRequest& request, std::string* text) {
  auto w = std::make_unique<HistoryWindow>();
  w->request = &request;
  w->chosen = text;
  if (!readModuleHistory(owner, request.module, &w->history)) return 0;
  w->len = request.module == currentModule().datFile
               ? currentModule().FIXEDLEN
               : static_cast<unsigned>(getFLRecSize(request.module.c_str()));
  return runVersionList(owner, HistoryIds::kDialog, w.get()) == 1 ? 1 : 0;
}

int restoreAsRecord(HWND owner, const std::string& module, const std::string& name, const std::string& text) {
  std::unique_ptr<Module> other;
  Module* m = &currentModule();
  // The current module is rewritten through its loaded Module and not through a second copy, so
  // that the index in memory does not fall behind the file.
  if (m->datFile != module) {
    other = std::make_unique<Module>();
    if (!loadIndex(owner, module.c_str(), *other)) return 0;
    other->encoding = moduleEncoding(module.c_str());
    m = other.get();
  }
  // The record is looked up by name at the moment of writing, because its place in the index may
  // have changed since the list was shown.
  int k = findRecordName(m->recIndex, countRecords(m->recIndex), name);
  if (k < 0) {
    error(owner,
          "This record is no longer in the data file: another program removed or renamed it. "
          "Nothing was restored.");
    return 0;
  }
  auto rec = std::make_unique<DATA>();
  std::memset(rec.get(), 0, sizeof(DATA));
  rec->indx = static_cast<int16_t>(k);
  // Takes the name from the index entry found, so that the restore changes the text and leaves the
  // name as it is stored.
  copyString(rec->noteName, fixedView(m->recIndex[k].recName));
  copyString(rec->noteText, std::min<std::size_t>(m->FIXEDLEN, MAXTEXT), text);
  if (!rewriteRecord(*m, k, *rec)) {
    fileErrorMsg(owner, FileAccess::Write, m->refusal);
    return 0;
  }
  // The record is written by now, so a history that could not be kept is told, but the result
  // stays 1.
  tellHistoryNotKept(owner, *m);
  return 1;
}
