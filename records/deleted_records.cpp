#include "records/deleted_records.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "modules/record_names.h"
#include "records/record_history.h"
#include "resources/history_ids.h"
#include "services/current_module.h"
#include "services/module_encoding.h"
#include "services/module_load.h"
#include "services/record_history.h"
#include "services/shell_globals.h"
#include "store/fixed_string.h"
#include "store/history.h"
#include "store/name_rules.h"
#include "store/record_changes.h"
#include "store/record_store.h"

namespace {

struct DeletedWindow {
  History history;                         // the current module's, as read
  std::vector<const KeptVersion*> removed;  // its removed records, as listed
  uint32_t longest = 0;                    // the longest of them, in bytes
};

DeletedWindow* stateOf(HWND dlg) { return static_cast<DeletedWindow*>(WinQueryWindowPtr(dlg, QWL_USER)); }

const std::string& module() { return currentModule().datFile; }

std::string fileNameOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A removed record as a line of the list: its name, when and how it went,
// its size and its first line.
std::string removedRow(const DeletedWindow& w, const KeptVersion& v, const std::string& text) {
  pm::TextEncoding encoding = moduleEncoding(module().c_str());
  return pm::toUtf8(v.name, encoding) + (v.kind == VersionKind::Moved ? "    moved away " : "    deleted ") +
         versionMoment(v.time) + "    " + byteColumn(v.length, w.longest) + "    " +
         versionFirstLine(text, encoding);
}

void fill(HWND dlg) {
  DeletedWindow* w = stateOf(dlg);
  std::string title = "Deleted records of " + fileNameOf(module());
  WinSetWindowText(dlg, title.c_str());
  w->removed = removedRecords(w->history);
  for (const KeptVersion* v : w->removed) w->longest = std::max(w->longest, v->length);
  HWND list = WinWindowFromID(dlg, DeletedIds::kList);
  for (const KeptVersion* v : w->removed) {
    std::string text;
    if (!readVersionText(module(), *v, &text)) text.clear();
    std::string row = removedRow(*w, *v, text);
    WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(row.c_str()));
  }
  bool any = !w->removed.empty();
  if (any)
    WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
  else
    WinSetDlgItemText(dlg, DeletedIds::kCaption, "No record deleted from this data file is kept.");
  WinEnableControl(dlg, DeletedIds::kView, any ? TRUE : FALSE);
  WinEnableControl(dlg, DeletedIds::kRestore, any ? TRUE : FALSE);
  WinSetFocus(HWND_DESKTOP, list);
}

const KeptVersion* selected(HWND dlg) {
  DeletedWindow* w = stateOf(dlg);
  SHORT at = static_cast<SHORT>(SHORT1FROMMR(
      WinSendDlgItemMsg(dlg, DeletedIds::kList, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)));
  if (at < 0 || static_cast<std::size_t>(at) >= w->removed.size()) return nullptr;
  return w->removed[static_cast<std::size_t>(at)];
}

// The module has room for one more record; otherwise the user is told as
// the Add command tells it.
bool roomForOne(HWND dlg) {
  if (countRecords(currentModule().recIndex) < MAXRECS) return true;
  DosBeep(3700, 150);
  std::string text = "You can only have " + std::to_string(MAXRECS) + " notes in a file. Start a new data file.";
  WinMessageBox(HWND_DESKTOP, dlg, text.c_str(), "Data file is FULL ...", 0, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

// Adds removed record v to the current module again, under its name or,
// when a record has it, under one the user gives; the dialog then ends
// with 1.
void restore(HWND dlg, const KeptVersion& v) {
  Module& m = currentModule();
  std::string text;
  if (!roomForOne(dlg) || !versionText(dlg, m.datFile, v, m.FIXEDLEN, &text)) return;
  int n = countRecords(m.recIndex);
  copyString(dataRecs.noteName, v.name);
  while (findRecordName(m.recIndex, n, fixedView(dataRecs.noteName)) >= 0) {
    DosBeep(1200, 50);
    if (dupeRestoredName(dlg) != 1) return;
  }
  auto rec = std::make_unique<DATA>();
  std::memset(rec.get(), 0, sizeof(DATA));
  rec->indx = static_cast<int16_t>(n);
  copyString(rec->noteName, fixedView(dataRecs.noteName));
  copyString(rec->noteText, std::min<std::size_t>(m.FIXEDLEN, MAXTEXT), text);
  if (!restoreRemovedRecord(m, n, v, *rec)) {
    fileErrorMsg(dlg, FileAccess::Write, m.refusal);
    return;
  }
  tellHistoryNotKept(dlg, m);
  WinDismissDlg(dlg, 1);
}

void viewOrRestore(HWND dlg, bool view) {
  const KeptVersion* v = selected(dlg);
  std::string text;
  if (!v) return;
  if (view && (!versionText(dlg, module(), *v, 0, &text) || showVersion(dlg, module(), *v, text) != 1)) return;
  restore(dlg, *v);
}

MRESULT deletedProc(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      WinSetWindowPtr(dlg, QWL_USER, mp2);
      fill(dlg);
      return MRFROMLONG(TRUE);
    case WM_CONTROL:
      if (SHORT1FROMMP(mp1) == DeletedIds::kList && SHORT2FROMMP(mp1) == LN_ENTER) viewOrRestore(dlg, true);
      return nullptr;
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case DeletedIds::kView:
          viewOrRestore(dlg, true);
          return nullptr;
        case DeletedIds::kRestore:
          viewOrRestore(dlg, false);
          return nullptr;
        case DeletedIds::kClose:
          WinDismissDlg(dlg, 0);
          return nullptr;
        default:
          return nullptr;
      }
    default:
      return WinDefDlgProc(dlg, msg, mp1, mp2);
  }
}

}  // namespace

int deletedRecords(HWND owner) {
  auto w = std::make_unique<DeletedWindow>();
  if (!readModuleHistory(owner, module(), &w->history)) return 0;
  return WinDlgBox(HWND_DESKTOP, owner, deletedProc, 0, DeletedIds::kDialog, w.get()) == 1 ? 1 : 0;
}
