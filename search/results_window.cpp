#include "search/results_window.h"

#include <cstring>
#include <memory>
#include <string>

#include "records/edit_record.h"
#include "records/record_editor.h"
#include "records/record_search.h"
#include "records/view_record.h"
#include "resources/main_window_ids.h"
#include "resources/search_ids.h"
#include "search/print_all.h"
#include "search/result_read.h"
#include "search/save_all.h"
#include "search/search_session.h"
#include "services/current_module.h"
#include "services/file_drag.h"
#include "services/module_encoding.h"
#include "services/module_load.h"
#include "services/search_globals.h"
#include "services/shell_globals.h"
#include "services/switch_entries.h"
#include "services/window_place.h"
#include "store/fixed_string.h"
#include "store/module_list.h"
#include "store/record_store.h"

namespace {

// What the window and the list can do once the search has ended.
constexpr ULONG kBrowsing[] = {ResultsIds::kList,     ResultsIds::kView, ResultsIds::kEdit,
                               ResultsIds::kPrintAll, ResultsIds::kQuit, ResultsIds::kSaveAll};

const ScreenShare kMinimum{0.269, 0.262, 0.175, 0.193, 0.319, 0.283};

enum class ResultsKind { Text, Names };

struct ResultsState {
  ResultsKind kind;
  std::shared_ptr<SearchSession> session;  // the search whose results it shows
  int32_t editMode;                        // settings slot 12 as the window found it
  bool searching = true;                   // the worker has not ended yet
  bool quitWhenDone = false;               // Quit was chosen while it had not
  bool read = false;                       // the last 1891 or 1892 read its result
  DragOut drag{};                          // the list's last drag out, until its target ends it
};

ResultsState* stateOf(HWND dlg) { return static_cast<ResultsState*>(WinQueryWindowPtr(dlg, QWL_USER)); }

HWND listOf(HWND dlg) { return WinWindowFromID(dlg, ResultsIds::kList); }

int itemCount(HWND list) { return SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr)); }

int selection(HWND list) {
  return static_cast<SHORT>(
      SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)));
}

ULONG& searchFlag(const ResultsState& s) { return s.kind == ResultsKind::Text ? ESEARCH : NSEARCH; }

