#include "records/record_search.h"

#include <cstring>
#include <string>

#include "engine/local_search.h"
#include "engine/needle.h"
#include "resources/local_search_ids.h"
#include "resources/record_window_ids.h"
#include "resources/shortcut_ids.h"
#include "services/current_module.h"
#include "services/print_export.h"
#include "services/search_globals.h"
#include "services/shell_globals.h"
#include "store/fixed_string.h"
#include "store/record_store.h"

LocalSearch recordSearch{schText, xtext, &CASE, &INUSE, 0};

namespace {

// What the prompt works on: the search it fills in, and the editor of its
// owner, which gets the focus back.
struct PromptParams {
  LocalSearch* search;
  ULONG editor;
};

PromptParams* paramsOf(HWND hwnd) { return static_cast<PromptParams*>(WinQueryWindowPtr(hwnd, QWL_USER)); }

void setPromptOpen(const LocalSearch& s, int open) {
  if (s.promptOpen) *s.promptOpen = open;
}

void initPrompt(HWND hwnd, PromptParams* p) {
  WinSetWindowPtr(hwnd, QWL_USER, p);
  WinSendDlgItemMsg(hwnd, LocalSearchIds::kString, EM_SETTEXTLIMIT, MPFROMSHORT(SCHTEXTLEN), nullptr);
  WinSetDlgItemText(hwnd, LocalSearchIds::kString, p->search->text);
  WinSendDlgItemMsg(hwnd, LocalSearchIds::kString, EM_SETSEL, MPFROM2SHORT(0, SCHTEXTLEN), nullptr);
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, LocalSearchIds::kString));
  setPromptOpen(*p->search, 1);
}

// OK: the string as typed (a short one stays, and the prompt with it,
// ready for more).
void acceptPrompt(HWND hwnd, PromptParams* p) {
  LocalSearch& s = *p->search;
  WinQueryDlgItemText(hwnd, LocalSearchIds::kString, SCHTEXTLEN, s.text);
  if (!strErrMsg(hwnd, s.text)) {
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, LocalSearchIds::kString));
    return;
  }
  *s.exact =
      SHORT1FROMMR(WinSendDlgItemMsg(hwnd, LocalSearchIds::kCaseSensitive, BM_QUERYCHECK, nullptr, nullptr))
          ? 1
          : 0;
  setPromptOpen(s, 0);
  WinDismissDlg(hwnd, 1);
}

MRESULT promptProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  PromptParams* p = paramsOf(hwnd);
  switch (msg) {
    case WM_INITDLG:
      initPrompt(hwnd, static_cast<PromptParams*>(mp2));
      return MRFROMLONG(TRUE);
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == LocalSearchIds::kOk) {
        acceptPrompt(hwnd, p);
        return nullptr;
      }
      if (SHORT1FROMMP(mp1) == LocalSearchIds::kCancel) {
        setPromptOpen(*p->search, 0);
        WinDismissDlg(hwnd, 0);
        return nullptr;
      }
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
    case WM_DESTROY:
      if (p) {
        setPromptOpen(*p->search, 0);
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(WinQueryWindow(hwnd, QW_OWNER), p->editor));
      }
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
    default:
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
  }
}

int runPrompt(HWND owner, PFNWP proc, ULONG editor, LocalSearch* search) {
  PromptParams params{search, editor};
  return WinDlgBox(HWND_DESKTOP, owner, proc, 0, LocalSearchIds::kDialog, &params) == 1 ? 1 : 0;
}

void risingBeeps() {
  DosBeep(1000, 50);
  DosBeep(1500, 70);
  DosBeep(2200, 90);
  DosBeep(3100, 130);
}

