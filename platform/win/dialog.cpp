// Dialogs: loading templates, modal loops, dismissal and the default
// dialog procedure with its keyboard interface.
#include "platform/win/dialog.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/controls/control_procs.h"
#include "platform/display/driver.h"
#include "platform/pm_controls.h"
#include "platform/pm_resources.h"
#include "platform/win/accelerators.h"
#include "platform/win/message_queue.h"
#include "platform/win/threads.h"
#include "platform/win/tree_lock.h"
#include "platform/win/window_table.h"

namespace pm::detail {

namespace {

// The dialog manager's state of a dialog, nullptr for a window that is
// not (or no longer) one. Under the lock.
DialogState* dialogStateLocked(HWND dlg) {
  Window* w = findWindow(dlg);
  return w && w->dialog ? &*w->dialog : nullptr;
}

// A PRESPARAMS block for WinCreateWindow from template parameters.
std::vector<BYTE> presParamsBlock(const std::vector<PresParamInit>& params) {
  std::vector<BYTE> block(sizeof(ULONG));
  auto append = [&block](const void* p, size_t n) {
    const BYTE* b = static_cast<const BYTE*>(p);
    block.insert(block.end(), b, b + n);
  };
  for (const PresParamInit& p : params) {
    ULONG id = p.id;
    if (id == PP_FONTNAMESIZE) {
      ULONG cb = static_cast<ULONG>(p.font.size() + 1);
      append(&id, sizeof id);
      append(&cb, sizeof cb);
      append(p.font.c_str(), cb);
    } else {
      ULONG cb = sizeof(ULONG);
      append(&id, sizeof id);
      append(&cb, sizeof cb);
      append(&p.rgb, cb);
    }
  }
  ULONG total = static_cast<ULONG>(block.size() - sizeof(ULONG));
  std::memcpy(block.data(), &total, sizeof total);
  return block;
}

// The dialog's tab stops that a person can reach now, in order.
std::vector<HWND> tabStops(HWND dlg) {
  std::vector<HWND> stops;
  TreeLock lock;
  Window* d = findWindow(dlg);
  if (!d) return stops;
  for (HWND c : d->children) {
    Window* w = findWindow(c);
    if (w && (w->style & WS_TABSTOP) && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED))
      stops.push_back(c);
  }
  return stops;
}

HWND firstTabStop(HWND dlg) {
  std::vector<HWND> stops = tabStops(dlg);
  return stops.empty() ? 0 : stops.front();
}

// Places a dialog relative to its owner (or the screen), inside the screen.
void placeDialog(HWND parent, HWND owner, LONG* x, LONG* y, LONG cx, LONG cy) {
  if (parent != HWND_DESKTOP) return;
  LONG ox = 0, oy = 0;
  if (owner && owner != HWND_DESKTOP) {
    HWND top;
    {
      TreeLock lock;
      top = topLevelOf(owner);
    }
    queryScreenRect(top, &ox, &oy, nullptr, nullptr);
  }
  Metrics m = displayMetrics();
  *x = std::clamp<LONG>(*x + ox, 0, std::max<LONG>(0, m.screenWidth - cx));
  *y = std::clamp<LONG>(*y + oy, 0, std::max<LONG>(0, m.screenHeight - cy));
}

bool isTextControl(HWND hwnd) {
  TreeLock lock;
  Window* w = findWindow(hwnd);
  if (!w || !w->cls) return false;
  WindowKind k = w->cls->kind;
  return k == WindowKind::EntryField || k == WindowKind::Mle || k == WindowKind::ComboBox ||
         k == WindowKind::SpinButton;
}

WindowKind kindOf(const Window* w) { return (w && w->cls) ? w->cls->kind : WindowKind::Other; }

bool isPushButton(const Window* w) {
  return kindOf(w) == WindowKind::Button && (w->style & BS_PRIMARYSTYLES) == BS_PUSHBUTTON;
}

// The child of the dialog that holds (or is) the window.
HWND childOfDialog(HWND dlg, HWND hwnd) {
  TreeLock lock;
  for (Window* w = findWindow(hwnd); w; w = findWindow(w->parent))
    if (w->parent == dlg) return w->hwnd;
  return 0;
}

enum class TabOrder { Forward, Backward };

// The next (or previous) tab stop after `from`, wrapping.
HWND nextTabStop(HWND dlg, HWND from, TabOrder order) {
  std::vector<HWND> stops = tabStops(dlg);
  if (stops.empty()) return 0;
  bool backward = order == TabOrder::Backward;
  auto it = std::find(stops.begin(), stops.end(), from);
  if (it == stops.end()) return backward ? stops.back() : stops.front();
  long i = it - stops.begin();
  long n = static_cast<long>(stops.size());
  return stops[((backward ? i - 1 : i + 1) % n + n) % n];
}

// The next (or previous) enabled control of the same group, wrapping.
HWND nextInGroup(HWND dlg, HWND from, bool backward) {
  std::vector<HWND> group;
  {
    TreeLock lock;
    Window* d = findWindow(dlg);
    if (!d) return 0;
    auto& c = d->children;
    auto it = std::find(c.begin(), c.end(), from);
    if (it == c.end()) return 0;
    // The group starts at the nearest WS_GROUP at or before `from` and runs
    // to the next WS_GROUP.
    auto start = it;
    while (start != c.begin()) {
      Window* w = findWindow(*start);
      if (w && (w->style & WS_GROUP)) break;
      --start;
    }
    for (auto g = start; g != c.end(); ++g) {
      Window* w = findWindow(*g);
      if (!w) continue;
      if (g != start && (w->style & WS_GROUP)) break;
      if (kindOf(w) == WindowKind::TitleBar || kindOf(w) == WindowKind::SysMenu ||
          kindOf(w) == WindowKind::MinMax || kindOf(w) == WindowKind::Menu)
        continue;
      if ((w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) && kindOf(w) != WindowKind::Static)
        group.push_back(*g);
    }
  }
  if (group.size() < 2) return 0;
  auto it = std::find(group.begin(), group.end(), from);
  if (it == group.end()) return 0;
  long i = it - group.begin();
  long n = static_cast<long>(group.size());
  return group[((backward ? i - 1 : i + 1) % n + n) % n];
}

// The control whose text has the mnemonic `c`, and the control a static
// label leads to.
HWND findMnemonic(HWND dlg, char c) {
  std::vector<std::pair<HWND, std::string>> texts;
  {
    TreeLock lock;
    Window* d = findWindow(dlg);
    if (!d) return 0;
    for (HWND h : d->children)
      if (Window* w = findWindow(h); w && (w->style & WS_VISIBLE)) texts.emplace_back(h, w->text);
  }
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string& t = texts[i].second;
    size_t tilde = t.find('~');
    if (tilde == std::string::npos || tilde + 1 >= t.size()) continue;
    if (std::tolower(static_cast<unsigned char>(t[tilde + 1])) != std::tolower(static_cast<unsigned char>(c)))
      continue;
    return texts[i].first;
  }
  return 0;
}

