// The frame window and its frame controls (title bar, system menu,
// min/max buttons, menu bar), and the client area arithmetic.
#include <algorithm>

#include "platform/controls/control_procs.h"
#include "platform/controls/menu.h"
#include "platform/display/driver.h"
#include "platform/pm_controls.h"
#include "platform/win/accelerators.h"
#include "platform/win/help.h"
#include "platform/win/internal_messages.h"
#include "platform/win/tree_lock.h"
#include "platform/win/window_table.h"

namespace pm::detail {

namespace {

constexpr const char* kSysMenuClass = "#SysMenu";
constexpr const char* kMinMaxClass = "#MinMax";

// A part the frame lacks stays 0, so callers can add up the measures without asking which parts
// exist.
struct FrameMeasures {
  LONG border = 0;
  LONG title = 0;
  LONG menu = 0;
};

// The widths of what surrounds the client. `hasMenu` says whether the
// frame has a menu bar now.
FrameMeasures measures(ULONG flags, ULONG style, bool hasMenu) {
  Metrics m = displayMetrics();
  FrameMeasures f;
  // The first match decides: FS_NOBORDER beats every border flag, and a sizing border beats a
  // dialog or thin one. Creation flags and style bits count alike.
  if (style & FS_NOBORDER)
    f.border = 0;
  else if ((flags & FCF_SIZEBORDER) || (style & FS_SIZEBORDER))
    f.border = m.sizeBorder;
  else if ((flags & FCF_DLGBORDER) || (style & FS_DLGBORDER))
    f.border = m.dialogBorder;
  else if ((flags & FCF_BORDER) || (style & FS_BORDER))
    f.border = m.thinBorder;
  if (flags & FCF_TITLEBAR) f.title = m.titleBarHeight;
  if (hasMenu) f.menu = m.menuHeight;
  return f;
}

// The measures of a frame as it is now; false for a stale handle.
bool frameMeasures(HWND frame, bool withMenu, FrameMeasures* out) {
  ULONG flags, style;
  {
    // The fields are copied out so that the lock is released before the window and metrics calls
    // below.
    TreeLock lock;
    Window* w = findWindow(frame);
    if (!w) return false;
    flags = w->frameFlags;
    style = w->style;
  }
  *out = measures(flags, style, withMenu && WinWindowFromID(frame, FID_MENU) != 0);
  return true;
}

// Only flags with a style counterpart here are carried over; others, such as FCF_TITLEBAR, are
// read from frameFlags later. The caller ORs the result in, so style bits given at creation
// survive.
ULONG styleFromFlags(ULONG flags) {
  ULONG style = 0;
  if (flags & FCF_SIZEBORDER) style |= FS_SIZEBORDER;
  if (flags & FCF_DLGBORDER) style |= FS_DLGBORDER;
  if (flags & FCF_BORDER) style |= FS_BORDER;
  if (flags & FCF_TASKLIST) style |= FS_TASKLIST;
  if (flags & FCF_NOBYTEALIGN) style |= FS_NOBYTEALIGN;
  if (flags & FCF_ICON) style |= FS_ICON;
  return style;
}

// The controls are made with no size and no position; formatFrame, which finds them by their FID_
// identifiers, places them afterwards.
void createFrameControls(HWND frame, ULONG flags, const FRAMECDATA* data) {
  std::string title;
  {
    TreeLock lock;
    if (Window* w = findWindow(frame)) title = w->text;
  }
  if (flags & FCF_SYSMENU)
    WinCreateWindow(frame, kSysMenuClass, "", WS_VISIBLE, 0, 0, 0, 0, frame, HWND_TOP, FID_SYSMENU, nullptr,
                    nullptr);
  if (flags & FCF_TITLEBAR)
    WinCreateWindow(frame, WC_TITLEBAR, title.c_str(), WS_VISIBLE, 0, 0, 0, 0, frame, HWND_TOP, FID_TITLEBAR,
                    nullptr, nullptr);
  // One window serves both buttons; formatFrame makes it one or two buttons wide.
  if (flags & (FCF_MINBUTTON | FCF_MAXBUTTON))
    WinCreateWindow(frame, kMinMaxClass, "", WS_VISIBLE, 0, 0, 0, 0, frame, HWND_TOP, FID_MINMAX, nullptr,
                    nullptr);
  if ((flags & FCF_MENU) && data) {
    loadMenu(frame, frame, data->idResources, FID_MENU, MenuKind::Bar);
  }
  if ((flags & FCF_ACCELTABLE) && data) loadFrameAccelTable(frame, data->idResources);
}

// Positions the frame controls and the client inside the frame.
void formatFrame(HWND frame) {
  ULONG flags, style;
  LONG cx, cy;
  {
    TreeLock lock;
    Window* w = findWindow(frame);
    if (!w) return;
    flags = w->frameFlags;
    style = w->style;
    cx = w->cx;
    cy = w->cy;
  }
  HWND menu = WinWindowFromID(frame, FID_MENU);
  FrameMeasures f = measures(flags, style, menu != 0);
  Metrics m = displayMetrics();
  // Coordinates grow upwards from the bottom left, so top is the lower edge of the title bar. With
  // cy 300, border 4, title 20 and menu 18, top is 276, the menu bar starts at 258, and the client
  // runs from 4 to 258, a height of 254.
  LONG top = cy - f.border - f.title;
  LONG left = f.border, right = cx - f.border;
  // left and right close in on the title bar: the system menu takes a square from the left, the
  // buttons their width from the right. The title bar gets what remains, so it has to be placed
  // after both.
  if (HWND sys = WinWindowFromID(frame, FID_SYSMENU)) {
    WinSetWindowPos(sys, 0, left, top, f.title, f.title, SWP_MOVE | SWP_SIZE | SWP_NOADJUST);
    left += f.title;
  }
  if (HWND minmax = WinWindowFromID(frame, FID_MINMAX)) {
    int buttons = ((flags & FCF_MINBUTTON) ? 1 : 0) + ((flags & FCF_MAXBUTTON) ? 1 : 0);
    LONG w = buttons * m.minMaxButton;
    WinSetWindowPos(minmax, 0, right - w, top, w, f.title, SWP_MOVE | SWP_SIZE | SWP_NOADJUST);
    right -= w;
  }
  if (HWND title = WinWindowFromID(frame, FID_TITLEBAR))
    WinSetWindowPos(title, 0, left, top, std::max<LONG>(0, right - left), f.title,
                    SWP_MOVE | SWP_SIZE | SWP_NOADJUST);
  if (menu)
    WinSetWindowPos(menu, 0, f.border, top - f.menu, std::max<LONG>(0, cx - 2 * f.border), f.menu,
                    SWP_MOVE | SWP_SIZE | SWP_NOADJUST);
  // In a frame too small for its parts the client shrinks to 0 rather than getting a negative
  // size. While the frame is being created there may be no client yet, and this step is skipped.
  if (HWND client = WinWindowFromID(frame, FID_CLIENT))
    WinSetWindowPos(client, 0, f.border, f.border, std::max<LONG>(0, cx - 2 * f.border),
                    std::max<LONG>(0, top - f.menu - f.border), SWP_MOVE | SWP_SIZE);
}

HWND clientOf(HWND frame) { return WinWindowFromID(frame, FID_CLIENT); }

MRESULT handleFrameCreate(HWND hwnd, MPARAM mp1) {
  const auto* data = static_cast<const FRAMECDATA*>(mp1);
  ULONG flags = data ? data->flCreateFlags : 0;
  {
    TreeLock lock;
    Window* w = findWindow(hwnd);
    if (!w) return MRFROMLONG(TRUE);
    // The flags have to be stored before formatFrame runs, as it reads them back from the window.
    w->frameFlags = flags;
    w->style |= styleFromFlags(flags);
  }
  createFrameControls(hwnd, flags, data);
  formatFrame(hwnd);
  return nullptr;
}

MRESULT handleSysCommand(HWND hwnd, USHORT command) {
  switch (command) {
    case SC_CLOSE: {
      HWND client = clientOf(hwnd);
      // The message is posted, not sent, so the window is closed only after the current message
      // has been dealt with. The client gets it first, which lets the program decide whether to
      // close.
      WinPostMsg(client ? client : hwnd, WM_CLOSE, nullptr, nullptr);
      return nullptr;
    }
    case SC_MINIMIZE:
      // The zero coordinates here and in the two cases below mean nothing, since neither SWP_MOVE
      // nor SWP_SIZE is given.
      WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_MINIMIZE);
      return nullptr;
    case SC_MAXIMIZE:
      WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_MAXIMIZE);
      return nullptr;
    case SC_RESTORE:
      WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_RESTORE);
      return nullptr;
    default:
      return nullptr;
  }
}

