#include "search/find_window.h"

#include <algorithm>
#include <bitset>
#include <memory>
#include <string>
#include <vector>

#include "engine/held_names.h"
#include "engine/needle.h"
#include "modules/record_names.h"
#include "records/edit_record.h"
#include "records/view_record.h"
#include "resources/find_ids.h"
#include "search/find_texts.h"
#include "search/module_walk.h"
#include "search/result_read.h"
#include "search/results_window.h"
#include "search/search_session.h"
#include "services/current_module.h"
#include "services/module_encoding.h"
#include "services/module_load.h"
#include "services/search_globals.h"
#include "services/shell_globals.h"
#include "services/switch_entries.h"
#include "services/window_place.h"
#include "store/fixed_string.h"
#include "store/module_list.h"

namespace {

// Texts of fewer characters are looked for in names only.
constexpr size_t kTextFrom = 3;
// A list that asks for the texts again (the Edit window renamed a record).
constexpr ULONG kRefresh = WM_USER + 1;
// Enter, which came before anything was found, is taken now (posted: a
// record window never opens inside a worker's message).
constexpr ULONG kEnterNow = WM_USER + 2;

// Where a control stands when the window has its template's size.
struct Anchored {
  ULONG id;
  SWP at;
};

struct FindState {
  FindParams* params = nullptr;
  std::vector<std::string> modules;          // the module list, in its order
  std::vector<pm::TextEncoding> encodings;   // each module's
  std::vector<std::string> files;            // each module's file name, as the lines show it
  std::shared_ptr<SearchSession> session;    // the search shown: its results are the list's lines
  std::shared_ptr<EncodedNeedles> needles;   // the search's string, per encoding
  ULONG generation = 0;                      // the search shown; a worker's answers carry theirs
  bool searching = false;                    // its texts are still coming
  bool enterWaiting = false;                 // Enter came before anything was found
  size_t names = 0;                          // records found by name
  size_t texts = 0;                          // ... by text, those not found by name
  std::vector<std::string> unreadable;       // modules the texts could not be searched in
  std::vector<std::bitset<MAXRECS>> byName;  // each module's slots found by name
  std::vector<HEV> workers;                  // the ends of the text searches still running
  bool readRecord = false;                   // a record was read: the current module changed
  std::string inEdit;                        // module and slot of the result in the Edit window
  int32_t editMode = 0;                      // settings slot 12 as the window found it
  HWND resultsFrame = 0, resultsList = 0;    // what hwndRFrame and hwndResults were
  SWP size0{};                               // the window with its template's size
  std::vector<Anchored> anchored;            // the controls then
};

FindState* stateOf(HWND dlg) { return static_cast<FindState*>(WinQueryWindowPtr(dlg, QWL_USER)); }

HWND item(HWND dlg, ULONG id) { return WinWindowFromID(dlg, id); }

int itemCount(HWND list) { return SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr)); }

int selection(HWND list) {
  return static_cast<SHORT>(
      SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)));
}

void selectLine(HWND list, int i) {
  WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(i)), MPFROMSHORT(TRUE));
}

bool isChecked(HWND dlg, ULONG id) {
  return SHORT1FROMMR(WinSendDlgItemMsg(dlg, id, BM_QUERYCHECK, nullptr, nullptr)) != 0;
}

std::string fieldText(HWND dlg) {
  char text[SCHTEXTLEN] = {};
  WinQueryDlgItemText(dlg, FindIds::kField, SCHTEXTLEN, text);
  return text;
}

size_t characters(const std::string& utf8) {
  size_t n = 0;
  for (size_t at = 0; at < utf8.size(); at = pm::nextCharBoundary(utf8, at, pm::TextEncoding::Utf8)) ++n;
  return n;
}

