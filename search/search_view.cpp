#include "search/search_view.h"

#include <cstdio>
#include <cstring>

#include "engine/local_search.h"
#include "records/editor_encoding.h"
#include "records/record_search.h"
#include "resources/record_window_ids.h"
#include "resources/search_view_ids.h"
#include "resources/shortcut_ids.h"
#include "search/search_session.h"
#include "search/worker_thread.h"
#include "services/colors.h"
#include "services/shell_globals.h"
#include "services/switch_entries.h"
#include "store/fixed_string.h"

// clang-format off
const RecordEditor SEARCH_EDITOR{
    .kind = RecordKind::Search, .dialog = 6, .editor = 902, .nameField = 901, .lineStatic = 556,
    .bytesStatic = 908, .popupMenu = 673, .popupOwner = 905, .popup = &hwndSMLEPopup,
    .colorSlot = PV_SEARCHVIEW, .forceDefault = Setting::ForceSearchView, .rectSlot = Setting::SearchViewRect,
    .copy = 906, .paste = 0, .cut = 0, .clear = 0,
    .importFile = 0, .exportFile = 390, .importDropped = 0,
    .print = 389, .home = 557, .end = 558, .searchForward = 907, .searchBackward = 909,
    .searchClear = 910, .searchNotFound = 224, .save = 0, .discard = 0, .resize = {6.4, 9.1, 5.6, 2.5, 5.6},
    .track = {0.615, 0.406, 0.492, 0.35, 0.51, 0.333}};
// clang-format on

HWND hwndSMLEPopup = 0;