void postCommand(HWND dlg, USHORT id) {
  WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

LONG selection(HWND dlg, ULONG editor, ULONG which) {
  return static_cast<LONG>(
      LONGFROMMR(WinSendDlgItemMsg(dlg, editor, MLM_QUERYSEL, MPFROMLONG(which), nullptr)));
}

void select(HWND dlg, ULONG editor, LONG anchor, LONG cursor) {
  WinSendDlgItemMsg(dlg, editor, MLM_SETSEL, MPFROMLONG(static_cast<ULONG>(anchor)),
                    MPFROMLONG(static_cast<ULONG>(cursor)));
}

// Focus to the editor, its selection collapsed to its end.
void collapse(HWND dlg, ULONG editor) {
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, editor));
  LONG end = selection(dlg, editor, MLFQS_MAXSEL);
  select(dlg, editor, end, end);
}

// No string in force; the one in force is the typed one again.
void forget(LocalSearch* s) {
  s->inForce = 0;
  *s->exact = 0;
  copyString(s->text, SCHTEXTLEN, fixedView(s->typed, SCHTEXTLEN));
}

enum class Direction { Forward, Backward };

// A string in force, asked for when there is none; false when the prompt
// was cancelled.
bool haveString(HWND dlg, const LocalSearchWindow& w, LocalSearch* s) {
  if (s->inForce) return true;
  if (!w.prompt(dlg, s)) return false;
  localSearchStart(s, *s->exact);
  return true;
}

void search(HWND dlg, const LocalSearchWindow& w, LocalSearch* s, Direction direction) {
  HWND editor = WinWindowFromID(dlg, w.editor);
  if (!w.searchesEmpty && LONGFROMMR(WinSendMsg(editor, MLM_QUERYTEXTLENGTH, nullptr, nullptr)) == 0) return;
  if (!haveString(dlg, w, s)) return;
  WinSetFocus(HWND_DESKTOP, editor);
  std::string text = editorText(dlg, w.editor);
  LONG selStart = selection(dlg, w.editor, MLFQS_MINSEL);
  LONG selEnd = selection(dlg, w.editor, MLFQS_MAXSEL);
  select(dlg, w.editor, selEnd, selEnd);
  // The string typed (UTF-8) as the editor holds its text, in the
  // module's encoding; one with a character the module cannot store is in
  // no record of it.
  std::string wanted;
  bool storable = pm::fromUtf8(fixedView(s->text, SCHTEXTLEN), pm::queryWindowEncoding(editor), wanted);
  SearchNeedle needle(wanted, *s->exact ? CaseRule::Exact : CaseRule::Fold);
  long from = textOffset(text, selEnd);
  LocalFind found =
      !storable ? LocalFind{LocalFound::NotFound, -1}
      : direction == Direction::Forward
          ? findForward(text, needle, from, s->recordLen ? s->recordLen : currentModule().FIXEDLEN)
          : findBackward(text, needle, textOffset(text, selStart), from);
  if (found.found == LocalFound::BeyondEnd) {
    risingBeeps();
    s->inForce = 0;
    return;
  }
  if (found.found == LocalFound::Found) {
    DosBeep(3600, 50);
    select(dlg, w.editor, editorPosition(text, found.offset),
           editorPosition(text, found.offset + static_cast<long>(needle.size())));
  } else {
    WinSendMsg(dlg, WM_COMMAND, MPFROMSHORT(w.notFound), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  }
  postCommand(dlg, RecordIds::kLineRefresh);
}

const LocalSearchWindow& recordWindow(const RecordEditor& e) {
  static const LocalSearchWindow view{VIEW_EDITOR.editor, static_cast<USHORT>(VIEW_EDITOR.searchNotFound),
                                      vSearchRec, false};
  static const LocalSearchWindow edit{EDIT_EDITOR.editor, static_cast<USHORT>(EDIT_EDITOR.searchNotFound),
                                      eSearchRec, false};
  return e.kind == RecordKind::Edit ? edit : view;
}

}  // namespace

int vSearchRec(HWND owner, LocalSearch* search) {
  return runPrompt(owner, vSearchRecProc, VIEW_EDITOR.editor, search);
}
int eSearchRec(HWND owner, LocalSearch* search) {
  return runPrompt(owner, eSearchRecProc, EDIT_EDITOR.editor, search);
}
int sSearchRec(HWND owner, LocalSearch* search) { return runPrompt(owner, sSearchRecProc, 902, search); }