void command(HWND dlg, USHORT id) {
  WinSendMsg(dlg, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

void enableBrowsing(HWND dlg, BOOL enable) {
  for (ULONG id : kBrowsing) WinEnableControl(dlg, id, enable);
}

// The results of one module from the worker: into the list, and those the
// list took into the session; how many that is.
MRESULT addResults(HWND dlg, ResultBatch* batch) {
  ResultsState* s = stateOf(dlg);
  if (!s || !batch || batch->texts.empty() || batch->results.empty()) return MRFROMLONG(0);
  // Each name shown in its module's encoding.
  const std::string& module = s->session->moduleOf(batch->results.front());
  pm::setWindowEncoding(listOf(dlg), moduleEncoding(module.c_str()));
  LBOXINFO info{LIT_END, static_cast<ULONG>(batch->texts.size()), 0, 0};
  int taken = static_cast<int>(
      LONGFROMMR(WinSendMsg(listOf(dlg), LM_INSERTMULTITEMS, MPFROMP(&info), MPFROMP(batch->texts.data()))));
  std::vector<SearchResult>& results = s->session->results();
  for (int i = 0; i < taken && i < static_cast<int>(batch->results.size()); ++i)
    results.push_back(batch->results[static_cast<size_t>(i)]);
  return MRFROMLONG(taken);
}

// The list's own procedure, which the drag's subclass hands every message.
MRESULT passOn(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto own = reinterpret_cast<PFNWP>(WinQueryWindowPtr(hwnd, QWL_USER));
  return own ? own(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The selected result leaves as a text file: read into dataRecs with the
// command `readCommand` to the results dialog, then dragged out.
// A result renamed in the Edit window takes its new name in the list: the
// session's result goes by it from now on.
MRESULT dragProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, USHORT readCommand) {
  HWND dlg = WinQueryWindow(hwnd, QW_OWNER);
  ResultsState* s = stateOf(dlg);
  if (msg == LM_SETITEMTEXT && s && mp2) {
    std::vector<SearchResult>& results = s->session->results();
    size_t item = SHORT1FROMMP(mp1);
    if (item < results.size())
      results[item].name = std::string(fixedView(static_cast<const char*>(mp2), NAMELEN));
  }
  if (msg == WM_BEGINDRAG && s) {
    if (itemCount(hwnd) == 0) return nullptr;
    s->read = false;
    command(dlg, readCommand);
    if (s->read)
      dragRecordOut(hwnd, fixedView(dataRecs.noteName),
                    fixedView(dataRecs.noteText, currentModule().FIXEDLEN),
                    moduleEncoding(currentModule().datFile.c_str()), &s->drag);
  }
  if (msg == DM_ENDCONVERSATION && s) endDragOut(&s->drag);
  return passOn(hwnd, msg, mp1, mp2);
}

MRESULT newResult1Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return dragProc(hwnd, msg, mp1, mp2, ResultsIds::kReadText);
}

MRESULT newResult2Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return dragProc(hwnd, msg, mp1, mp2, ResultsIds::kReadNames);
}

void initDialog(HWND dlg, ResultsKind kind, MPARAM mp2) {
  auto* session = static_cast<std::shared_ptr<SearchSession>*>(mp2);
  auto* s = new ResultsState{kind, *session, pgm(Setting::OpenEdit)};
  WinSetWindowPtr(dlg, QWL_USER, s);
  hwndResults = listOf(dlg);
  hwndRFrame = dlg;
  (kind == ResultsKind::Text ? hwndResults1 : hwndResults2) = dlg;
  // Until the search ends only Stop can be used: nothing reads a result
  // while the worker changes the loaded module.
  enableBrowsing(dlg, FALSE);
  placeKeptWindow(dlg, pgmRect(Setting::ResultsRect), minimumSize(kMinimum));
  s->session->resultsWindowShown(dlg);
  PFNWP own = WinSubclassWindow(hwndResults, kind == ResultsKind::Text ? newResult1Proc : newResult2Proc);
  WinSetWindowPtr(hwndResults, QWL_USER, reinterpret_cast<PVOID>(own));
}

// The ending Quit gives: the record windows closed, the current module
// shown again.
void quit(HWND dlg) {
  ResultsState* s = stateOf(dlg);
  s->session->stop();
  if (s->searching) {
    // The worker is still loading modules; the window goes once it ends.
    s->quitWhenDone = true;
    return;
  }
  if (WinIsWindow(0, hwndCurEViewRecord)) WinSendMsg(hwndCurEViewRecord, WM_CLOSE, nullptr, nullptr);
  // The Edit window stays when the user cancels its closing question; so
  // does this window then.
  if (WinIsWindow(0, hwndCurEViewRecord)) return;
  if (WinIsWindow(0, hwndCurViewRecord)) WinSendMsg(hwndCurViewRecord, WM_CLOSE, nullptr, nullptr);
  std::string first(fixedView(qnb[0].noteText));
  WinDismissDlg(dlg, 0);
  initLoad_index(hwndMLBox, first.c_str(), currentModule());
  WinPostMsg(hwndMLBox, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
}

void searchDone(HWND dlg) {
  ResultsState* s = stateOf(dlg);
  s->searching = false;
  enableBrowsing(dlg, TRUE);
  if (s->quitWhenDone) {
    quit(dlg);
    return;
  }
  if (itemCount(listOf(dlg)) == 0) {
    WinMessageBox(HWND_DESKTOP, dlg, "No matches found!", "Attention ...", 0, MB_OK | MB_INFORMATION);
    s->session->stop();
    WinDismissDlg(dlg, 0);
  }
}

void showCount(HWND dlg) {
  int n = itemCount(listOf(dlg));
  if (n > 0) WinSetWindowText(dlg, ("Number of records found : " + std::to_string(n)).c_str());
}

void view(HWND dlg) {
  ResultsState* s = stateOf(dlg);
  HWND list = listOf(dlg);
  if (WinIsWindow(0, hwndCurEViewRecord) || itemCount(list) == 0) return;
  if (!readResult(dlg, *s->session, selection(list))) return;
  if (s->kind == ResultsKind::Text) removeSwEntry(hwndMainDlg);
  searchFlag(*s) = 1;
  if (WinIsWindow(0, hwndCurViewRecord)) {
    loadNewR1Rec(dlg, hwndCurViewRecord);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwndCurViewRecord, 442));
  } else {
    viewRec(dlg);
    WinSetFocus(HWND_DESKTOP, list);
    WinSendDlgItemMsg(dlg, ResultsIds::kView, BM_SETDEFAULT, MPFROMSHORT(FALSE), nullptr);
    searchFlag(*s) = 0;
    addSwEntry(dlg, "Find Results ...");
  }
  addSwEntry(hwndMainDlg);
}