namespace {

const RecordEditor& kView = SEARCH_EDITOR;
constexpr ULONG kLoadMatch = WM_USER + 1;  // from the worker: show the match in mp1
constexpr ULONG kWalkEnded = WM_USER + 2;  // from the worker: the walk has ended

// ------------------------------------------------------------ the window

// The view's own state: the record shown and its local search.
struct ViewState {
  char text[SCHTEXTLEN] = {};                           // the local search string in force
  char typed[SCHTEXTLEN] = {};                          // ... as typed
  int exact = 0;                                        // ... "Case Sensitive"
  LocalSearch search{text, typed, &exact, nullptr, 0};  // inForce: a string in force
  std::string module;                                   // the module of the record shown
  long stT2 = 0;                                        // text offset of the match shown
  std::shared_ptr<SearchSession> session;               // the search it shows the matches of
};

const LocalSearchWindow kLocal{902, SearchViewIds::kNotFound, sSearchRec, true};

ViewState* stateOf(HWND dlg) { return static_cast<ViewState*>(WinQueryWindowPtr(dlg, QWL_USER)); }

void postCommand(HWND dlg, USHORT id) {
  WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

// "Search Record       Module : " + the module's file name + seven
// spaces + the record length in thousands + "k".
void setTitle(HWND dlg, const SearchMatch& m) {
  size_t slash = m.module.rfind('/');
  std::string name = slash == std::string::npos ? m.module : m.module.substr(slash + 1);
  char title[PATHLEN + 64];
  std::snprintf(title, sizeof title, "Search Record       Module : %s       %uk", name.c_str(), m.len / 1000);
  WinSetWindowText(dlg, title);
}

// The global search string in force again, with the search's case rule,
// so that "+" finds its next occurrence without asking.
void startWithGlobalString(ViewState* s, const SearchMatch& m) {
  copyString(s->text, fixedView(m.global));
  localSearchStart(&s->search, m.exact);
  s->search.recordLen = m.len;
}

// The match into the window: its text and name, the bytes left, the
// string selected, the title and the line shown.
void showMatch(HWND dlg, ViewState* s, const SearchMatch& m) {
  HWND editor = WinWindowFromID(dlg, kView.editor);
  showInModuleEncoding(dlg, kView, m.module.c_str());
  WinSendMsg(editor, MLM_SETTEXTLIMIT, MPFROMLONG(m.len), nullptr);
  loadEditorText(dlg, kView, m.record.noteText, m.len);
  WinSetDlgItemText(dlg, kView.nameField, std::string(fixedView(m.record.noteName)).c_str());
  std::string_view text = fixedView(m.record.noteText, m.len);
  showBytesLeft(dlg, kView, static_cast<LONG>(m.len) - 1 - static_cast<LONG>(text.size()));
  // A box of the view that asks meanwhile (the window is disabled under
  // it) keeps the keyboard; the editor has it again once it is answered.
  if (WinIsWindowEnabled(dlg)) WinSetFocus(HWND_DESKTOP, editor);
  long end = m.offset + m.length;
  WinSendMsg(editor, MLM_SETSEL, MPFROMLONG(static_cast<ULONG>(editorPosition(text, m.offset))),
             MPFROMLONG(static_cast<ULONG>(editorPosition(text, end))));
  s->stT2 = m.offset;
  s->module = m.module;
  startWithGlobalString(s, m);
  setTitle(dlg, m);
  postCommand(dlg, RecordIds::kLineRefresh);
  showWordWrap(dlg, kView);
}

void initDialog(HWND dlg, const SearchViewStart& start) {
  const SearchMatch& m = *start.match;
  auto* s = new ViewState;
  s->session = start.session;
  WinSetWindowPtr(dlg, QWL_USER, s);
  s->session->view = dlg;
  WinSendDlgItemMsg(dlg, kView.nameField, EM_SETTEXTLIMIT, MPFROMSHORT(NAMELEN), nullptr);
  WinSendDlgItemMsg(dlg, kView.editor, MLM_SETWRAP, MPFROMLONG(WW() ? TRUE : FALSE), nullptr);
  subclassControl(dlg, kView.editor, nSearchProc);
  showMatch(dlg, s, m);
  addSwEntry(dlg, "Quillet Search View Window");
  applyEditorLook(dlg, kView);
  loadEditorPopup(dlg, kView);
  placeRecordWindow(dlg, kView);
}

bool isMinimized(HWND dlg) {
  SWP swp{};
  WinQueryWindowPos(dlg, &swp);
  return (swp.fl & SWP_MINIMIZE) != 0;
}

// The end of the window. Closed without an answer it answers "~Original";
// closed while minimized, the main window it hid shows again and the
// search ends.
void destroyDialog(HWND dlg) {
  std::shared_ptr<SearchSession> session = stateOf(dlg)->session;
  if (isMinimized(dlg)) {
    WinShowWindow(hwndFrame, TRUE);
    session->viewClosedMinimized = true;
  }
  session->answer(false, 0);
  saveRecordWindowPos(dlg, kView);
  removeSwEntry(dlg);
  WinDestroyWindow(hwndSMLEPopup);
  hwndSMLEPopup = 0;
  delete stateOf(dlg);
  WinSetWindowPtr(dlg, QWL_USER, nullptr);
}

// "~Current" and "~Original": the local search reset, the window ended,
// the search stopped.
void stop(HWND dlg, ViewState* s, ULONG current) {
  std::shared_ptr<SearchSession> session = s->session;
  WinSendMsg(dlg, WM_COMMAND, MPFROMSHORT(RecordIds::kResetSearch), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  WinDismissDlg(dlg, 0);
  session->answer(false, current);
}

// A command of the window; false for one it leaves to the default
// dialog processing.
bool command(HWND dlg, ViewState* s, USHORT id) {
  switch (id) {
    case SearchViewIds::kContinue:
      s->session->answer(true, 0);
      return true;
    case SearchViewIds::kCurrent:
      stop(dlg, s, 1);
      return true;
    case SearchViewIds::kOriginal:
      stop(dlg, s, 0);
      return true;
    case SearchViewIds::kForward:
      localSearchForward(dlg, kLocal, &s->search);
      return true;
    case SearchViewIds::kBackward:
      localSearchBackward(dlg, kLocal, &s->search);
      return true;
    case SearchViewIds::kClear:
      localSearchClear(dlg, kLocal, &s->search);
      return true;
    case SearchViewIds::kNotFound:
      localSearchNotFound(dlg, kLocal);
      return true;
    case RecordIds::kResetSearch:
      localSearchReset(dlg, kLocal, &s->search);
      return true;
    case kAskSearchString:
      localSearchAsk(dlg, kLocal, &s->search);
      return true;
    default:
      return editorCommand(dlg, kView, id);
  }
}

bool isF5(MPARAM mp1, MPARAM mp2) {
  USHORT fs = SHORT1FROMMP(mp1);
  return !(fs & KC_KEYUP) && (fs & KC_VIRTUALKEY) && SHORT2FROMMP(mp2) == VK_F5;
}

}  // namespace

// ------------------------------------------------------------ the window

void searchView(void* arg) {
  auto* start = static_cast<SearchViewStart*>(arg);
  // The session's own: the worker may end while the view stays open.
  std::shared_ptr<SearchSession> session = start->session;
  WorkerThread thread;
  WinDlgBox(HWND_DESKTOP, session->mainDlg(), searchViewProc, 0, kView.dialog, start);
  // A window that could not open answers too.
  session->answer(false, 0);
}

int loadNewSRec(HWND view, const SearchMatch& match) {
  return LONGFROMMR(WinSendMsg(view, kLoadMatch, MPFROMP(const_cast<SearchMatch*>(&match)), nullptr)) ? 1 : 0;
}

int endOfSearchWalk(HWND view) { return LONGFROMMR(WinSendMsg(view, kWalkEnded, nullptr, nullptr)) ? 1 : 0; }

MRESULT searchViewProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  ViewState* s = stateOf(hwnd);
  switch (msg) {
    case WM_INITDLG:
      initDialog(hwnd, *static_cast<const SearchViewStart*>(mp2));
      return MRFROMLONG(TRUE);
    case kLoadMatch:
      if (!s) return MRFROMLONG(0);
      showMatch(hwnd, s, *static_cast<const SearchMatch*>(mp1));
      return MRFROMLONG(1);
    case kWalkEnded:
      WinEnableControl(hwnd, SearchViewIds::kContinue, FALSE);
      return MRFROMLONG(1);
    case WM_COMMAND:
      if (s && command(hwnd, s, SHORT1FROMMP(mp1))) return nullptr;
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
    case WM_CHAR:
      if (isF5(mp1, mp2)) {
        WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(SearchViewIds::kContinue),
                   MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        return MRFROMLONG(TRUE);
      }
      return recordFrameMessage(hwnd, kView, msg, mp1, mp2);
    case WM_DESTROY:
      destroyDialog(hwnd);
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
    default:
      return recordFrameMessage(hwnd, kView, msg, mp1, mp2);
  }
}

MRESULT nSearchProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return editorMessage(kView, hwnd, msg, mp1, mp2);
}
