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

const std::string& module() { return currentModule().datFile; }

struct DeletedWindow final : VersionListWindow {
  History history;                          // the current module's, as read
  std::vector<const KeptVersion*> removed;  // its removed records, as listed
  uint32_t longest = 0;                     // the longest of them, in bytes

  void fill(HWND dlg) override;
  void act(HWND dlg, int row, bool view) override;
};

// A removed record as a line of the list: its name, when and how it went,
// its size and its first line.
std::string removedRow(const DeletedWindow& w, const KeptVersion& v, const std::string& text) {
  pm::TextEncoding encoding = versionEncoding(v, moduleEncoding(module().c_str()));
  return pm::toUtf8(v.name, encoding) + (v.kind == VersionKind::Moved ? "    moved away " : "    deleted ") +
         versionMoment(v.time) + "    " + byteColumn(v.length, w.longest) + "    " +
         versionFirstLine(text, encoding);
}

void DeletedWindow::fill(HWND dlg) {
  std::string title = "Deleted records of " + moduleFileName(module());
  WinSetWindowText(dlg, title.c_str());
  removed = removedRecords(history);
  for (const KeptVersion* v : removed) longest = std::max(longest, v->length);
  std::vector<std::string> rows;
  for (const KeptVersion* v : removed) {
    std::string text;
    if (!readVersionText(module(), *v, &text)) text.clear();
    rows.push_back(removedRow(*this, *v, text));
  }
  showVersionList(dlg, rows, "No record deleted from this data file is kept.", nullptr);
}

// The module has room for one more record; otherwise the user is told as
// the Add command tells it.
bool roomForOne(HWND dlg) {
  if (countRecords(currentModule().recIndex) < MAXRECS) return true;
  DosBeep(3700, 150);
  std::string text =
      "You can only have " + std::to_string(MAXRECS) + " notes in a file. Start a new data file.";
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
  // Its name as the module keeps names now; one it cannot store is asked
  // for again.
  std::string name;
  if (!pm::convertText(v.name, versionEncoding(v, m.encoding), m.encoding, name) || name.size() > MAXNAMELEN)
    name.clear();
  copyString(dataRecs.noteName, name);
  while (!dataRecs.noteName[0] || findRecordName(m.recIndex, n, fixedView(dataRecs.noteName)) >= 0) {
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

void DeletedWindow::act(HWND dlg, int row, bool view) {
  if (row < 0 || static_cast<std::size_t>(row) >= removed.size()) return;
  const KeptVersion& v = *removed[static_cast<std::size_t>(row)];
  std::string text;
  if (view && (!versionText(dlg, module(), v, 0, &text) || showVersion(dlg, module(), v, text) != 1)) return;
  restore(dlg, v);
}

}  // namespace

int deletedRecords(HWND owner) {
  auto w = std::make_unique<DeletedWindow>();
  if (!readModuleHistory(owner, module(), &w->history)) return 0;
  return runVersionList(owner, DeletedIds::kDialog, w.get()) == 1 ? 1 : 0;
}