std::string counted(size_t n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// The names the program holds for the Find window: read when it first
// opens, kept for the run.
HeldNames& heldNames() {
  static HeldNames names;
  return names;
}

// ------------------------------------------------------------ the lines

std::string lineOf(const FindState& s, int module, std::string_view name) {
  return pm::toUtf8(name, s.encodings[static_cast<size_t>(module)]) + " \xE2\x80\x94 " +
         s.files[static_cast<size_t>(module)];
}

// Results at the end of the list, as many as it still shows.
void addLines(HWND dlg, FindState& s, std::vector<SearchResult> found) {
  std::vector<SearchResult>& results = s.session->results();
  size_t room = static_cast<size_t>(kFindLines) - std::min(results.size(), static_cast<size_t>(kFindLines));
  if (found.size() > room) found.resize(room);
  if (found.empty()) return;
  std::vector<std::string> lines;
  std::vector<const char*> texts;
  lines.reserve(found.size());
  for (const SearchResult& r : found) lines.push_back(lineOf(s, r.module, r.name));
  for (const std::string& l : lines) texts.push_back(l.c_str());
  HWND list = item(dlg, FindIds::kList);
  LBOXINFO info{LIT_END, static_cast<ULONG>(texts.size()), 0, 0};
  int taken = static_cast<int>(
      LONGFROMMR(WinSendMsg(list, LM_INSERTMULTITEMS, MPFROMP(&info), MPFROMP(texts.data()))));
  bool first = results.empty();
  results.insert(results.end(), found.begin(), found.begin() + std::max(taken, 0));
  if (first && taken > 0) selectLine(list, 0);
}

void showCount(HWND dlg, const FindState& s, const std::string& text) {
  std::string count;
  if (!text.empty()) {
    bool texts = characters(text) >= kTextFrom;
    count = counted(s.names, "name");
    if (texts) count += ", " + counted(s.texts, "text");
    if (s.searching)
      count += " ...";
    else if (s.names + s.texts == 0)
      count += ": Enter adds a record of this name";
    if (s.names + s.texts > static_cast<size_t>(kFindLines))
      count += " (the first " + std::to_string(kFindLines) + " shown)";
    for (const std::string& file : s.unreadable) count += "; " + file + " could not be read";
  }
  WinSetDlgItemText(dlg, FindIds::kCount, count.c_str());
}

// ------------------------------------------------------------ searching

// Text searches that have ended are let go.
void reapWorkers(FindState& s) {
  auto ended = [](HEV h) {
    if (DosWaitEventSem(h, 0) != 0) return false;
    DosCloseEventSem(h);
    return true;
  };
  s.workers.erase(std::remove_if(s.workers.begin(), s.workers.end(), ended), s.workers.end());
}

void startTexts(HWND dlg, FindState& s, int modules) {
  auto job = std::make_unique<TextFind>();
  job->session = s.session;
  job->window = dlg;
  job->generation = s.generation;
  job->modules = modules;
  job->needles = s.needles;
  // The encodings as the window found them, for the pool's threads.
  job->encodingOf = [paths = s.modules, encodings = s.encodings](const std::string& module) {
    auto at = std::find(paths.begin(), paths.end(), module);
    return at == paths.end() ? pm::TextEncoding::Utf8 : encodings[static_cast<size_t>(at - paths.begin())];
  };
  if (DosCreateEventSem(nullptr, &job->ended, 0, FALSE) != 0) return;
  HEV ended = job->ended;
  if (!startTextFind(std::move(job))) {
    DosCloseEventSem(ended);
    return;
  }
  s.workers.push_back(ended);
  s.searching = true;
}

// A new search of the field's text, the one before stopped: the names at
// once, the texts on a worker. With `keep`, the line of that result (by
// module and slot) stays selected when it is found again.
void newSearch(HWND dlg, const SearchResult* keep = nullptr) {
  FindState& s = *stateOf(dlg);
  ++s.generation;
  if (s.session) s.session->stop();
  reapWorkers(s);
  s.searching = s.enterWaiting = false;
  s.names = s.texts = 0;
  s.unreadable.clear();
  std::string text = fieldText(dlg);
  SearchRequest request;
  copyString(request.text, text);
  request.exact = CASESENSITIVE() ? 1 : 0;
  request.currentOnly = CURMODONLY() != 0;
  request.accumulative = true;
  s.session = std::make_shared<SearchSession>(hwndMainDlg, request, s.modules);
  HWND list = item(dlg, FindIds::kList);
  WinSendMsg(list, LM_DELETEALL, nullptr, nullptr);
  for (auto& slots : s.byName) slots.reset();
  if (text.empty()) {
    showCount(dlg, s, text);
    return;
  }
  s.params->names->refresh(s.modules);
  s.needles = std::make_shared<EncodedNeedles>(text, request.exact ? CaseRule::Exact : CaseRule::Fold);
  int searched = request.currentOnly ? std::min<int>(1, static_cast<int>(s.modules.size()))
                                     : static_cast<int>(s.modules.size());
  std::vector<NameHit> hits = s.params->names->find([&](int m) {
    return m < searched ? s.needles->forEncoding(s.encodings[static_cast<size_t>(m)]) : nullptr;
  });
  std::vector<SearchResult> found;
  for (const NameHit& h : hits) {
    s.byName[static_cast<size_t>(h.module)].set(static_cast<size_t>(h.slot));
    if (found.size() < static_cast<size_t>(kFindLines))
      found.push_back({h.module, h.slot, std::string(h.name)});
  }
  s.names = hits.size();
  addLines(dlg, s, std::move(found));
  if (keep) {
    const auto& results = s.session->results();
    auto at = std::find_if(results.begin(), results.end(), [&](const SearchResult& r) {
      return r.module == keep->module && r.slot == keep->slot;
    });
    if (at != results.end()) selectLine(list, static_cast<int>(at - results.begin()));
  }
  if (characters(text) >= kTextFrom) startTexts(dlg, s, searched);
  showCount(dlg, s, text);
}

void open(HWND dlg);

// One module's texts from the worker; FALSE when they belong to a search
// that is no longer shown.
MRESULT foundTexts(HWND dlg, const FoundTexts* found, ULONG generation) {
  FindState* s = stateOf(dlg);
  if (!s || !found || generation != s->generation) return MRFROMLONG(FALSE);
  size_t m = static_cast<size_t>(found->module);
  std::vector<SearchResult> results;
  for (const ScanHit& hit : found->hits) {
    if (s->byName[m].test(static_cast<size_t>(hit.slot))) continue;
    // The name the index holds, which the record is found by.
    std::string_view held = s->params->names->nameAt(found->module, hit.slot);
    results.push_back({found->module, hit.slot, std::string(held.empty() ? fixedView(hit.name) : held)});
  }
  std::stable_sort(results.begin(), results.end(),
                   [](const SearchResult& a, const SearchResult& b) { return sortsBefore(a.name, b.name); });
  s->texts += results.size();
  if (found->result != ScanResult::Done) s->unreadable.push_back(s->files[m]);
  addLines(dlg, *s, std::move(results));
  showCount(dlg, *s, fieldText(dlg));
  // The first line found stays the first: it opens.
  if (s->enterWaiting && !s->session->results().empty()) {
    s->enterWaiting = false;
    WinPostMsg(dlg, kEnterNow, MPFROMLONG(s->generation), nullptr);
  }
  return MRFROMLONG(TRUE);
}

void textsDone(HWND dlg, ULONG generation) {
  FindState* s = stateOf(dlg);
  if (!s || generation != s->generation) return;
  s->searching = false;
  showCount(dlg, *s, fieldText(dlg));
  if (s->enterWaiting) {
    s->enterWaiting = false;
    WinPostMsg(dlg, kEnterNow, MPFROMLONG(s->generation), nullptr);
  }
}

// ------------------------------------------------------------ opening

// The field's text becomes the string the record windows find.
void searchInRecord(HWND dlg) {
  std::string text = fieldText(dlg);
  copyString(schText, text);
  copyString(xtext, text);
}

std::string placeKey(const std::string& module, int slot) { return module + '\n' + std::to_string(slot); }

// In the View window, as the results window's View does.
void view(HWND dlg, int p) {
  FindState* s = stateOf(dlg);
  if (WinIsWindow(0, hwndCurEViewRecord)) return;
  std::shared_ptr<SearchSession> session = s->session;
  searchInRecord(dlg);
  if (!readResult(dlg, *session, p)) return;
  s->readRecord = true;
  removeSwEntry(hwndMainDlg);
  ESEARCH = 1;
  if (WinIsWindow(0, hwndCurViewRecord)) {
    loadNewR1Rec(dlg, hwndCurViewRecord);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwndCurViewRecord, 442));
  } else {
    viewRec(dlg);
    ESEARCH = 0;
    WinSetFocus(HWND_DESKTOP, item(dlg, FindIds::kField));
  }
  addSwEntry(hwndMainDlg);
}

