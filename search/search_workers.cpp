#include "search/search_workers.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "modules/record_names.h"
#include "search/module_walk.h"
#include "engine/needle.h"
#include "engine/scan_pool.h"
#include "search/worker_thread.h"
#include "services/current_module.h"
#include "services/search_globals.h"
#include "services/main_hold.h"
#include "services/module_encoding.h"
#include "services/services.h"
#include "store/fixed_string.h"
#include "services/module_load.h"
#include "store/module_list.h"
#include "store/record_store.h"

namespace {

constexpr ULONG kSearchDone = 2020;  // to the results dialog: the search has ended
constexpr USHORT kShowCount = 1204;  // ... command: show the count in the title
constexpr int kScanThreads = 4;      // the read-ahead; more only costs memory

HWND windowOf(void* arg) { return static_cast<HWND>(reinterpret_cast<uintptr_t>(arg)); }

SearchNeedle requestNeedle() { return SearchNeedle(schText, CASE ? CaseRule::Exact : CaseRule::Fold); }

// The pool of the running accumulative text search, for stopSearch.
std::mutex runningMutex;
ScanPool* runningPool = nullptr;

class RunningPool {
 public:
  explicit RunningPool(ScanPool& pool) {
    std::lock_guard<std::mutex> lock(runningMutex);
    runningPool = &pool;
  }
  ~RunningPool() {
    std::lock_guard<std::mutex> lock(runningMutex);
    runningPool = nullptr;
  }
};

// The results of module i at the end of the results list, in one message
// (the list belongs to the main thread), each name shown in its module's
// encoding; qFactor[i] counts those the list took. False when the list is
// full and did not take them all: the user has been told (over the
// results window, which has the keyboard again afterwards), and the
// search ends there (Stop).
bool insertResults(const ModuleWalk& walk, int i, const std::vector<const char*>& names) {
  if (names.empty()) return true;
  pm::setWindowEncoding(hwndResults, moduleEncoding(walk.modules()[static_cast<size_t>(i)].c_str()));
  LBOXINFO info{LIT_END, static_cast<ULONG>(names.size()), 0, 0};
  int taken = static_cast<int>(
      LONGFROMMR(WinSendMsg(hwndResults, LM_INSERTMULTITEMS, MPFROMP(&info), MPFROMP(names.data()))));
  qFactor[i] += taken;
  if (taken == static_cast<int>(names.size())) return true;
  stopSearch();
  int shown = SHORT1FROMMR(WinSendMsg(hwndResults, LM_QUERYITEMCOUNT, nullptr, nullptr));
  std::string text = "The results list is full: it shows the first " + std::to_string(shown) +
                     " records found, and the search ended there.";
  WinMessageBox(HWND_DESKTOP, WinQueryWindow(hwndResults, QW_OWNER), text.c_str(), "Attention!", 0,
                MB_OK | MB_ICONEXCLAMATION);
  return false;
}

// The end of an accumulative search: the main window shows the current
// module again, the results window learns that the search is over and
// shows the count; one beep.
void finishAccumulative(HWND dlg, ModuleWalk& walk, const char* status) {
  if (walk.count() > 1) walk.showFirst();
  setStatus(dlg, status);
  WinPostMsg(walk.mainList(), LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
  WinPostMsg(hwndResults, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
  HWND results = WinQueryWindow(hwndResults, QW_OWNER);
  WinPostMsg(results, kSearchDone, nullptr, nullptr);
  WinPostMsg(results, WM_COMMAND, MPFROMSHORT(kShowCount), MPFROMSHORT(1));
  DosBeep(1200, 100);
}

void waitForResultsWindow() {
  DosWaitEventSem(hev, SEM_INDEFINITE_WAIT);
  DosCloseEventSem(hev);
}

}  // namespace

// A module the scanner could not read to its end: the user is told, and
// the walk goes on (what was found before stays).
void reportScan(HWND dlg, ScanResult result) {
  if (result == ScanResult::Unreadable) fileErrorMsg(dlg, FileAccess::Read);
  if (result == ScanResult::Damaged) openErrorMsg(dlg);
}

// The end of an interactive search, m the last module loaded: "Current"
// makes it the current module (the module list rewritten, entries 0 and m
// exchanged); otherwise the current module is shown again. A module that
// could not be loaded never becomes the current one.
void putMainWindowBack(HWND dlg, ModuleWalk& walk) {
  int m = walk.last();
  if (CURRENT == 1 && m > 0 && walk.showLast()) {
    DATAMOD list[MAXMODS];
    std::memcpy(list, qnb, sizeof list);
    for (int k = walk.count(); k < MAXMODS; ++k) list[k].noteText[0] = 0;
    DATAMOD chosen = list[m];
    list[m] = list[0];
    list[0] = chosen;
    if (writeQNBFile(qnbFilePath(), list)) {
      std::memcpy(qnb, list, sizeof qnb);
      currentModule().datFile = std::string(fixedView(chosen.noteText));
    } else {
      // The list as it was: the main window shows its current module.
      listErrorMsg(dlg);
      walk.showFirst();
    }
  } else if (walk.left()) {
    walk.showFirst();
  }
  setStatus(dlg, currentModule().datFile.c_str());
}

void stopSearch() {
  CONT = 0;
  std::lock_guard<std::mutex> lock(runningMutex);
  if (runningPool) runningPool->cancel();
}

MRESULT continueNamesProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_COMMAND) {
    switch (SHORT1FROMMP(mp1)) {
      case 465:
        WinDismissDlg(hwnd, 1);
        return nullptr;
      case 466:
        CURRENT = 1;
        WinDismissDlg(hwnd, 0);
        return nullptr;
      case 467:
        CURRENT = 0;
        WinDismissDlg(hwnd, 0);
        return nullptr;
      default:
        break;
    }
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT noMoreMatchesProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      DosBeep(800, 70);
      return MRFROMLONG(FALSE);
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == 468 || SHORT1FROMMP(mp1) == 469) {
        CURRENT = SHORT1FROMMP(mp1) == 468 ? 1 : 0;
        WinDismissDlg(hwnd, 1);
        return nullptr;
      }
      break;
    default:
      break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

void searchNames(void* arg) {
  HWND dlg = windowOf(arg);
  WorkerThread thread;
  copyString(xtext, fixedView(schText));
  SearchNeedle needle = requestNeedle();
  ModuleWalk walk(dlg);
  // Escape in either dialog stops nowhere: the current module stays.
  CURRENT = 0;
  bool stopped = false;
  for (int i = 0; i < walk.count() && !stopped; ++i) {
    if (!walk.show(i)) continue;
    BUSY = 1;
    for (int j = nextNameMatch(currentModule().recIndex, needle, 0); j >= 0; j = nextNameMatch(currentModule().recIndex, needle, j + 1)) {
      BUSY = 0;
      char name[NAMELEN];
      copyString(name, fixedView(currentModule().recIndex[j].recName));
      int position = matchName(dlg, name);
      if (position >= 0)
        WinPostMsg(walk.mainList(), LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(position)),
                   MPFROMSHORT(TRUE));
      if (WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, continueNamesProc, 0, 380, nullptr) == 0) {
        stopped = true;
        break;
      }
      BUSY = 1;
    }
    BUSY = 0;
  }
  if (!stopped) {
    CURRENT = 0;
    WinDlgBox(HWND_DESKTOP, dlg, noMoreMatchesProc, 0, 5, nullptr);
  }
  putMainWindowBack(dlg, walk);
  enableButtons(dlg);
  unSubClassWin(dlg);
}

