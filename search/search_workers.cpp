#include "search/search_workers.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "engine/needle.h"
#include "engine/scan_pool.h"
#include "modules/record_names.h"
#include "resources/search_ids.h"
#include "search/module_needles.h"
#include "search/module_walk.h"
#include "search/search_session.h"
#include "search/worker_thread.h"
#include "services/main_hold.h"
#include "services/module_encoding.h"
#include "services/module_load.h"
#include "services/search_globals.h"
#include "services/services.h"
#include "store/fixed_string.h"
#include "store/module_list.h"
#include "store/record_store.h"

namespace {

// The read-ahead: every core but one (the walk's); the scan is what the
// search waits for (1.5 GB over 50 modules: 0.021 s on 8 threads, 0.015 on
// 14 of 15 cores, measured side by side on a quiet machine).
constexpr int kScanThreads = 0;

// The results of module i at the end of the results list, handed to the
// results window in one message (the window keeps them). False when the
// list is full and did not take them all: the user has been told (over
// the results window, which has the keyboard again afterwards), and the
// search ends there (Stop).
bool insertResults(SearchSession& session, ResultBatch& batch) {
  if (batch.results.empty()) return true;
  HWND results = session.resultsDlg();
  int taken = static_cast<int>(LONGFROMMR(WinSendMsg(results, WM_ADDRESULTS, MPFROMP(&batch), nullptr)));
  if (taken == static_cast<int>(batch.results.size())) return true;
  session.stop();
  HWND list = WinWindowFromID(results, 691);
  int shown = SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr));
  std::string text = "The results list is full: it shows the first " + std::to_string(shown) +
                     " records found, and the search ended there.";
  WinMessageBox(HWND_DESKTOP, results, text.c_str(), "Attention!", 0, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

// The end of an accumulative search: the main window shows the current
// module again, the results window learns that the search is over and
// shows the count; one beep.
void finishAccumulative(SearchSession& session, ModuleWalk& walk, const BeforeShow* first = nullptr) {
  walk.finish(first);
  HWND results = session.resultsDlg();
  WinPostMsg(WinWindowFromID(results, 691), LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
  WinPostMsg(results, ResultsIds::kSearchDone, nullptr, nullptr);
  WinPostMsg(results, WM_COMMAND, MPFROMSHORT(ResultsIds::kShowCount), MPFROMSHORT(1));
  DosBeep(1200, 100);
}

// The session of a dialog 380 or 5, kept in its window word.
SearchSession* sessionOf(HWND hwnd) { return static_cast<SearchSession*>(WinQueryWindowPtr(hwnd, QWL_USER)); }

void answerCurrent(HWND hwnd, ULONG current) {
  if (SearchSession* s = sessionOf(hwnd)) s->current = current;
}

}  // namespace

// A module the scanner could not read to its end: the user is told, and
// the walk goes on (what was found before stays).
void reportScan(HWND dlg, ScanResult result) {
  if (result == ScanResult::Unreadable) fileErrorMsg(dlg, FileAccess::Read);
  if (result == ScanResult::Damaged) openErrorMsg(dlg);
}

MRESULT continueNamesProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) WinSetWindowPtr(hwnd, QWL_USER, mp2);
  if (msg == WM_COMMAND) {
    switch (SHORT1FROMMP(mp1)) {
      case 465:
        WinDismissDlg(hwnd, 1);
        return nullptr;
      case 466:
        answerCurrent(hwnd, 1);
        WinDismissDlg(hwnd, 0);
        return nullptr;
      case 467:
        answerCurrent(hwnd, 0);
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
      WinSetWindowPtr(hwnd, QWL_USER, mp2);
      DosBeep(800, 70);
      return MRFROMLONG(FALSE);
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == 468 || SHORT1FROMMP(mp1) == 469) {
        answerCurrent(hwnd, SHORT1FROMMP(mp1) == 468 ? 1 : 0);
        WinDismissDlg(hwnd, 1);
        return nullptr;
      }
      break;
    default:
      break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

int noMoreMatches(SearchSession& session) {
  session.current = 0;
  return static_cast<int>(WinDlgBox(HWND_DESKTOP, session.mainDlg(), noMoreMatchesProc, 0, 5, &session));
}

void searchNames(void* arg) {
  std::shared_ptr<SearchSession> session = takeFromThread(arg);
  HWND dlg = session->mainDlg();
  WorkerThread thread;
  EncodedNeedles needles = session->needles();
  ModuleWalk walk(dlg, session->modules());
  // Escape in either dialog stops nowhere: the current module stays.
  session->current = 0;
  bool stopped = false;
  for (int i = 0; i < walk.count() && !stopped; ++i) {
    if (!walk.show(i)) continue;
    const SearchNeedle* needle = moduleNeedle(needles, walk.modules()[i]);
    if (!needle) continue;
    BUSY = 1;
    for (int j = nextNameMatch(walk.index(), *needle, 0); j >= 0;
         j = nextNameMatch(walk.index(), *needle, j + 1)) {
      BUSY = 0;
      char name[NAMELEN];
      copyString(name, fixedView(walk.index()[j].recName));
      int position = matchName(dlg, name);
      if (position >= 0)
        WinPostMsg(walk.mainList(), LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(position)),
                   MPFROMSHORT(TRUE));
      if (WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, continueNamesProc, 0, 380, session.get()) == 0) {
        stopped = true;
        break;
      }
      BUSY = 1;
    }
    BUSY = 0;
  }
  if (!stopped) noMoreMatches(*session);
  walk.putMainWindowBack(session->current);
  enableButtons(dlg);
  unSubClassWin(dlg);
}