// In the Edit window, as the results window's Edit does; the result the
// open window holds already is not read again.
void edit(HWND dlg, int p) {
  FindState* s = stateOf(dlg);
  if (WinIsWindow(0, hwndCurViewRecord)) return;
  std::shared_ptr<SearchSession> session = s->session;
  ResultPlace place;
  if (!resultPlace(*session, p, &place)) return;
  bool open = WinIsWindow(0, hwndCurEViewRecord);
  if (open && s->inEdit == placeKey(place.module, place.slot)) return;
  searchInRecord(dlg);
  if (!readResult(dlg, *session, p)) return;
  s->readRecord = true;
  s->inEdit = placeKey(place.module, place.slot);
  lastEditChoice = p;
  copyString(lastEditFile, currentModule().datFile);
  ESEARCH = 1;
  if (open) {
    loadNewR1ERec(dlg, hwndCurEViewRecord);
    return;
  }
  removeSwEntry(hwndMainDlg);
  editRec(dlg);
  ESEARCH = 0;
  s->inEdit.clear();
  addSwEntry(hwndMainDlg);
  WinSetFocus(HWND_DESKTOP, item(dlg, FindIds::kField));
}

// The record windows opened from here close; false when the Edit window
// stays (the user kept it at its closing question).
bool closeRecordWindows() {
  if (WinIsWindow(0, hwndCurEViewRecord)) WinSendMsg(hwndCurEViewRecord, WM_CLOSE, nullptr, nullptr);
  if (WinIsWindow(0, hwndCurEViewRecord)) return false;
  if (WinIsWindow(0, hwndCurViewRecord)) WinSendMsg(hwndCurViewRecord, WM_CLOSE, nullptr, nullptr);
  return true;
}

