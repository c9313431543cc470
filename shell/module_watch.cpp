#include "shell/module_watch.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "modules/conflict_merge.h"
#include "services/current_module.h"
#include "services/main_hold.h"
#include "services/module_changes.h"
#include "services/search_globals.h"
#include "services/shell_globals.h"
#include "store/fixed_string.h"
#include "store/module_list.h"
#include "store/record_store.h"
#include "store/store_io.h"

namespace {

// The watch of the one main window, kept on its thread.
struct ModuleWatch {
  pm::HWATCH watch = 0;
  bool putOff = false;             // a look waits until the main window is free
  bool asking = false;             // a question about conflict copies is open
  std::set<std::string> offered;   // conflict copies asked about in this run
  std::vector<std::string> files;  // what the watch looks at now
};

ModuleWatch& moduleWatch() {
  static ModuleWatch w;
  return w;
}

std::string entryOf(const DATAMOD& m) { return std::string(fixedView(m.noteText)); }

pm::WatchList watchList() {
  pm::WatchList what;
  for (const std::string& module : modulesInUse()) {
    what.files.push_back(module);
    std::string folder = directoryOf(module);
    if (std::find(what.folders.begin(), what.folders.end(), folder) == what.folders.end())
      what.folders.push_back(folder);
  }
  // In association mode the list file holds the run's one module.
  if (ASSOCI != 1) what.files.push_back(qnbFilePath());
  what.newNamesEnding = EXTENTION;
  return what;
}

// The watch follows what it is to look at; true when that changed.
bool followList() {
  ModuleWatch& w = moduleWatch();
  pm::WatchList what = watchList();
  if (what.files == w.files) return false;
  w.files = what.files;
  if (w.watch) pm::changeWatch(w.watch, what);
  return true;
}

// The list file as another program left it, the current module kept in
// front (in memory only: the file is left as it is).
void takeListFile() {
  if (ASSOCI == 1) return;
  DATAMOD onDisk[MAXMODS];
  if (readQNBFile(qnbFilePath(), onDisk) != 1) return;
  std::vector<std::string> entries;
  for (const DATAMOD& m : onDisk)
    if (m.noteText[0]) entries.push_back(entryOf(m));
  const std::string& current = currentModule().datFile;
  auto at = std::find(entries.begin(), entries.end(), current);
  if (at != entries.end()) {
    std::rotate(entries.begin(), at, entries.end());
  } else {
    entries.insert(entries.begin(), current);
    if (entries.size() > static_cast<size_t>(MAXMODS)) entries.resize(MAXMODS);
  }
  std::vector<std::string> inMemory;
  for (const DATAMOD& m : qnb)
    if (m.noteText[0]) inMemory.push_back(entryOf(m));
  if (entries == inMemory) return;
  std::memset(qnb, 0, sizeof qnb);
  for (size_t i = 0; i < entries.size(); ++i) copyString(qnb[i].noteText, entries[i]);
}

// Nothing modal waits on the main window, and no worker holds it.
bool mainWindowFree() { return WinIsWindowEnabled(hwndFrame) && !mainWindowHeld() && !BUSY; }

bool recordWindowOpen() { return WinIsWindow(0, hwndCurEViewRecord) || WinIsWindow(0, hwndCurViewRecord); }

void look(HWND hwndDlg) {
  ModuleWatch& w = moduleWatch();
  if (!mainWindowFree() || w.asking) {
    w.putOff = true;
    return;
  }
  w.putOff = false;
  takeListFile();
  if (indexChangedOnDisk(currentModule())) reloadCurrentModule(hwndDlg);
  followList();
  // A question waits until no record is being read or edited.
  if (recordWindowOpen()) {
    w.putOff = true;
    return;
  }
  w.asking = true;
  bool merged = offerConflictCopies(hwndDlg, &w.offered);
  w.asking = false;
  if (merged || w.putOff) WinPostMsg(hwndDlg, WM_FILESCHANGED, nullptr, nullptr);
}

}  // namespace

void startModuleWatch(HWND hwndDlg) {
  ModuleWatch& w = moduleWatch();
  pm::WatchList what = watchList();
  w.files = what.files;
  w.watch = pm::watchFiles(hwndDlg, WM_FILESCHANGED, what);
  WinPostMsg(hwndDlg, WM_FILESCHANGED, nullptr, nullptr);
}

void endModuleWatch() {
  ModuleWatch& w = moduleWatch();
  if (w.watch) pm::endWatch(w.watch);
  w.watch = 0;
}

void filesChanged(HWND hwndDlg) {
  look(hwndDlg);
  tellModuleChanges();
}

void afterMainCommand(HWND hwndDlg) {
  if (followList() || moduleWatch().putOff) WinPostMsg(hwndDlg, WM_FILESCHANGED, nullptr, nullptr);
}