bool handleMnemonic(HWND dlg, char c) {
  HWND target = findMnemonic(dlg, c);
  if (!target) return false;
  WindowKind kind;
  bool enabled;
  {
    TreeLock lock;
    Window* w = findWindow(target);
    if (!w) return false;
    kind = kindOf(w);
    enabled = !(w->style & WS_DISABLED);
  }
  if (!enabled) return false;
  if (kind == WindowKind::Button) {
    WinSendMsg(target, BM_CLICK, MPFROMSHORT(TRUE), nullptr);
    return true;
  }
  // A label gives the focus to the control after it.
  HWND next = nextTabStop(dlg, target, TabOrder::Forward);
  {
    TreeLock lock;
    Window* d = findWindow(dlg);
    if (d) {
      auto& ch = d->children;
      auto it = std::find(ch.begin(), ch.end(), target);
      for (; it != ch.end(); ++it) {
        Window* w = findWindow(*it);
        if (w && *it != target && (w->style & WS_TABSTOP) && !(w->style & WS_DISABLED)) {
          next = *it;
          break;
        }
      }
    }
  }
  if (next) WinSetFocus(HWND_DESKTOP, next);
  return next != 0;
}

MRESULT handleDialogChar(HWND dlg, MPARAM mp1, MPARAM mp2) {
  USHORT fs = SHORT1FROMMP(mp1);
  USHORT ch = SHORT1FROMMP(mp2);
  USHORT vk = SHORT2FROMMP(mp2);
  if (fs & KC_KEYUP) return MRFROMLONG(FALSE);
  HWND focus = WinQueryFocus(HWND_DESKTOP);
  HWND focusChild = childOfDialog(dlg, focus);
  if (fs & KC_VIRTUALKEY) {
    switch (vk) {
      case VK_TAB:
      case VK_BACKTAB: {
        bool back = vk == VK_BACKTAB || (fs & KC_SHIFT);
        HWND next = nextTabStop(dlg, focusChild, back ? TabOrder::Backward : TabOrder::Forward);
        if (next) WinSetFocus(HWND_DESKTOP, next);
        return MRFROMLONG(TRUE);
      }
      case VK_LEFT:
      case VK_UP:
      case VK_RIGHT:
      case VK_DOWN: {
        HWND next = nextInGroup(dlg, focusChild, vk == VK_LEFT || vk == VK_UP);
        if (!next) return MRFROMLONG(FALSE);
        WinSetFocus(HWND_DESKTOP, next);
        return MRFROMLONG(TRUE);
      }
      case VK_NEWLINE:
      case VK_ENTER: {
        HWND button = 0;
        {
          TreeLock lock;
          Window* f = findWindow(focusChild);
          if (isPushButton(f) && !(f->style & WS_DISABLED)) button = focusChild;
        }
        if (!button) button = dialogDefaultButton(dlg);
        if (button) WinSendMsg(button, BM_CLICK, MPFROMSHORT(TRUE), nullptr);
        return MRFROMLONG(TRUE);
      }
      case VK_ESC:
        WinSendMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        return MRFROMLONG(TRUE);
      default:
        break;
    }
  }
  // Ctrl with a letter is a shortcut (an accelerator), never a mnemonic.
  if ((fs & KC_CHAR) && !(fs & KC_CTRL) && ch > ' ' && ch < 0x80) {
    // Without Alt only when the focus does not take text itself.
    if ((fs & KC_ALT) || !isTextControl(focus))
      if (handleMnemonic(dlg, static_cast<char>(ch))) return MRFROMLONG(TRUE);
  }
  return MRFROMLONG(FALSE);
}