// The window ends; the main window shows the current module again when a
// record of another one was read, its selection kept.
void finish(HWND dlg, FindEnd end) {
  FindState* s = stateOf(dlg);
  if (!closeRecordWindows()) return;
  s->params->end = end;
  if (end == FindEnd::Add) s->params->name = fieldText(dlg);
  if (s->readRecord) {
    char name[NAMELEN] = {};
    int chosen = selection(hwndMLBox);
    if (chosen >= 0)
      WinSendMsg(hwndMLBox, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(chosen), NAMELEN),
                 MPFROMP(name));
    initLoad_index(hwndMLBox, std::string(fixedView(qnb[0].noteText)).c_str(), currentModule());
    int position = name[0] ? matchName(hwndMainDlg, name) : -1;
    WinPostMsg(hwndMLBox, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(std::max(position, 0))),
               MPFROMSHORT(TRUE));
  }
  WinDismissDlg(dlg, end == FindEnd::Add ? 2 : 0);
}

// Enter: the selected record opens; with nothing found, the window ends
// for a record of the text's name (once the texts are all in).
void open(HWND dlg) {
  FindState* s = stateOf(dlg);
  if (!s || fieldText(dlg).empty()) return;
  if (s->session->results().empty()) {
    if (s->searching)
      s->enterWaiting = true;
    else
      finish(dlg, FindEnd::Add);
    return;
  }
  int p = std::max(selection(item(dlg, FindIds::kList)), 0);
  if (pgm(Setting::OpenEdit))
    edit(dlg, p);
  else
    view(dlg, p);
}

// ------------------------------------------------------------ the field

MRESULT passOn(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto own = reinterpret_cast<PFNWP>(WinQueryWindowPtr(hwnd, QWL_USER));
  return own ? own(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Up, Down, Page Up and Page Down move the list's selection; Enter opens;
// Ctrl+L, which opened the window, selects the whole text.
bool fieldKey(HWND field, MPARAM mp1, MPARAM mp2) {
  USHORT fs = SHORT1FROMMP(mp1);
  char32_t ch = pm::keyCharacter(mp2);
  if ((fs & KC_CTRL) && (fs & KC_CHAR) && !(fs & (KC_KEYUP | KC_ALT | KC_SHIFT)) &&
      (ch == 'l' || ch == 'L')) {
    WinSendMsg(field, EM_SETSEL, MPFROM2SHORT(0, SCHTEXTLEN), nullptr);
    return true;
  }
  if ((fs & (KC_KEYUP | KC_ALT | KC_CTRL)) || !(fs & KC_VIRTUALKEY)) return false;
  HWND dlg = WinQueryWindow(field, QW_OWNER);
  HWND list = item(dlg, FindIds::kList);
  int n = itemCount(list), p = selection(list), to;
  switch (SHORT2FROMMP(mp2)) {
    case VK_ENTER:
    case VK_NEWLINE:
      open(dlg);
      return true;
    case VK_DOWN:
      to = p + 1;
      break;
    case VK_UP:
      to = p - 1;
      break;
    case VK_PAGEDOWN:
      to = p + 10;
      break;
    case VK_PAGEUP:
      to = p - 10;
      break;
    default:
      return false;
  }
  if (n > 0) selectLine(list, std::clamp(to, 0, n - 1));
  return true;
}

MRESULT fieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CHAR && fieldKey(hwnd, mp1, mp2)) return MRFROMLONG(TRUE);
  return passOn(hwnd, msg, mp1, mp2);
}