void edit(HWND dlg) {
  ResultsState* s = stateOf(dlg);
  HWND list = listOf(dlg);
  if (WinIsWindow(0, hwndCurViewRecord) || itemCount(list) == 0) return;
  int p = selection(list);
  ResultPlace place;
  if (!resultPlace(*s->session, p, &place)) return;
  bool open = WinIsWindow(0, hwndCurEViewRecord);
  if (open && p == lastEditChoice && place.module == lastEditFile) return;
  if (!readResult(dlg, *s->session, p)) return;
  lastEditChoice = p;
  copyString(lastEditFile, currentModule().datFile);
  if (open) {
    searchFlag(*s) = 1;
    loadNewR1ERec(dlg, hwndCurEViewRecord);
    return;
  }
  removeSwEntry(hwndMainDlg);
  searchFlag(*s) = 1;
  editRec(dlg);
  searchFlag(*s) = 0;
  addSwEntry(hwndMainDlg);
}

// 597 and 598: the next or previous result, round from the last to the
// first, shown in the View window.
void step(HWND dlg, bool next) {
  HWND list = listOf(dlg);
  int n = itemCount(list);
  if (n == 0) return;
  int p = selection(list);
  if (next)
    p = p >= n - 1 ? 0 : p + 1;
  else
    p = p <= 0 ? n - 1 : p - 1;
  WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(p)), MPFROMSHORT(TRUE));
  command(dlg, ResultsIds::kView);
}

void stop(HWND dlg) {
  stateOf(dlg)->session->stop();
  // While the worker still runs, the results come usable when it has put
  // the main window back (2020).
  if (!stateOf(dlg)->searching) enableBrowsing(dlg, TRUE);
}

void onCommand(HWND dlg, USHORT id) {
  ResultsState* s = stateOf(dlg);
  switch (id) {
    case ResultsIds::kView:
      view(dlg);
      return;
    case ResultsIds::kEdit:
      edit(dlg);
      return;
    case ResultsIds::kPrintAll:
      printAllResults(dlg, *s->session);
      return;
    case ResultsIds::kSaveAll:
      if (!s->searching) saveAllResults(dlg, *s->session);
      return;
    case ResultsIds::kStop:
      stop(dlg);
      return;
    case ResultsIds::kQuit:
    case DID_CANCEL:
      quit(dlg);
      return;
    case ResultsIds::kShowCount:
      showCount(dlg);
      return;
    case MainIds::kNextRecord:
    case MainIds::kPreviousRecord:
      step(dlg, id == MainIds::kNextRecord);
      return;
    case ResultsIds::kReadText:
    case ResultsIds::kReadNames:
      s->read = !s->searching && readResult(dlg, *s->session, selection(listOf(dlg)));
      return;
    default:
      return;
  }
}

void destroy(HWND dlg) {
  ResultsState* s = stateOf(dlg);
  keepWindowRect(dlg, pgmRect(Setting::ResultsRect));
  if (s) {
    pgm(Setting::OpenEdit) = s->editMode;
    endDragOut(&s->drag);
  }
  removeSwEntry(dlg);
  delete s;
  WinSetWindowPtr(dlg, QWL_USER, nullptr);
}

// A minimized results window takes the main window with it.
void mainFollows(const SWP* swp) {
  if (!swp) return;
  if (swp->fl & SWP_MINIMIZE) {
    WinSetWindowPos(hwndFrame, 0, 0, 0, 0, 0, SWP_MINIMIZE);
    WinShowWindow(hwndMainDlg, FALSE);
  } else if (swp->fl & SWP_RESTORE) {
    WinSetWindowPos(hwndFrame, 0, 0, 0, 0, 0, SWP_RESTORE);
    WinShowWindow(hwndMainDlg, TRUE);
  }
}