// Controls are placed in the dialog's client area: inside its border,
// below its title bar. `border` is the client's offset in the frame.
void createControls(HWND dlg, const DialogTemplate& t, POINTL border) {
  for (const ControlTemplate& c : t.controls) {
    std::vector<BYTE> pp = presParamsBlock(c.presParams);
    HWND h = WinCreateWindow(dlg, c.className, c.text ? c.text : "", c.style, border.x + dluToPixelsX(c.x),
                             border.y + dluToPixelsY(c.y), dluToPixelsX(c.cx), dluToPixelsY(c.cy), dlg,
                             HWND_BOTTOM, c.id, nullptr, c.presParams.empty() ? nullptr : pp.data());
    if (!h) debugLog("dialog %u: control %u (%s) was not created", t.id, c.id, c.className);
  }
}

// The labels and names of the dialog's accessibility resource.
void applyAccessibility(HWND dlg, ULONG id) {
  const DialogAccessibility* a = findDialogAccessibility(id);
  if (!a) return;
  for (const LabelTemplate& l : a->labels)
    setAccessibleLabel(WinWindowFromID(dlg, l.control), WinWindowFromID(dlg, l.label));
  for (const AccessibleNameTemplate& n : a->names)
    setAccessibleName(WinWindowFromID(dlg, n.control), n.name ? n.name : "");
}

}  // namespace

LONG dluToPixelsX(LONG dlu) {
  Metrics m = displayMetrics();
  return dlu * m.charWidth / 4;
}

LONG dluToPixelsY(LONG dlu) {
  Metrics m = displayMetrics();
  return dlu * m.charHeight / 8;
}

HWND dialogDefaultButton(HWND dlg) {
  TreeLock lock;
  Window* d = findWindow(dlg);
  if (!d) return 0;
  for (HWND c : d->children) {
    Window* w = findWindow(c);
    if (isPushButton(w) && (w->style & BS_DEFAULT) && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED))
      return c;
  }
  return 0;
}

bool focusIsIn(HWND top) {
  HWND focus = WinQueryFocus(HWND_DESKTOP);
  TreeLock lock;
  return focus && topLevelOf(focus) == top;
}

void registerRuntimeDialog(HWND dlg) {
  TreeLock lock;
  if (Window* w = findWindow(dlg)) w->dialog.emplace();
}