// The Edit window renames the result it saved in the list it came from;
// here the search runs again, so that every line says what the modules
// hold now.
MRESULT listProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == LM_SETITEMTEXT) {
    WinPostMsg(WinQueryWindow(hwnd, QW_OWNER), kRefresh, mp1, nullptr);
    return MRFROMLONG(TRUE);
  }
  return passOn(hwnd, msg, mp1, mp2);
}

void subclass(HWND control, PFNWP proc) {
  PFNWP own = WinSubclassWindow(control, proc);
  WinSetWindowPtr(control, QWL_USER, reinterpret_cast<PVOID>(own));
}

// ------------------------------------------------------------ the window

void keepLayout(HWND dlg, FindState& s) {
  s.size0 = positionOf(dlg);
  for (ULONG id : {FindIds::kLabel, FindIds::kField, FindIds::kList, FindIds::kCaseSensitive,
                   FindIds::kCurrentOnly, FindIds::kCount})
    s.anchored.push_back({id, positionOf(item(dlg, id))});
}

// The field keeps to the top and the window's width, the list takes the
// rest, the options and the count keep to the bottom.
void layout(HWND dlg) {
  FindState* s = stateOf(dlg);
  SWP now = positionOf(dlg);
  if (!s || (now.fl & SWP_MINIMIZE)) return;
  LONG dw = now.cx - s->size0.cx, dh = now.cy - s->size0.cy;
  for (const Anchored& a : s->anchored) {
    SWP at = a.at;
    if (a.id == FindIds::kLabel || a.id == FindIds::kField) at.y += dh;
    if (a.id == FindIds::kField || a.id == FindIds::kList || a.id == FindIds::kCount)
      at.cx = std::max<LONG>(1, at.cx + dw);
    if (a.id == FindIds::kList) at.cy = std::max<LONG>(1, at.cy + dh);
    setRect(item(dlg, a.id), at.x, at.y, at.cx, at.cy, SWP_MOVE | SWP_SIZE);
  }
}

// The first place: a third of the screen's width, half its height, in the
// middle.
void place(HWND dlg, const FindState& s) {
  int32_t* kept = pgmRect(Setting::FindRect);
  POINTL minimum{s.size0.cx, s.size0.cy};
  if (kept[0] <= 0 || kept[1] <= 0) {
    LONG w = screenWidth(), h = screenHeight();
    int32_t first[4] = {std::max<int32_t>(minimum.x, w / 3), std::max<int32_t>(minimum.y, h / 2), 0, 0};
    first[2] = std::max<int32_t>(0, (w - first[0]) / 2);
    first[3] = std::max<int32_t>(0, (h - first[1]) / 2);
    placeKeptWindow(dlg, first, minimum);
  } else {
    placeKeptWindow(dlg, kept, minimum);
  }
}

void initDialog(HWND dlg, FindParams* params) {
  auto* s = new FindState;
  s->params = params;
  WinSetWindowPtr(dlg, QWL_USER, s);
  s->modules = walkModules(false);
  for (const std::string& m : s->modules) {
    s->encodings.push_back(moduleEncoding(m.c_str()));
    size_t slash = m.rfind('/');
    s->files.push_back(
        pm::toUtf8(slash == std::string::npos ? m : m.substr(slash + 1), pm::TextEncoding::Utf8));
  }
  s->byName.resize(s->modules.size());
  s->editMode = pgm(Setting::OpenEdit);
  s->resultsFrame = hwndRFrame;
  s->resultsList = hwndResults;
  // The record windows opened from here step through this list, and a
  // record renamed in the Edit window is told to it.
  hwndRFrame = dlg;
  hwndResults = item(dlg, FindIds::kList);
  WinSendDlgItemMsg(dlg, FindIds::kField, EM_SETTEXTLIMIT, MPFROMSHORT(SCHTEXTLEN - 1), nullptr);
  WinSendDlgItemMsg(dlg, FindIds::kCaseSensitive, BM_SETCHECK, MPFROMSHORT(CASESENSITIVE() ? 1 : 0), nullptr);
  WinSendDlgItemMsg(dlg, FindIds::kCurrentOnly, BM_SETCHECK, MPFROMSHORT(CURMODONLY() ? 1 : 0), nullptr);
  subclass(item(dlg, FindIds::kField), fieldProc);
  subclass(item(dlg, FindIds::kList), listProc);
  // The names read now, so that the first key finds them held.
  params->names->refresh(s->modules);
  keepLayout(dlg, *s);
  place(dlg, *s);
  addSwEntry(dlg, "Quillet Find Window");
  newSearch(dlg);
  WinSetFocus(HWND_DESKTOP, item(dlg, FindIds::kField));
}