MRESULT handleQueryTrackInfo(HWND hwnd, MPARAM mp2) {
  auto* info = static_cast<TRACKINFO*>(mp2);
  if (!info) return nullptr;
  Metrics m = displayMetrics();
  FrameMeasures f;
  if (!frameMeasures(hwnd, true, &f)) return nullptr;
  info->cxBorder = info->cyBorder = f.border;
  // Room for four button widths is kept between the borders, and in height for everything but the
  // client. With border 4, button 20, title 20 and menu 18 the minimum is 88 by 46.
  info->ptlMinTrackSize = POINTL{2 * f.border + 4 * m.minMaxButton, 2 * f.border + f.title + f.menu};
  info->ptlMaxTrackSize = POINTL{m.screenWidth * 2, m.screenHeight * 2};
  return MRFROMLONG(TRUE);
}

// The user moved or sized the frame: honour its minimum tracking size.
MRESULT handleUserMoveSize(HWND hwnd, MPARAM mp1) {
  // The message hands over ownership of the rectangle: the sender must allocate it with new and
  // not touch it again. It is freed on each way out of this function.
  std::unique_ptr<RECTL> rect(static_cast<RECTL*>(mp1));
  if (!rect) return nullptr;
  LONG cx = rect->xRight - rect->xLeft, cy = rect->yTop - rect->yBottom;
  TRACKINFO info{};
  // The limits are asked for by message, not by a direct call, so a window procedure placed in
  // front of frameProc can change them. If the answer is null, the size is taken as the user left
  // it.
  if (WinSendMsg(hwnd, WM_QUERYTRACKINFO, MPFROMSHORT(0), &info)) {
    // std::clamp is undefined when its upper bound lies below the lower one, so the maximum is
    // raised to the minimum first: limits of 88 and 50 give exactly 88.
    cx = std::clamp(cx, info.ptlMinTrackSize.x, std::max(info.ptlMinTrackSize.x, info.ptlMaxTrackSize.x));
    cy = std::clamp(cy, info.ptlMinTrackSize.y, std::max(info.ptlMinTrackSize.y, info.ptlMaxTrackSize.y));
  }
  // The lower left corner stays as given, so a corrected size moves the right and top edges.
  WinSetWindowPos(hwnd, 0, rect->xLeft, rect->yBottom, cx, cy, SWP_MOVE | SWP_SIZE);
  // The driver shows what the layer settled on, even when that differs.
  notifyChanged(hwnd, kPosition);
  return nullptr;
}