void result2Recs(void* arg) {
  std::shared_ptr<SearchSession> session = takeFromThread(arg);
  WorkerThread thread;
  session->waitForResultsWindow();
  EncodedNeedles needles = session->needles();
  bool exact = session->request().exact != 0;
  ModuleWalk walk(session->mainDlg(), session->modules());
  for (int i = 0; i < walk.count() && !session->stopped(); ++i) {
    if (!walk.show(i)) continue;
    const SearchNeedle* needle = moduleNeedle(needles, walk.modules()[i]);
    BUSY = 1;
    ResultBatch batch;
    std::vector<std::string> shown;
    for (int j = needle ? nextNameMatch(walk.index(), *needle, 0) : -1; j >= 0;
         j = nextNameMatch(walk.index(), *needle, j + 1)) {
      std::string name(fixedView(walk.index()[j].recName));
      shown.push_back(exact ? name : foldCase(name));
      batch.results.push_back({i, j, name});
    }
    for (const std::string& text : shown) batch.texts.push_back(text.c_str());
    if (!session->stopped()) insertResults(*session, batch);
    BUSY = 0;
  }
  finishAccumulative(*session, walk);
}

ShownScan showAndTake(ModuleWalk& walk, ScanPool& pool, int i, const BeforeShow* first) {
  ShownScan step;
  // A module not seen before: its scan finds its encoding, which the main
  // list needs to show its names, so the scan comes first and the module
  // is read once.
  bool known = knownModuleEncoding(walk.modules()[i].c_str()).has_value();
  if (!known) step.scan = pool.take(i);
  step.shown = first ? walk.show(i, *first) : walk.show(i);
  if (known) step.scan = pool.take(i);
  return step;
}

void resultRecs(void* arg) {
  std::shared_ptr<SearchSession> session = takeFromThread(arg);
  WorkerThread thread;
  session->waitForResultsWindow();
  HWND dlg = session->mainDlg();
  ModuleWalk walk(dlg, session->modules());
  // The results of the module shown last go into their window in the step
  // that shows the next one (or ends the walk): the main dialog is asked
  // once a module, results or none.
  BeforeShow pending;
  {
    ScanPool pool(walk.modules(), session->needles(), ScanWhat::Text, kScanThreads, moduleEncodingsOf());
    ScanningWith running(*session, pool);
    for (int i = 0; i < walk.count() && !session->stopped(); ++i) {
      BUSY = 1;
      auto [shown, scan] = showAndTake(walk, pool, i, pending ? &pending : nullptr);
      pending = nullptr;
      if (shown && scan.result != ScanResult::Cancelled && !session->stopped()) {
        pending = [&session, dlg, i, scan = std::move(scan)] {
          ResultBatch batch;
          for (const ScanHit& hit : scan.hits) {
            batch.results.push_back({i, hit.slot, std::string(fixedView(hit.name))});
            batch.texts.push_back(hit.name);
          }
          // Found before any Stop: they go in even when Stop came since.
          bool full = !insertResults(*session, batch);
          if (!full && scan.result != ScanResult::Done) reportScan(dlg, scan.result);
          return !session->stopped();
        };
      }
      BUSY = 0;
    }
  }
  finishAccumulative(*session, walk, pending ? &pending : nullptr);
  saveFoundEncodings();
}