void setDialogInitialFocus(HWND dlg, HWND focus) {
  TreeLock lock;
  if (DialogState* d = dialogStateLocked(dlg)) d->initialFocus = focus;
}

void forgetDialogLocked(HWND hwnd) {
  if (Window* w = findWindow(hwnd)) w->dialog.reset();
}

bool isModalLocked(HWND hwnd) {
  DialogState* d = dialogStateLocked(hwnd);
  return d && d->running;
}

namespace {

// A running modal window other than `except` that holds `top`, the one in
// front. Under the lock.
HWND heldByLocked(HWND top, HWND except) {
  for (HWND h : desktopWindow().children) {
    DialogState* d = h == except ? nullptr : dialogStateLocked(h);
    if (d && d->running && d->holds == top) return h;
  }
  return 0;
}

}  // namespace

}  // namespace pm::detail

using namespace pm::detail;

HWND WinLoadDlg(HWND parent, HWND owner, PFNWP dlgProc, HMODULE /*hmod*/, ULONG idDlg, PVOID createParams) {
  assertUnlocked("WinLoadDlg");
  const pm::DialogTemplate* t = pm::findDialog(idDlg);
  if (!t) {
    debugLog("WinLoadDlg: no dialog template %u", idDlg);
    return 0;
  }
  if (!parent) parent = HWND_DESKTOP;
  // The template gives the client area; the frame is that and its border
  // and title bar.
  FRAMECDATA fcd{sizeof(FRAMECDATA), t->frameFlags & ~FCF_MENU, 0, static_cast<USHORT>(idDlg)};
  std::vector<BYTE> pp = presParamsBlock(t->presParams);
  HWND dlg = WinCreateWindow(parent, WC_FRAME, t->title ? t->title : "", t->style & ~WS_VISIBLE, 0, 0, 0, 0,
                             owner, HWND_TOP, idDlg, &fcd, t->presParams.empty() ? nullptr : pp.data());
  if (!dlg) return 0;
  RECTL rect{0, 0, dluToPixelsX(t->cx), dluToPixelsY(t->cy)};
  WinCalcFrameRect(dlg, &rect, FALSE);
  POINTL border{-rect.xLeft, -rect.yBottom};
  LONG cx = rect.xRight - rect.xLeft, cy = rect.yTop - rect.yBottom;
  LONG x = dluToPixelsX(t->x), y = dluToPixelsY(t->y);
  placeDialog(parent, owner, &x, &y, cx, cy);
  WinSetWindowPos(dlg, 0, x, y, cx, cy, SWP_MOVE | SWP_SIZE | SWP_NOADJUST);
  {
    TreeLock lock;
    Window* w = findWindow(dlg);
    w->isDialog = true;
    w->dialogId = idDlg;
    if (dlgProc) w->proc = dlgProc;
    w->dialog.emplace();
  }
  createControls(dlg, *t, border);
  applyAccessibility(dlg, idDlg);
  // A dialog of its own on the desktop takes the accelerator table of its
  // template's id, as a frame with FCF_ACCELTABLE does (our own).
  if (parent == HWND_DESKTOP) loadFrameAccelTable(dlg, idDlg);
  HWND first = firstTabStop(dlg);
  MRESULT focusChanged = WinSendMsg(dlg, WM_INITDLG, MPFROMHWND(first), createParams);
  if (!WinIsWindow(0, dlg)) return 0;
  {
    TreeLock lock;
    if (DialogState* d = dialogStateLocked(dlg)) d->initialFocus = focusChanged ? 0 : first;
  }
  notifyChanged(dlg, pm::kCreated | pm::kContent);
  if (t->style & WS_VISIBLE) {
    WinShowWindow(dlg, TRUE);
    if (!focusChanged && first) WinSetFocus(HWND_DESKTOP, first);
  }
  return dlg;
}

