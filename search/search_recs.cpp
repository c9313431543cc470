#include "search/search_recs.h"

#include <cstring>
#include <memory>
#include <string>

#include "engine/needle.h"
#include "engine/scan_pool.h"
#include "modules/record_names.h"
#include "search/module_needles.h"
#include "search/module_walk.h"
#include "search/search_session.h"
#include "search/search_view.h"
#include "search/search_workers.h"
#include "search/worker_thread.h"
#include "services/main_hold.h"
#include "services/module_encoding.h"
#include "services/search_globals.h"
#include "services/shell_globals.h"
#include "services/switch_entries.h"
#include "store/fixed_string.h"
#include "store/module_access.h"

namespace {

constexpr ULONG kStack = 16384;
constexpr int kScanThreads = 4;  // the read-ahead of the modules after the one shown

// The record of slot `slot` as stored, with where the string begins in its
// text; null when it no longer holds the string (changed since the scan)
// or cannot be read.
std::unique_ptr<SearchMatch> readMatch(const std::string& module, unsigned len, int slot,
                                       const SearchNeedle& needle, const SearchMatch& request) {
  FileHandle file = openModule(module, ModuleUse::Read);
  if (!file.valid()) return nullptr;
  auto m = std::make_unique<SearchMatch>();
  std::memset(&m->record, 0, sizeof m->record);
  m->record.indx = -1;
  readSlot(file.get(), len, slot, &m->record);
  std::string_view text = fixedView(m->record.noteText, len);
  long at = needle.find(text.data(), text.size());
  if (at < 0) return nullptr;
  m->module = module;
  m->len = len;
  m->offset = at;
  m->length = static_cast<long>(needle.size());
  copyString(m->global, fixedView(request.global));
  m->exact = request.exact;
  return m;
}

// The user's answer to a match: the search view shows it (opened at the
// first match, loaded afresh at the next) and the worker waits. True for
// Continue; false for a stop, also when the view ended meanwhile.
bool showMatch(const std::shared_ptr<SearchSession>& session, const SearchMatch& m, bool* viewStarted) {
  if (!session->expectAnswer()) return false;
  SearchViewStart start{session, &m};
  if (*viewStarted) {
    HWND view = session->view;
    if (!WinIsWindow(0, view) || !loadNewSRec(view, m)) return false;
  } else {
    if (!pm::beginThread(searchView, kStack, &start)) return false;
    *viewStarted = true;
  }
  return session->waitAnswer();
}

// The end of a walk that no answer stopped: the open view disables
// Con~tinue and waits for the user to leave it; without one, "No more
// matches found!" asks where to go.
void endOfWalk(SearchSession& session, bool viewStarted) {
  if (!viewStarted) {
    noMoreMatches(session);
    return;
  }
  if (!session.expectAnswer()) return;
  HWND view = session.view;
  if (WinIsWindow(0, view)) endOfSearchWalk(view);
  DosBeep(1200, 100);
  session.waitAnswer();
}

void selectName(HWND dlg, const char* name) {
  int position = matchName(dlg, name);
  if (position >= 0)
    WinPostMsg(WinWindowFromID(dlg, 1000), LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(position)),
               MPFROMSHORT(TRUE));
}

}  // namespace

void searchRecs(void* arg) {
  std::shared_ptr<SearchSession> session = takeFromThread(arg);
  HWND dlg = session->mainDlg();
  WorkerThread thread;
  session->openHandOver();
  // The request as it stands now: the view's local search never changes it.
  SearchMatch request;
  copyString(request.global, fixedView(session->request().text));
  request.exact = session->request().exact;
  EncodedNeedles needles = session->needles();
  ModuleWalk walk(dlg, session->modules());
  bool viewStarted = false;
  bool stopped = false;
  int shown = 0;  // the module of the match the view shows
  {
    ScanPool pool(walk.modules(), needles, ScanWhat::Text, kScanThreads, moduleEncodingsOf());
    for (int i = 0; i < walk.count() && !stopped; ++i) {
      BUSY = 1;
      auto [loaded, scan] = showAndTake(walk, pool, i);
      if (loaded && scan.result != ScanResult::Cancelled) {
        const SearchNeedle* needle = scan.hits.empty() ? nullptr : moduleNeedle(needles, walk.modules()[i]);
        for (const ScanHit& hit : scan.hits) {
          if ((stopped = session->answeredStop() || session->viewClosedMinimized)) break;
          std::unique_ptr<SearchMatch> match =
              readMatch(walk.modules()[i], scan.len, hit.slot, *needle, request);
          if (!match) continue;
          BUSY = 0;
          selectName(dlg, match->record.noteName);
          removeSwEntry(hwndMainDlg);
          shown = i;
          stopped = !showMatch(session, *match, &viewStarted);
          addSwEntry(hwndMainDlg);
          if (stopped) break;
          BUSY = 1;
        }
        if (!stopped && scan.result != ScanResult::Done) reportScan(dlg, scan.result);
      }
      BUSY = 0;
      if (!stopped) stopped = session->answeredStop();
    }
  }
  if (!stopped) endOfWalk(*session, viewStarted);
  session->closeHandOver();
  // Stopped while the walk had gone on past the module of the record
  // shown: "~Current" keeps that module.
  if (stopped && session->current == 1 && shown != walk.last()) {
    if (shown == 0)
      session->current = 0;
    else
      walk.show(shown);
  }
  walk.putMainWindowBack(session->current);
  enableButtons(dlg);
  unSubClassWin(dlg);
  saveFoundEncodings();
}