// The three prompts differ only in the editor their parameters name.
MRESULT vSearchRecProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return promptProc(hwnd, msg, mp1, mp2);
}
MRESULT eSearchRecProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return promptProc(hwnd, msg, mp1, mp2);
}
MRESULT sSearchRecProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return promptProc(hwnd, msg, mp1, mp2);
}

void localSearchForward(HWND dlg, const LocalSearchWindow& w, LocalSearch* s) {
  search(dlg, w, s, Direction::Forward);
}

void localSearchBackward(HWND dlg, const LocalSearchWindow& w, LocalSearch* s) {
  search(dlg, w, s, Direction::Backward);
}

void localSearchAsk(HWND dlg, const LocalSearchWindow& w, LocalSearch* s) {
  if (!s->inForce) {
    search(dlg, w, s, Direction::Forward);
    return;
  }
  HWND editor = WinWindowFromID(dlg, w.editor);
  if (!w.searchesEmpty && LONGFROMMR(WinSendMsg(editor, MLM_QUERYTEXTLENGTH, nullptr, nullptr)) == 0) return;
  // The prompt offers the string as typed; cancelled, the one in force stays.
  std::string text(s->text, SCHTEXTLEN), typed(s->typed, SCHTEXTLEN);
  int exact = *s->exact;
  forget(s);
  if (!w.prompt(dlg, s)) {
    std::memcpy(s->text, text.data(), SCHTEXTLEN);
    std::memcpy(s->typed, typed.data(), SCHTEXTLEN);
    *s->exact = exact;
    s->inForce = 1;
    return;
  }
  localSearchStart(s, *s->exact);
  search(dlg, w, s, Direction::Forward);
}

void localSearchNotFound(HWND dlg, const LocalSearchWindow& w) {
  collapse(dlg, w.editor);
  DosBeep(2200, 30);
  DosBeep(1200, 70);
  DosBeep(800, 40);
}

void localSearchClear(HWND dlg, const LocalSearchWindow& w, LocalSearch* s) {
  collapse(dlg, w.editor);
  risingBeeps();
  forget(s);
}

void localSearchReset(HWND dlg, const LocalSearchWindow& w, LocalSearch* s) {
  collapse(dlg, w.editor);
  forget(s);
}

void localSearchStart(LocalSearch* s, int exact) {
  copyString(s->typed, SCHTEXTLEN, fixedView(s->text, SCHTEXTLEN));
  *s->exact = exact;
  if (!exact) copyString(s->text, SCHTEXTLEN, foldCase(fixedView(s->text, SCHTEXTLEN)));
  s->inForce = 1;
}

bool recordSearchCommand(HWND dlg, const RecordEditor& e, USHORT id) {
  if (e.kind == RecordKind::Add || e.kind == RecordKind::Search || id == 0) return false;
  const LocalSearchWindow& w = recordWindow(e);
  if (id == e.searchForward)
    localSearchForward(dlg, w, &recordSearch);
  else if (id == e.searchBackward)
    localSearchBackward(dlg, w, &recordSearch);
  else if (id == e.searchClear)
    localSearchClear(dlg, w, &recordSearch);
  else if (id == e.searchNotFound)
    localSearchNotFound(dlg, w);
  else if (id == kAskSearchString)
    localSearchAsk(dlg, w, &recordSearch);
  else
    return false;
  return true;
}

void resetRecordSearch(HWND dlg, const RecordEditor& e) {
  localSearchReset(dlg, recordWindow(e), &recordSearch);
}

void endRecordSearch(bool fromResults) {
  recordSearch.inForce = 0;
  CASE = 0;
  INUSE = 0;
  if (fromResults) copyString(schText, fixedView(xtext));
}

void searchFromResults(HWND dlg, const RecordEditor& e) {
  localSearchStart(&recordSearch, CASESENSITIVE() ? 1 : 0);
  postCommand(dlg, static_cast<USHORT>(e.searchForward));
}