ULONG WinProcessDlg(HWND dlg) {
  assertUnlocked("WinProcessDlg");
  HWND ownerTop = 0;
  HWND holdsTop = 0;
  HWND initialFocus = 0;
  {
    TreeLock lock;
    Window* w = findWindow(dlg);
    DialogState* d = dialogStateLocked(dlg);
    if (!w || !d) return DID_ERROR;
    d->running = true;
    d->dismissed = false;
    initialFocus = d->initialFocus;
    d->initialFocus = 0;
    // The owner's window is held while the loop runs: disabled here when
    // it is enabled, or held along with the modal loops that hold it
    // already (a box its own thread opens over another thread's dialog).
    if (Window* o = findWindow(w->owner); o && o->hwnd != HWND_DESKTOP) {
      HWND top = topLevelOf(o->hwnd);
      Window* t = findWindow(top);
      if (t && top != dlg && (!(t->style & WS_DISABLED) || t->modalHolds > 0)) {
        if (!(t->style & WS_DISABLED)) ownerTop = top;
        ++t->modalHolds;
        d->holds = holdsTop = top;
      }
    }
    if (w->thread && w->thread->queue) ++w->thread->queue->modalDepth;
  }
  if (ownerTop) WinEnableWindow(ownerTop, FALSE);
  notifyChanged(dlg, pm::kState);
  WinShowWindow(dlg, TRUE);
  if (initialFocus && WinIsWindow(0, initialFocus))
    WinSetFocus(HWND_DESKTOP, initialFocus);
  else if (!focusIsIn(dlg))
    WinSetActiveWindow(HWND_DESKTOP, dlg);
  QMSG qmsg;
  bool quit = false;
  for (;;) {
    {
      TreeLock lock;
      DialogState* d = dialogStateLocked(dlg);
      if (!d || d->dismissed) break;
    }
    if (!WinGetMsg(0, &qmsg, 0, 0, 0)) {
      quit = true;
      break;
    }
    WinDispatchMsg(0, &qmsg);
  }
  ULONG result = DID_ERROR;
  HWND held = 0;     // the owner's window, given back by the last loop that holds it
  HWND holding = 0;  // or another modal window that still holds it
  {
    TreeLock lock;
    if (DialogState* d = dialogStateLocked(dlg)) {
      d->running = false;
      d->holds = 0;
      result = d->dismissed ? d->result : DID_CANCEL;
    }
    if (Window* t = findWindow(holdsTop); t && --t->modalHolds == 0)
      held = holdsTop;
    else if (t)
      holding = heldByLocked(holdsTop, dlg);
    if (ThreadInfo& self = currentThread(); self.queue) --self.queue->modalDepth;
  }
  if (held) {
    WinEnableWindow(held, TRUE);
    activateInPlaceOf(held, dlg);
  } else if (holding) {
    activateInPlaceOf(holding, dlg);
  } else {
    // The owner was held already, or there is none.
    handOnKeyboardFromHidden(dlg);
  }
  if (quit) WinPostQueueMsg(WinQueryQueue(0), WM_QUIT, nullptr, nullptr);
  if (WinIsWindow(0, dlg)) notifyChanged(dlg, pm::kState);
  return result;
}

ULONG WinDlgBox(HWND parent, HWND owner, PFNWP dlgProc, HMODULE hmod, ULONG idDlg, PVOID createParams) {
  HWND dlg = WinLoadDlg(parent, owner, dlgProc, hmod, idDlg, createParams);
  if (!dlg) return DID_ERROR;
  ULONG result = WinProcessDlg(dlg);
  WinDestroyWindow(dlg);
  return result;
}

BOOL WinDismissDlg(HWND dlg, ULONG result) {
  {
    TreeLock lock;
    DialogState* d = dialogStateLocked(dlg);
    if (!d) return FALSE;
    d->dismissed = true;
    d->result = result;
  }
  WinShowWindow(dlg, FALSE);
  // Wakes a modal loop that waits on another thread.
  bool otherThread;
  {
    TreeLock lock;
    Window* w = findWindow(dlg);
    otherThread = w && w->thread != &currentThread();
  }
  if (otherThread) WinPostMsg(dlg, WM_NULL, nullptr, nullptr);
  return TRUE;
}

MRESULT WinDefDlgProc(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
  pm::detail::DefaultProcedureScope scope;
  switch (msg) {
    case WM_INITDLG:
      return MRFROMLONG(FALSE);
    case WM_COMMAND:
      WinDismissDlg(dlg, SHORT1FROMMP(mp1));
      return nullptr;
    case WM_CLOSE:
      WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
      return nullptr;
    case WM_CHAR:
      return handleDialogChar(dlg, mp1, mp2);
    default:
      return frameProc(dlg, msg, mp1, mp2);
  }
}