void destroyDialog(HWND dlg) {
  FindState* s = stateOf(dlg);
  if (!s) return;
  // Answers still on their way are refused from now on.
  ++s->generation;
  if (s->session) s->session->stop();
  for (HEV h : s->workers) {
    DosWaitEventSem(h, SEM_INDEFINITE_WAIT);
    DosCloseEventSem(h);
  }
  keepWindowRect(dlg, pgmRect(Setting::FindRect));
  pgm(Setting::OpenEdit) = s->editMode;
  hwndRFrame = s->resultsFrame;
  hwndResults = s->resultsList;
  removeSwEntry(dlg);
  delete s;
  WinSetWindowPtr(dlg, QWL_USER, nullptr);
}

// The search's options, which the Search dialog shows too.
void optionClicked(HWND dlg, ULONG id) {
  bool on = isChecked(dlg, id);
  (id == FindIds::kCaseSensitive ? CASESENSITIVE() : CURMODONLY()) = on ? 1 : 0;
  newSearch(dlg);
  WinSetFocus(HWND_DESKTOP, item(dlg, FindIds::kField));
}

// 597 and 598 from the View window: the next or previous line, round.
void step(HWND dlg, bool next) {
  HWND list = item(dlg, FindIds::kList);
  int n = itemCount(list);
  if (n == 0) return;
  int p = selection(list);
  p = next ? (p >= n - 1 ? 0 : p + 1) : (p <= 0 ? n - 1 : p - 1);
  selectLine(list, p);
  view(dlg, p);
}

MRESULT control(HWND dlg, USHORT id, USHORT code) {
  if (id == FindIds::kField && code == EN_CHANGE) newSearch(dlg);
  if (id == FindIds::kList && code == LN_ENTER) open(dlg);
  if ((id == FindIds::kCaseSensitive || id == FindIds::kCurrentOnly) && code == BN_CLICKED)
    optionClicked(dlg, id);
  return nullptr;
}

void refresh(HWND dlg) {
  FindState* s = stateOf(dlg);
  if (!s) return;
  int p = selection(item(dlg, FindIds::kList));
  const auto& results = s->session->results();
  if (p >= 0 && p < static_cast<int>(results.size())) {
    SearchResult keep = results[static_cast<size_t>(p)];
    newSearch(dlg, &keep);
  } else {
    newSearch(dlg);
  }
}

MRESULT command(HWND dlg, USHORT id) {
  switch (id) {
    case DID_CANCEL:
      finish(dlg, FindEnd::Closed);
      break;
    case 597:
    case 598:
      step(dlg, id == 597);
      break;
    default:
      break;
  }
  return nullptr;
}

}  // namespace

FindEnd findRecords(HWND owner, std::string* name) {
  FindParams params;
  params.names = &heldNames();
  WinDlgBox(HWND_DESKTOP, owner, findRecordsProc, 0, FindIds::kDialog, &params);
  if (params.end == FindEnd::Add && name) *name = params.name;
  return params.end;
}

MRESULT findRecordsProc(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      initDialog(dlg, static_cast<FindParams*>(mp2));
      return MRFROMLONG(TRUE);
    case WM_CONTROL:
      return control(dlg, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
    case WM_COMMAND:
      return command(dlg, SHORT1FROMMP(mp1));
    case WM_FOUNDTEXTS:
      return foundTexts(dlg, static_cast<const FoundTexts*>(mp1), LONGFROMMP(mp2));
    case WM_TEXTSDONE:
      textsDone(dlg, LONGFROMMP(mp2));
      return nullptr;
    case kRefresh:
      refresh(dlg);
      return nullptr;
    case kEnterNow:
      if (FindState* s = stateOf(dlg); s && LONGFROMMP(mp1) == s->generation) open(dlg);
      return nullptr;
    case WM_CLOSE:
      finish(dlg, FindEnd::Closed);
      return nullptr;
    case WM_DESTROY:
      destroyDialog(dlg);
      return WinDefDlgProc(dlg, msg, mp1, mp2);
    case WM_QUERYTRACKINFO: {
      MRESULT result = WinDefDlgProc(dlg, msg, mp1, mp2);
      FindState* s = stateOf(dlg);
      if (auto* info = static_cast<TRACKINFO*>(mp2); info && s)
        info->ptlMinTrackSize = POINTL{s->size0.cx, s->size0.cy};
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