// The help key or a help button: the associated help instance answers.
// Without one, help asked for from the menu bar goes on to the client,
// once (its default procedure passes it back up to the frame); help from
// the client's own windows has been through the client already.
MRESULT handleHelp(HWND frame, MPARAM mp1, MPARAM mp2) {
  if (showHelpForWindow(frame)) return MRFROMLONG(TRUE);
  // This names the frame whose help request is with its client on this thread. When the client's
  // default procedure sends WM_HELP back up, the check below finds the same frame and ends the
  // round trip.
  static thread_local HWND forwarding = 0;
  HWND client = clientOf(frame);
  if (!client || forwarding == frame || SHORT1FROMMP(mp2) != CMDSRC_MENU) return nullptr;
  // The earlier value is put back afterwards, as the client may cause help in another frame while
  // this one is still waiting.
  HWND outer = forwarding;
  forwarding = frame;
  MRESULT result = WinSendMsg(client, WM_HELP, mp1, mp2);
  forwarding = outer;
  return result;
}

}  // namespace

MRESULT frameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE:
      return handleFrameCreate(hwnd, mp1);
    case WM_SETWINDOWPARAMS: {
      // The default procedure stores the frame's text first. When the title bar is then given the
      // same text, titleBarProc finds both equal and stops, so the two do not keep setting each
      // other.
      WinDefWindowProc(hwnd, msg, mp1, mp2);
      if (HWND title = WinWindowFromID(hwnd, FID_TITLEBAR))
        WinSetWindowText(title, static_cast<const char*>(mp1));
      return MRFROMLONG(TRUE);
    }
    case WM_WINDOWPOSCHANGED:
      WinDefWindowProc(hwnd, msg, mp1, mp2);
      // Only the children are moved here, not the frame itself, so this does not set off another
      // position change of the frame.
      formatFrame(hwnd);
      return nullptr;
    case WM_FORMATFRAME:
    case WM_UPDATEFRAME:
      formatFrame(hwnd);
      return nullptr;
    case WM_QUERYBORDERSIZE: {
      auto* p = static_cast<POINTL*>(mp1);
      if (!p) return nullptr;
      FrameMeasures f;
      // The menu is left out because only the border is reported, and title and menu heights do
      // not count towards it.
      if (!frameMeasures(hwnd, false, &f)) return nullptr;
      *p = POINTL{f.border, f.border};
      return MRFROMLONG(TRUE);
    }
    case WM_SYSCOMMAND:
      return handleSysCommand(hwnd, SHORT1FROMMP(mp1));
    case WM_HELP:
      return handleHelp(hwnd, mp1, mp2);
    case WM_COMMAND:
    case WM_CONTROL: {
      // Commands of the menu bar and the frame controls go to the client.
      HWND client = clientOf(hwnd);
      // The client's result is passed back to the sender. Without a client the message ends here
      // and does not reach the default procedure.
      if (client) return WinSendMsg(client, msg, mp1, mp2);
      return nullptr;
    }
    case WM_QUERYTRACKINFO:
      return handleQueryTrackInfo(hwnd, mp2);
    case WM_PMI_MOVESIZE:
      return handleUserMoveSize(hwnd, mp1);
    case WM_TRANSLATEACCEL:
      return translateInFrame(hwnd, mp1, mp2);
    case WM_CLOSE: {
      HWND client = clientOf(hwnd);
      // With a client, closing is its decision, and the frame does nothing more by itself. Only a
      // frame without one falls back on the default handling.
      if (client) return WinSendMsg(client, WM_CLOSE, mp1, mp2);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

// The title bar shows the frame's title: a text set on it becomes the
// frame's title too.
MRESULT titleBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // The default procedure has to run first, so that w->text below is already the new text.
  MRESULT result = WinDefWindowProc(hwnd, msg, mp1, mp2);
  if (msg == WM_SETWINDOWPARAMS) {
    HWND frame = 0;
    {
      TreeLock lock;
      Window* w = findWindow(hwnd);
      Window* parent = w ? findWindow(w->parent) : nullptr;
      if (parent && parent->text != w->text) {
        // The text is written directly, as sending WM_SETWINDOWPARAMS to the frame would set the
        // title bar again. The notification waits until the lock is released, and is sent only for
        // a real change.
        parent->text = w->text;
        frame = parent->hwnd;
      }
    }
    if (frame) notifyChanged(frame, kText);
  }
  return result;
}

MRESULT frameButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace pm::detail

using namespace pm::detail;

// With fClient the rectangle goes from frame to client, otherwise from client to frame. With
// border 4, title 20 and menu 18, a frame of 0, 0, 200, 300 (left, bottom, right, top) gives the
// client 4, 4, 196, 258, as formatFrame places it, and the other direction undoes this. The menu
// bar counts only if it exists at the time of the call. For a stale handle the rectangle is left
// unchanged.
BOOL WinCalcFrameRect(HWND frame, PRECTL rect, BOOL fClient) {
  if (!rect) return FALSE;
  FrameMeasures f;
  if (!frameMeasures(frame, true, &f)) return FALSE;
  LONG top = f.border + f.title + f.menu;
  if (fClient) {
    rect->xLeft += f.border;
    rect->yBottom += f.border;
    rect->xRight -= f.border;
    rect->yTop -= top;
  } else {
    rect->xLeft -= f.border;
    rect->yBottom -= f.border;
    rect->xRight += f.border;
    rect->yTop += top;
  }
  return TRUE;
}