// The group box and the list follow the window's size from the top, in
// steps of their own positions; the buttons stay at the bottom.
void layout(HWND dlg) {
  SWP window = positionOf(dlg);
  if (window.fl & SWP_MINIMIZE) return;
  HWND group = WinWindowFromID(dlg, ResultsIds::kGroup), list = listOf(dlg);
  SWP g = positionOf(group), l = positionOf(list);
  double W = window.cx, H = window.cy, bx = g.x, by = g.y, lx = l.x, ly = l.y;
  for (HWND hwnd : {group, list}) WinEnableWindowUpdate(hwnd, FALSE);
  setSize(group, W - 1.9 * bx, H - 2.8 * by);
  setSize(list, W - 1.9 * lx, H - (ly + 3.2 * by));
  for (HWND hwnd : {group, list}) WinEnableWindowUpdate(hwnd, TRUE);
}

MRESULT resultsProc(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2, ResultsKind kind) {
  switch (msg) {
    case WM_INITDLG:
      initDialog(dlg, kind, mp2);
      return MRFROMLONG(FALSE);
    case ResultsIds::kSearchDone:
      searchDone(dlg);
      return nullptr;
    case WM_ADDRESULTS:
      return addResults(dlg, static_cast<ResultBatch*>(mp1));
    case WM_COMMAND:
      onCommand(dlg, SHORT1FROMMP(mp1));
      return nullptr;
    case WM_CONTROL:
      if (SHORT1FROMMP(mp1) == ResultsIds::kList && SHORT2FROMMP(mp1) == LN_ENTER)
        command(dlg, pgm(Setting::OpenEdit) ? ResultsIds::kEdit : ResultsIds::kView);
      return nullptr;
    case WM_CLOSE:
      quit(dlg);
      return nullptr;
    case WM_DESTROY:
      destroy(dlg);
      return WinDefDlgProc(dlg, msg, mp1, mp2);
    case WM_ADJUSTWINDOWPOS:
      mainFollows(static_cast<const SWP*>(mp1));
      return WinDefDlgProc(dlg, msg, mp1, mp2);
    case WM_QUERYTRACKINFO: {
      MRESULT result = WinDefDlgProc(dlg, msg, mp1, mp2);
      if (auto* info = static_cast<TRACKINFO*>(mp2)) info->ptlMinTrackSize = minimumSize(kMinimum);
      return result;
    }
    case WM_WINDOWPOSCHANGED: {
      const SWP* swp = static_cast<const SWP*>(mp1);
      if (swp && (swp[0].cx != swp[1].cx || swp[0].cy != swp[1].cy)) layout(dlg);
      return WinDefDlgProc(dlg, msg, mp1, mp2);
    }
    default:
      return WinDefDlgProc(dlg, msg, mp1, mp2);
  }
}

}  // namespace

int results1(HWND owner, std::shared_ptr<SearchSession> session) {
  return WinDlgBox(HWND_DESKTOP, owner, results1Proc, 0, 690, &session) == 1 ? 1 : 0;
}

int results2(HWND owner, std::shared_ptr<SearchSession> session) {
  return WinDlgBox(HWND_DESKTOP, owner, results2Proc, 0, 690, &session) == 1 ? 1 : 0;
}

MRESULT results1Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return resultsProc(hwnd, msg, mp1, mp2, ResultsKind::Text);
}

MRESULT results2Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return resultsProc(hwnd, msg, mp1, mp2, ResultsKind::Names);
}

// The record windows find the string searched in the record loaded; the
// View window also for a name result (as it does when it opens for one).
int loadNewR1Rec(HWND results, HWND view) {
  loadNewRec(results, view);
  if (ESEARCH || NSEARCH) searchFromResults(view, VIEW_EDITOR);
  return 1;
}

int loadNewR1ERec(HWND results, HWND edit) {
  loadNewERec(results, edit);
  if (ESEARCH || NSEARCH) searchFromResults(edit, EDIT_EDITOR);
  return 1;
}