void result2Recs(void* arg) {
  HWND dlg = windowOf(arg);
  WorkerThread thread;
  waitForResultsWindow();
  std::fill(std::begin(qFactor), std::end(qFactor), 0);
  copyString(xtext, fixedView(schText));
  SearchNeedle needle = requestNeedle();
  ModuleWalk walk(dlg);
  for (int i = 0; i < walk.count() && CONT; ++i) {
    if (!walk.show(i)) continue;
    BUSY = 1;
    std::vector<std::string> found;
    for (int j = nextNameMatch(currentModule().recIndex, needle, 0); j >= 0; j = nextNameMatch(currentModule().recIndex, needle, j + 1)) {
      std::string name(fixedView(currentModule().recIndex[j].recName));
      found.push_back(CASE ? name : foldCase(name));
    }
    std::vector<const char*> names;
    for (const std::string& name : found) names.push_back(name.c_str());
    if (CONT) insertResults(walk, i, names);
    BUSY = 0;
  }
  finishAccumulative(dlg, walk, currentModule().datFile.c_str());
}

void resultRecs(void* arg) {
  HWND dlg = windowOf(arg);
  WorkerThread thread;
  waitForResultsWindow();
  std::fill(std::begin(qFactor), std::end(qFactor), 0);
  gCurMod = 0;
  copyString(xtext, fixedView(schText));
  ModuleWalk walk(dlg);
  {
    ScanPool pool(walk.modules(), requestNeedle(), ScanWhat::Text, kScanThreads);
    RunningPool running(pool);
    for (int i = 0; i < walk.count() && CONT; ++i) {
      bool shown = walk.show(i);
      if (i > 0) gCurMod = i;
      BUSY = 1;
      ModuleScan scan = pool.take(i);
      if (shown && scan.result != ScanResult::Cancelled) {
        std::vector<const char*> names;
        for (const ScanHit& hit : scan.hits) names.push_back(hit.name);
        bool full = CONT && !insertResults(walk, i, names);
        if (!full && scan.result != ScanResult::Done) reportScan(dlg, scan.result);
      }
      BUSY = 0;
    }
  }
  finishAccumulative(dlg, walk, qnb[0].noteText);
}
