// Windows and messages: anchor blocks, queues, window classes, the window
// tree, frames, dialogs, menus, message boxes, presentation parameters,
// pointers, the Window List, the clipboard, help and the file dialog.
//
// Names follow the calls the program makes; numeric values are our own.
#pragma once

#include "platform/pm_text.h"
#include "platform/pm_types.h"

// ---------------------------------------------------------------- messages
inline constexpr ULONG WM_NULL = 0x0000;
inline constexpr ULONG WM_CREATE = 0x0001;
inline constexpr ULONG WM_DESTROY = 0x0002;
inline constexpr ULONG WM_ENABLE = 0x0004;
inline constexpr ULONG WM_SHOW = 0x0005;
inline constexpr ULONG WM_MOVE = 0x0006;
inline constexpr ULONG WM_SIZE = 0x0007;
inline constexpr ULONG WM_ADJUSTWINDOWPOS = 0x0008;
inline constexpr ULONG WM_WINDOWPOSCHANGED = 0x0009;
inline constexpr ULONG WM_ACTIVATE = 0x000D;
inline constexpr ULONG WM_SETFOCUS = 0x000F;
inline constexpr ULONG WM_SETSELECTION = 0x0010;
inline constexpr ULONG WM_COMMAND = 0x0020;
inline constexpr ULONG WM_SYSCOMMAND = 0x0021;
inline constexpr ULONG WM_HELP = 0x0022;
inline constexpr ULONG WM_PAINT = 0x0023;
inline constexpr ULONG WM_CONTROL = 0x0030;
inline constexpr ULONG WM_VSCROLL = 0x0031;
inline constexpr ULONG WM_HSCROLL = 0x0032;
inline constexpr ULONG WM_INITMENU = 0x0033;
inline constexpr ULONG WM_MENUSELECT = 0x0034;
inline constexpr ULONG WM_MENUEND = 0x0035;
inline constexpr ULONG WM_DRAWITEM = 0x0036;
inline constexpr ULONG WM_CONTROLPOINTER = 0x0038;
inline constexpr ULONG WM_QUERYDLGCODE = 0x003A;
inline constexpr ULONG WM_INITDLG = 0x003B;
inline constexpr ULONG WM_SUBSTITUTESTRING = 0x003C;
inline constexpr ULONG WM_MATCHMNEMONIC = 0x003D;
inline constexpr ULONG WM_SAVEAPPLICATION = 0x003E;
inline constexpr ULONG WM_CLOSE = 0x0041;
inline constexpr ULONG WM_QUIT = 0x0042;
inline constexpr ULONG WM_MOUSEMOVE = 0x0070;
inline constexpr ULONG WM_BUTTON1DOWN = 0x0071;
inline constexpr ULONG WM_BUTTON1UP = 0x0072;
inline constexpr ULONG WM_BUTTON1DBLCLK = 0x0073;
inline constexpr ULONG WM_BUTTON2DOWN = 0x0074;
inline constexpr ULONG WM_BUTTON2UP = 0x0075;
inline constexpr ULONG WM_BUTTON2DBLCLK = 0x0076;
inline constexpr ULONG WM_CHAR = 0x007A;
inline constexpr ULONG WM_TRANSLATEACCEL = 0x0047;
inline constexpr ULONG WM_QUERYTRACKINFO = 0x004D;
inline constexpr ULONG WM_QUERYBORDERSIZE = 0x0046;
inline constexpr ULONG WM_PRESPARAMCHANGED = 0x005E;
inline constexpr ULONG WM_CONTEXTMENU = 0x0410;
inline constexpr ULONG WM_BEGINDRAG = 0x0420;
inline constexpr ULONG WM_ENDDRAG = 0x0421;
inline constexpr ULONG WM_SINGLESELECT = 0x0422;
inline constexpr ULONG WM_BUTTON2MOTIONSTART = 0x0426;
inline constexpr ULONG WM_USER = 0x1000;

// WM_COMMAND sources (high word of mp2).
inline constexpr USHORT CMDSRC_PUSHBUTTON = 1;
inline constexpr USHORT CMDSRC_MENU = 2;
inline constexpr USHORT CMDSRC_ACCELERATOR = 3;
inline constexpr USHORT CMDSRC_OTHER = 0;

// WM_SYSCOMMAND commands.
inline constexpr USHORT SC_SIZE = 0x8000;
inline constexpr USHORT SC_MOVE = 0x8001;
inline constexpr USHORT SC_MINIMIZE = 0x8002;
inline constexpr USHORT SC_MAXIMIZE = 0x8003;
inline constexpr USHORT SC_CLOSE = 0x8004;
inline constexpr USHORT SC_RESTORE = 0x8008;

// ----------------------------------------------------- anchor, queue, loop
struct QMSG {
  HWND hwnd;
  ULONG msg;
  MPARAM mp1;
  MPARAM mp2;
  ULONG time;
  POINTL ptl;
  ULONG reserved;
};
using PQMSG = QMSG*;

inline constexpr ULONG PM_REMOVE = 0x0001;
inline constexpr ULONG PM_NOREMOVE = 0x0000;

// Gives the calling thread an anchor block; 0 on failure.
HAB WinInitialize(ULONG options);
BOOL WinTerminate(HAB hab);
// Gives the calling thread its message queue; 0 when it already has one.
HMQ WinCreateMsgQueue(HAB hab, LONG size);
// Destroys the calling thread's queue; sends still waiting on it get 0.
BOOL WinDestroyMsgQueue(HMQ hmq);
// TRUE keeps the queue out of the shutdown WM_QUIT.
BOOL WinCancelShutdown(HMQ hmq, BOOL cancelAlways);
HMQ WinQueryQueue(HAB hab);
// The anchor block of the calling thread (the window's own is not kept).
HAB WinQueryAnchorBlock(HWND hwnd);

// Runs pending sent messages, then returns the next posted or input
// message; FALSE for WM_QUIT. Filters are accepted and ignored.
BOOL WinGetMsg(HAB hab, PQMSG qmsg, HWND filter, ULONG first, ULONG last);
// As WinGetMsg without waiting; FALSE when nothing is there.
BOOL WinPeekMsg(HAB hab, PQMSG qmsg, HWND filter, ULONG first, ULONG last, ULONG options);
MRESULT WinDispatchMsg(HAB hab, PQMSG qmsg);
// Appends to the queue of the window's thread; FALSE for a stale handle.
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2);
// Calls the window procedure on its own thread and returns its result; 0
// for a stale handle, from a thread without a queue, or when the target's
// queue is destroyed before it answers.
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinInSendMsg(HAB hab);
// Waits for the next message without removing it.
BOOL WinWaitMsg(HAB hab, ULONG first, ULONG last);

// ------------------------------------------------------------ the desktop
inline constexpr HWND HWND_DESKTOP = 1;
inline constexpr HWND HWND_OBJECT = 2;
inline constexpr HWND HWND_TOP = 3;
inline constexpr HWND HWND_BOTTOM = 4;

HWND WinQueryDesktopWindow(HAB hab, HDC hdc);

// ---------------------------------------------------------------- classes
inline constexpr PCSZ WC_FRAME = "#1";
inline constexpr PCSZ WC_COMBOBOX = "#2";
inline constexpr PCSZ WC_BUTTON = "#3";
inline constexpr PCSZ WC_MENU = "#4";
inline constexpr PCSZ WC_STATIC = "#5";
inline constexpr PCSZ WC_ENTRYFIELD = "#6";
inline constexpr PCSZ WC_LISTBOX = "#7";
inline constexpr PCSZ WC_SCROLLBAR = "#8";
inline constexpr PCSZ WC_TITLEBAR = "#9";
inline constexpr PCSZ WC_MLE = "#10";
inline constexpr PCSZ WC_SPINBUTTON = "#32";

inline constexpr ULONG CS_SIZEREDRAW = 0x0004;
inline constexpr ULONG CS_CLIPSIBLINGS = 0x0010;
inline constexpr ULONG CS_SAVEBITS = 0x0040;

// Registers a window class of this program; cbWindowData bytes of window
// words follow QWL_USER. FALSE when the name is taken by another procedure.
BOOL WinRegisterClass(HAB hab, PCSZ className, PFNWP proc, ULONG style, ULONG cbWindowData);

// ---------------------------------------------------------- window styles
inline constexpr ULONG WS_VISIBLE = 0x80000000u;
inline constexpr ULONG WS_DISABLED = 0x40000000u;
inline constexpr ULONG WS_CLIPCHILDREN = 0x20000000u;
inline constexpr ULONG WS_CLIPSIBLINGS = 0x10000000u;
inline constexpr ULONG WS_PARENTCLIP = 0x08000000u;
inline constexpr ULONG WS_SAVEBITS = 0x04000000u;
inline constexpr ULONG WS_SYNCPAINT = 0x02000000u;
inline constexpr ULONG WS_MINIMIZED = 0x01000000u;
inline constexpr ULONG WS_MAXIMIZED = 0x00800000u;
inline constexpr ULONG WS_ANIMATE = 0x00400000u;
inline constexpr ULONG WS_GROUP = 0x00010000u;
inline constexpr ULONG WS_TABSTOP = 0x00020000u;
inline constexpr ULONG WS_MULTISELECT = 0x00040000u;

// ------------------------------------------------------------- the windows
// Creates a window. The parent HWND_DESKTOP makes a top-level window.
// Sends WM_CREATE (mp1 = control data, mp2 = CREATESTRUCT*); a procedure
// that answers TRUE to WM_CREATE refuses the creation. 0 on failure.
HWND WinCreateWindow(HWND parent, PCSZ className, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy,
                     HWND owner, HWND behind, ULONG id, PVOID ctlData, PVOID presParams);
// Destroys the window and its children (children first); each receives
// WM_DESTROY while its children still exist. The handle is never reused.
BOOL WinDestroyWindow(HWND hwnd);
BOOL WinIsWindow(HAB hab, HWND hwnd);
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
PFNWP WinSubclassWindow(HWND hwnd, PFNWP proc);

struct CREATESTRUCT {
  PVOID pPresParams;
  PVOID pCtlData;
  ULONG id;
  HWND hwndInsertBehind;
  HWND hwndOwner;
  LONG cy;
  LONG cx;
  LONG y;
  LONG x;
  ULONG flStyle;
  PCSZ pszText;
  PCSZ pszClass;
  HWND hwndParent;
};
using PCREATESTRUCT = CREATESTRUCT*;

inline constexpr LONG QW_NEXT = 0;
inline constexpr LONG QW_PREV = 1;
inline constexpr LONG QW_TOP = 2;
inline constexpr LONG QW_BOTTOM = 3;
inline constexpr LONG QW_OWNER = 4;
inline constexpr LONG QW_PARENT = 5;
inline constexpr LONG QW_NEXTTOP = 6;
inline constexpr LONG QW_PREVTOP = 7;
inline constexpr LONG QW_FRAMEOWNER = 8;
HWND WinQueryWindow(HWND hwnd, LONG cmd);
BOOL WinSetParent(HWND hwnd, HWND newParent, BOOL redraw);
BOOL WinSetOwner(HWND hwnd, HWND newOwner);
BOOL WinIsChild(HWND hwnd, HWND parent);
HWND WinWindowFromID(HWND parent, ULONG id);
// Enumerates the children of a window, front first.
struct HENUM_ {
  HWND parent;
  ULONG next;
};
using HENUM = HENUM_*;
HENUM WinBeginEnumWindows(HWND parent);
HWND WinGetNextWindow(HENUM henum);
BOOL WinEndEnumWindows(HENUM henum);
LONG WinQueryClassName(HWND hwnd, LONG cch, PCH buffer);

// Window words. QWL_USER is a pointer-sized word every window has.
inline constexpr LONG QWL_USER = 0;
inline constexpr LONG QWS_ID = -1;
inline constexpr LONG QWL_ID = -1;
inline constexpr LONG QWL_STYLE = -2;
inline constexpr LONG QWP_PFNWP = -3;
inline constexpr LONG QWL_HMQ = -4;
inline constexpr LONG QWL_DEFBUTTON = -5;
PVOID WinQueryWindowPtr(HWND hwnd, LONG index);
BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p);
ULONG WinQueryWindowULong(HWND hwnd, LONG index);
BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG value);
USHORT WinQueryWindowUShort(HWND hwnd, LONG index);
BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT value);
BOOL WinSetWindowBits(HWND hwnd, LONG index, ULONG data, ULONG mask);

// Text.
BOOL WinSetWindowText(HWND hwnd, PCSZ text);
// Copies at most cch - 1 characters and a terminator; returns the count.
LONG WinQueryWindowText(HWND hwnd, LONG cch, PCH buffer);
LONG WinQueryWindowTextLength(HWND hwnd);
BOOL WinSetDlgItemText(HWND dlg, ULONG id, PCSZ text);
ULONG WinQueryDlgItemText(HWND dlg, ULONG id, LONG cch, PSZ buffer);
LONG WinQueryDlgItemTextLength(HWND dlg, ULONG id);
BOOL WinSetDlgItemShort(HWND dlg, ULONG id, USHORT value, BOOL isSigned);
BOOL WinQueryDlgItemShort(HWND dlg, ULONG id, PSHORT result, BOOL isSigned);
MRESULT WinSendDlgItemMsg(HWND dlg, ULONG id, ULONG msg, MPARAM mp1, MPARAM mp2);

// State.
BOOL WinEnableWindow(HWND hwnd, BOOL enable);
BOOL WinIsWindowEnabled(HWND hwnd);
BOOL WinShowWindow(HWND hwnd, BOOL show);
BOOL WinIsWindowVisible(HWND hwnd);
BOOL WinEnableWindowUpdate(HWND hwnd, BOOL enable);
BOOL WinIsWindowUpdateEnabled(HWND hwnd);
BOOL WinInvalidateRect(HWND hwnd, PRECTL rect, BOOL includeChildren);
BOOL WinUpdateWindow(HWND hwnd);
BOOL WinEnableControl(HWND dlg, ULONG id, BOOL enable);

// Focus and activation: one focus window and one active top-level window.
BOOL WinSetFocus(HWND desktop, HWND hwnd);
HWND WinQueryFocus(HWND desktop);
BOOL WinSetActiveWindow(HWND desktop, HWND hwnd);
HWND WinQueryActiveWindow(HWND desktop);

// Position and size, in pixels, origin at the bottom left of the parent.
struct SWP {
  ULONG fl;
  LONG cy;
  LONG cx;
  LONG y;
  LONG x;
  HWND hwndInsertBehind;
  HWND hwnd;
  ULONG ulReserved1;
  ULONG ulReserved2;
};
using PSWP = SWP*;
inline constexpr ULONG SWP_SIZE = 0x0001;
inline constexpr ULONG SWP_MOVE = 0x0002;
inline constexpr ULONG SWP_ZORDER = 0x0004;
inline constexpr ULONG SWP_SHOW = 0x0008;
inline constexpr ULONG SWP_HIDE = 0x0010;
inline constexpr ULONG SWP_NOREDRAW = 0x0020;
inline constexpr ULONG SWP_NOADJUST = 0x0040;
inline constexpr ULONG SWP_ACTIVATE = 0x0080;
inline constexpr ULONG SWP_DEACTIVATE = 0x0100;
inline constexpr ULONG SWP_MINIMIZE = 0x0400;
inline constexpr ULONG SWP_MAXIMIZE = 0x0800;
inline constexpr ULONG SWP_RESTORE = 0x1000;
inline constexpr ULONG SWP_FOCUSACTIVATE = 0x2000;
inline constexpr ULONG SWP_FOCUSDEACTIVATE = 0x4000;

// Moves, sizes, shows, activates, minimizes, maximizes or restores. Sends
// WM_ADJUSTWINDOWPOS (mp1 = SWP*, which the window may change), then
// WM_WINDOWPOSCHANGED (mp1 = SWP[2]: new and old) and, when the size
// changed, WM_SIZE (old size in mp1, new in mp2). Minimize and maximize
// keep the restore rectangle; restore returns to it.
BOOL WinSetWindowPos(HWND hwnd, HWND behind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
// The current rectangle; fl carries SWP_MINIMIZE or SWP_MAXIMIZE when the
// window is in that state.
BOOL WinQueryWindowPos(HWND hwnd, PSWP swp);
BOOL WinQueryWindowRect(HWND hwnd, PRECTL rect);
BOOL WinMapWindowPoints(HWND from, HWND to, PPOINTL points, LONG count);
// The restore rectangle of a minimized or maximized window (its current
// rectangle otherwise); our own addition.
BOOL WinQueryRestorePos(HWND hwnd, PSWP swp);

// Where the shell would place a new top-level window.
BOOL WinQueryTaskSizePos(HAB hab, ULONG reserved, PSWP swp);

struct TRACKINFO {
  LONG cxBorder;
  LONG cyBorder;
  LONG cxGrid;
  LONG cyGrid;
  LONG cxKeyboard;
  LONG cyKeyboard;
  RECTL rclTrack;
  RECTL rclBoundary;
  POINTL ptlMinTrackSize;
  POINTL ptlMaxTrackSize;
  ULONG fs;
};
using PTRACKINFO = TRACKINFO*;

// System values.
inline constexpr LONG SV_CXSCREEN = 20;
inline constexpr LONG SV_CYSCREEN = 21;
inline constexpr LONG SV_CXVSCROLL = 22;
inline constexpr LONG SV_CYHSCROLL = 23;
inline constexpr LONG SV_CYTITLEBAR = 24;
inline constexpr LONG SV_CXSIZEBORDER = 25;
inline constexpr LONG SV_CYSIZEBORDER = 26;
inline constexpr LONG SV_CXDLGFRAME = 27;
inline constexpr LONG SV_CYDLGFRAME = 28;
inline constexpr LONG SV_CYMENU = 29;
inline constexpr LONG SV_CXBORDER = 30;
inline constexpr LONG SV_CYBORDER = 31;
inline constexpr LONG SV_CXMINMAXBUTTON = 32;
inline constexpr LONG SV_CYMINMAXBUTTON = 33;
inline constexpr LONG SV_CXPOINTER = 34;
inline constexpr LONG SV_CYPOINTER = 35;
LONG WinQuerySysValue(HWND desktop, LONG index);

// Pointers.
inline constexpr LONG SPTR_ARROW = 1;
inline constexpr LONG SPTR_TEXT = 2;
inline constexpr LONG SPTR_WAIT = 3;
inline constexpr LONG SPTR_SIZE = 4;
inline constexpr LONG SPTR_MOVE = 5;
inline constexpr LONG SPTR_ILLEGAL = 18;
HPOINTER WinQuerySysPointer(HWND desktop, LONG id, BOOL copy);
BOOL WinSetPointer(HWND desktop, HPOINTER pointer);
HPOINTER WinQueryPointer(HWND desktop);
// Pointer resources of the program (see pm::registerPointer); 0 when missing.
HPOINTER WinLoadPointer(HWND desktop, HMODULE module, ULONG id);
BOOL WinDestroyPointer(HPOINTER pointer);
BOOL WinQueryPointerPos(HWND desktop, PPOINTL point);

// Alarms.
inline constexpr ULONG WA_WARNING = 0;
inline constexpr ULONG WA_NOTE = 1;
inline constexpr ULONG WA_ERROR = 2;
BOOL WinAlarm(HWND desktop, ULONG style);

// ----------------------------------------------- presentation parameters
inline constexpr ULONG PP_FOREGROUNDCOLOR = 1;
inline constexpr ULONG PP_BACKGROUNDCOLOR = 3;
inline constexpr ULONG PP_HILITEFOREGROUNDCOLOR = 5;
inline constexpr ULONG PP_HILITEBACKGROUNDCOLOR = 7;
inline constexpr ULONG PP_DISABLEDFOREGROUNDCOLOR = 9;
inline constexpr ULONG PP_BORDERCOLOR = 13;
inline constexpr ULONG PP_FONTNAMESIZE = 15;
inline constexpr ULONG PP_FONTHANDLE = 17;
inline constexpr ULONG QPF_NOINHERIT = 0x0001;
inline constexpr ULONG QPF_ID1COLORINDEX = 0x0002;
inline constexpr ULONG QPF_ID2COLORINDEX = 0x0004;
inline constexpr ULONG QPF_PURERGBCOLOR = 0x0008;

// Sets a parameter and sends WM_PRESPARAMCHANGED (mp1 = id) to the window.
BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cb, const void* value);
// The first of id1, id2 that the window (or, without QPF_NOINHERIT, one of
// its owners) carries: copies at most cbBuf bytes and returns the count
// copied, 0 when none is found.
ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG foundId, ULONG cbBuf, PVOID buffer,
                        ULONG options);
BOOL WinRemovePresParam(HWND hwnd, ULONG id);

// A PRESPARAMS block for WinCreateWindow: cb, then PARAM records.
struct PARAM {
  ULONG id;
  ULONG cb;
  BYTE ab[1];
};
struct PRESPARAMS {
  ULONG cb;
  PARAM aparam[1];
};

// ------------------------------------------------------------------ frame
inline constexpr ULONG FID_SYSMENU = 0x8002;
inline constexpr ULONG FID_TITLEBAR = 0x8003;
inline constexpr ULONG FID_MINMAX = 0x8004;
inline constexpr ULONG FID_MENU = 0x8005;
inline constexpr ULONG FID_VERTSCROLL = 0x8006;
inline constexpr ULONG FID_HORZSCROLL = 0x8007;
inline constexpr ULONG FID_CLIENT = 0x8008;

inline constexpr ULONG FCF_TITLEBAR = 0x00000001;
inline constexpr ULONG FCF_SYSMENU = 0x00000002;
inline constexpr ULONG FCF_MENU = 0x00000004;
inline constexpr ULONG FCF_SIZEBORDER = 0x00000008;
inline constexpr ULONG FCF_MINBUTTON = 0x00000010;
inline constexpr ULONG FCF_MAXBUTTON = 0x00000020;
inline constexpr ULONG FCF_MINMAX = FCF_MINBUTTON | FCF_MAXBUTTON;
inline constexpr ULONG FCF_VERTSCROLL = 0x00000040;
inline constexpr ULONG FCF_HORZSCROLL = 0x00000080;
inline constexpr ULONG FCF_DLGBORDER = 0x00000100;
inline constexpr ULONG FCF_BORDER = 0x00000200;
inline constexpr ULONG FCF_SHELLPOSITION = 0x00000400;
inline constexpr ULONG FCF_TASKLIST = 0x00000800;
inline constexpr ULONG FCF_NOBYTEALIGN = 0x00001000;
inline constexpr ULONG FCF_NOMOVEWITHOWNER = 0x00002000;
inline constexpr ULONG FCF_ICON = 0x00004000;
inline constexpr ULONG FCF_ACCELTABLE = 0x00008000;
inline constexpr ULONG FCF_SYSMODAL = 0x00010000;
inline constexpr ULONG FCF_AUTOICON = 0x00020000;
inline constexpr ULONG FCF_HIDEBUTTON = 0x00040000;
inline constexpr ULONG FCF_STANDARD = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_MINMAX |
                                      FCF_ICON | FCF_ACCELTABLE | FCF_SHELLPOSITION | FCF_TASKLIST;

// Frame styles (the low word of a frame's style).
inline constexpr ULONG FS_ICON = 0x0001;
inline constexpr ULONG FS_ACCELTABLE = 0x0002;
inline constexpr ULONG FS_SHELLPOSITION = 0x0004;
inline constexpr ULONG FS_TASKLIST = 0x0008;
inline constexpr ULONG FS_NOBYTEALIGN = 0x0010;
inline constexpr ULONG FS_NOMOVEWITHOWNER = 0x0020;
inline constexpr ULONG FS_SYSMODAL = 0x0040;
inline constexpr ULONG FS_DLGBORDER = 0x0080;
inline constexpr ULONG FS_BORDER = 0x0100;
inline constexpr ULONG FS_SCREENALIGN = 0x0200;
inline constexpr ULONG FS_MOUSEALIGN = 0x0400;
inline constexpr ULONG FS_SIZEBORDER = 0x0800;
inline constexpr ULONG FS_AUTOICON = 0x1000;
inline constexpr ULONG FS_NOBORDER = 0x2000;

struct FRAMECDATA {
  USHORT cb;
  ULONG flCreateFlags;
  USHORT hmodResources;
  USHORT idResources;
};
using PFRAMECDATA = FRAMECDATA*;

// Converts between a frame rectangle and its client rectangle: with
// fClient TRUE the given frame rectangle becomes the client's, otherwise
// the given client rectangle becomes the frame's.
BOOL WinCalcFrameRect(HWND frame, PRECTL rect, BOOL fClient);

// --------------------------------------------------------------- dialogs
inline constexpr ULONG DID_OK = 1;
inline constexpr ULONG DID_CANCEL = 2;
inline constexpr ULONG DID_ERROR = 0xFFFF;

inline constexpr ULONG DLGC_ENTRYFIELD = 0x0001;
inline constexpr ULONG DLGC_BUTTON = 0x0002;
inline constexpr ULONG DLGC_RADIOBUTTON = 0x0004;
inline constexpr ULONG DLGC_STATIC = 0x0008;
inline constexpr ULONG DLGC_DEFAULT = 0x0010;
inline constexpr ULONG DLGC_PUSHBUTTON = 0x0020;
inline constexpr ULONG DLGC_CHECKBOX = 0x0040;
inline constexpr ULONG DLGC_SCROLLBAR = 0x0080;
inline constexpr ULONG DLGC_MENU = 0x0100;
inline constexpr ULONG DLGC_TABONCLICK = 0x0200;
inline constexpr ULONG DLGC_MLE = 0x0400;

// Loads a dialog template of the program (hmod 0) as a window: the dialog
// frame, its controls, then WM_INITDLG (mp1 = the first tab stop, mp2 =
// createParams). The dialog procedure handles every message first and
// hands the rest to WinDefDlgProc. 0 when the template is missing or the
// procedure refused WM_INITDLG.
HWND WinLoadDlg(HWND parent, HWND owner, PFNWP dlgProc, HMODULE hmod, ULONG idDlg, PVOID createParams);
// Runs a loaded dialog modally: disables its owner's frame, runs a message
// loop on the calling thread until WinDismissDlg, enables the owner again.
ULONG WinProcessDlg(HWND dlg);
// WinLoadDlg, WinProcessDlg and WinDestroyWindow in one; DID_ERROR when the
// dialog could not be loaded.
ULONG WinDlgBox(HWND parent, HWND owner, PFNWP dlgProc, HMODULE hmod, ULONG idDlg, PVOID createParams);
BOOL WinDismissDlg(HWND dlg, ULONG result);
MRESULT WinDefDlgProc(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2);

// ------------------------------------------------------------------ menus
inline constexpr USHORT MIT_END = 0xFFFF;
inline constexpr USHORT MIT_NONE = 0xFFFF;
inline constexpr USHORT MIT_ERROR = 0xFFFF;
inline constexpr USHORT MIA_NODISMISS = 0x0020;
inline constexpr USHORT MIA_FRAMED = 0x1000;
inline constexpr USHORT MIA_CHECKED = 0x2000;
inline constexpr USHORT MIA_DISABLED = 0x4000;
inline constexpr USHORT MIA_HILITED = 0x8000;
inline constexpr USHORT MIS_TEXT = 0x0001;
inline constexpr USHORT MIS_SUBMENU = 0x0010;
inline constexpr USHORT MIS_SEPARATOR = 0x0004;

inline constexpr ULONG MM_INSERTITEM = 0x0180;
inline constexpr ULONG MM_DELETEITEM = 0x0181;
inline constexpr ULONG MM_QUERYITEM = 0x0182;
inline constexpr ULONG MM_SETITEM = 0x0183;
inline constexpr ULONG MM_QUERYITEMCOUNT = 0x0184;
inline constexpr ULONG MM_STARTMENUMODE = 0x0185;
inline constexpr ULONG MM_ENDMENUMODE = 0x0186;
inline constexpr ULONG MM_REMOVEITEM = 0x0188;
inline constexpr ULONG MM_SELECTITEM = 0x0189;
inline constexpr ULONG MM_QUERYSELITEMID = 0x018A;
inline constexpr ULONG MM_QUERYITEMTEXT = 0x018B;
inline constexpr ULONG MM_QUERYITEMTEXTLENGTH = 0x018C;
inline constexpr ULONG MM_SETITEMHANDLE = 0x018D;
inline constexpr ULONG MM_SETITEMTEXT = 0x018E;
inline constexpr ULONG MM_ITEMPOSITIONFROMID = 0x018F;
inline constexpr ULONG MM_ITEMIDFROMPOSITION = 0x0190;
inline constexpr ULONG MM_QUERYITEMATTR = 0x0191;
inline constexpr ULONG MM_SETITEMATTR = 0x0192;
inline constexpr ULONG MM_ISITEMVALID = 0x0193;

struct MENUITEM {
  SHORT iPosition;
  USHORT afStyle;
  USHORT afAttribute;
  USHORT id;
  HWND hwndSubMenu;
  ULONGPTR hItem;
};
using PMENUITEM = MENUITEM*;

// A popup menu from a menu template of the program, owned by `owner`
// (hidden until WinPopupMenu shows it); 0 when the template is missing. A
// frame created with FCF_MENU gets its menu bar (FID_MENU) itself.
HWND WinLoadMenu(HWND owner, HMODULE hmod, ULONG idMenu);

inline constexpr ULONG PU_POSITIONONITEM = 0x0001;
inline constexpr ULONG PU_HCONSTRAIN = 0x0002;
inline constexpr ULONG PU_VCONSTRAIN = 0x0004;
inline constexpr ULONG PU_NONE = 0x0000;
inline constexpr ULONG PU_MOUSEBUTTON1DOWN = 0x0008;
inline constexpr ULONG PU_MOUSEBUTTON2DOWN = 0x0010;
inline constexpr ULONG PU_MOUSEBUTTON3DOWN = 0x0018;
inline constexpr ULONG PU_SELECTITEM = 0x0020;
inline constexpr ULONG PU_MOUSEBUTTON1 = 0x0040;
inline constexpr ULONG PU_MOUSEBUTTON2 = 0x0080;
inline constexpr ULONG PU_MOUSEBUTTON3 = 0x0100;
inline constexpr ULONG PU_KEYBOARD = 0x0200;
// Shows a popup menu at (x, y) of the parent; the chosen item's
// WM_COMMAND (CMDSRC_MENU) is posted to the owner. Returns at once.
BOOL WinPopupMenu(HWND parent, HWND owner, HWND menu, LONG x, LONG y, LONG idItem, ULONG options);

// ----------------------------------------------------------- accelerators

// An accelerator: a key that a frame turns into a command before the
// window with the focus sees it. `key` is a character (AF_CHAR; letters
// match in either case) or a virtual key (AF_VIRTUALKEY); AF_SHIFT,
// AF_CONTROL and AF_ALT must be held exactly as given.
inline constexpr USHORT AF_CHAR = 0x0001;
inline constexpr USHORT AF_VIRTUALKEY = 0x0002;
inline constexpr USHORT AF_SCANCODE = 0x0004;
inline constexpr USHORT AF_SHIFT = 0x0008;
inline constexpr USHORT AF_CONTROL = 0x0010;
inline constexpr USHORT AF_ALT = 0x0020;
inline constexpr USHORT AF_LONEKEY = 0x0040;
inline constexpr USHORT AF_SYSCOMMAND = 0x0100;  // WM_SYSCOMMAND instead of WM_COMMAND
inline constexpr USHORT AF_HELP = 0x0200;        // WM_HELP instead of WM_COMMAND

struct ACCEL {
  USHORT fs;
  USHORT key;
  USHORT cmd;
};
using PACCEL = ACCEL*;
struct ACCELTABLE {
  USHORT cAccel;
  USHORT codepage;
  ACCEL aaccel[1];  // cAccel of them
};
using PACCELTABLE = ACCELTABLE*;
using HACCEL = LHANDLE;

// A table from the program's accelerator table resource; 0 when there is
// none. A frame created with FCF_ACCELTABLE loads the table of its
// resource id itself, and so does a dialog on the desktop loaded from a
// template (our own); such a table goes with its frame.
HACCEL WinLoadAccelTable(HAB hab, HMODULE hmod, ULONG idAccelTable);
HACCEL WinCreateAccelTable(HAB hab, const ACCELTABLE* table);
// FALSE for a stale handle; a frame that still uses the table loses it.
BOOL WinDestroyAccelTable(HACCEL haccel);
// Gives the frame (a frame or dialog window) the table; 0 takes it away.
BOOL WinSetAccelTable(HAB hab, HACCEL haccel, HWND hwndFrame);
HACCEL WinQueryAccelTable(HAB hab, HWND hwndFrame);
// Rewrites a key going down (WM_CHAR) that the table holds into the
// table's WM_COMMAND (CMDSRC_ACCELERATOR), WM_SYSCOMMAND or WM_HELP for
// `hwnd`; TRUE when it did. A command whose menu item of the frame or
// whose control in it is disabled (or hidden) is not translated, so the
// key does what its button or item does, and nothing while they cannot.
// WinGetMsg and WinPeekMsg send WM_TRANSLATEACCEL for every key going
// down; a window passes it on to its parent, and a frame tries its table.
BOOL WinTranslateAccel(HAB hab, HWND hwnd, HACCEL haccel, PQMSG pqmsg);

// ------------------------------------------------------------ message box
inline constexpr ULONG MB_OK = 0x0000;
inline constexpr ULONG MB_OKCANCEL = 0x0001;
inline constexpr ULONG MB_RETRYCANCEL = 0x0002;
inline constexpr ULONG MB_ABORTRETRYIGNORE = 0x0003;
inline constexpr ULONG MB_YESNO = 0x0004;
inline constexpr ULONG MB_YESNOCANCEL = 0x0005;
inline constexpr ULONG MB_CANCEL = 0x0006;
inline constexpr ULONG MB_ENTER = 0x0007;
inline constexpr ULONG MB_ENTERCANCEL = 0x0008;
inline constexpr ULONG MB_NOICON = 0x0000;
inline constexpr ULONG MB_ICONQUESTION = 0x0010;
inline constexpr ULONG MB_WARNING = 0x0020;
inline constexpr ULONG MB_ICONEXCLAMATION = 0x0020;
inline constexpr ULONG MB_INFORMATION = 0x0030;
inline constexpr ULONG MB_ICONASTERISK = 0x0030;
inline constexpr ULONG MB_ICONHAND = 0x0040;
inline constexpr ULONG MB_ERROR = 0x0040;
inline constexpr ULONG MB_DEFBUTTON1 = 0x0000;
inline constexpr ULONG MB_DEFBUTTON2 = 0x0100;
inline constexpr ULONG MB_DEFBUTTON3 = 0x0200;
inline constexpr ULONG MB_APPLMODAL = 0x0000;
inline constexpr ULONG MB_SYSTEMMODAL = 0x1000;
inline constexpr ULONG MB_MOVEABLE = 0x4000;

inline constexpr ULONG MBID_OK = 1;
inline constexpr ULONG MBID_CANCEL = 2;
inline constexpr ULONG MBID_ABORT = 3;
inline constexpr ULONG MBID_RETRY = 4;
inline constexpr ULONG MBID_IGNORE = 5;
inline constexpr ULONG MBID_YES = 6;
inline constexpr ULONG MBID_NO = 7;
inline constexpr ULONG MBID_HELP = 8;
inline constexpr ULONG MBID_ENTER = 9;
inline constexpr ULONG MBID_ERROR = 0xFFFF;

// Shows a modal message box owned by `owner` (HWND_DESKTOP for none) and
// returns the MBID of the button pressed; Escape answers MBID_CANCEL where
// there is a Cancel button, MBID_NO for Yes/No.
ULONG WinMessageBox(HWND parent, HWND owner, PCSZ text, PCSZ title, ULONG idWindow, ULONG style);

// ------------------------------------------------------------ Window List
struct SWCNTRL {
  HWND hwnd;
  HWND hwndIcon;
  LHANDLE hprog;
  PID idProcess;
  ULONG idSession;
  ULONG uchVisibility;
  ULONG fbJump;
  CHAR szSwtitle[CCHMAXPATH];
  ULONG bProgType;
};
using PSWCNTRL = SWCNTRL*;
inline constexpr ULONG SWL_VISIBLE = 0x04;
inline constexpr ULONG SWL_INVISIBLE = 0x01;
inline constexpr ULONG SWL_GRAYED = 0x02;
inline constexpr ULONG SWL_JUMPABLE = 0x02;
inline constexpr ULONG SWL_NOTJUMPABLE = 0x01;

HSWITCH WinAddSwitchEntry(PSWCNTRL entry);
// The entry of the window (pid 0 = any process); 0 when there is none.
HSWITCH WinQuerySwitchHandle(HWND hwnd, PID pid);
// 0 on success.
ULONG WinRemoveSwitchEntry(HSWITCH hsw);
ULONG WinQuerySwitchEntry(HSWITCH hsw, PSWCNTRL entry);

// -------------------------------------------------------------- clipboard
inline constexpr ULONG CF_TEXT = 1;
inline constexpr ULONG CFI_POINTER = 0x0400;
// One thread at a time has the clipboard open; its openings nest, and an
// open from another thread waits until the last of them is closed. The
// other clipboard calls fail on a thread that does not have it open.
BOOL WinOpenClipbrd(HAB hab);
BOOL WinCloseClipbrd(HAB hab);
BOOL WinEmptyClipbrd(HAB hab);
// For CF_TEXT, data is a pointer to a NUL-terminated text that the
// clipboard copies.
BOOL WinSetClipbrdData(HAB hab, ULONGPTR data, ULONG format, ULONG flags);
// For CF_TEXT, a pointer to the clipboard's text, valid until the clipboard
// is closed; 0 when there is none.
ULONGPTR WinQueryClipbrdData(HAB hab, ULONG format);

// ------------------------------------------------------------------- help
struct HELPINIT {
  ULONG cb;
  ULONG ulReturnCode;
  PSZ pszTutorialName;
  PVOID phtHelpTable;  // a help table id as (PVOID)(0xFFFF0000 | id)
  HMODULE hmodHelpTableModule;
  HMODULE hmodAccelActionBarModule;
  ULONG idAccelTable;
  ULONG idActionBar;
  PSZ pszHelpWindowTitle;
  ULONG fShowPanelId;
  PSZ pszHelpLibraryName;
};
using PHELPINIT = HELPINIT*;
inline constexpr ULONG CMIC_HIDE_PANEL_ID = 0;
// Sent to a help instance: HM_HELP_CONTENTS and HM_HELP_INDEX open the help
// window on the list of panels (in the library's order, or by title),
// HM_DISPLAY_HELP (mp1: a panel number) on that panel. Each answers 0, or
// an HMERR_* code.
inline constexpr ULONG HM_HELP_CONTENTS = 0x0F01;
inline constexpr ULONG HM_DISPLAY_HELP = 0x0F02;
inline constexpr ULONG HM_HELP_INDEX = 0x0F03;
inline constexpr ULONG HM_ERROR = 0x0F0E;
// Why the help manager failed: in HELPINIT.ulReturnCode after
// WinCreateHelpInstance, or as the answer to HM_DISPLAY_HELP.
inline constexpr ULONG HMERR_OPEN_LIB_FILE = 0x1001;  // the library is not found or unreadable
inline constexpr ULONG HMERR_BAD_LIB_FILE = 0x1002;   // the file is not a help library
inline constexpr ULONG HMERR_NO_SUCH_PANEL = 0x1003;  // the library has no such panel
// Creates a help instance (a window of the calling thread) with our help
// library, found by a name with a "/" as it stands, else beside the
// program, in its installed data folder (../share/quillet), in
// $QUILLET_HELP_DIR or in the current directory. 0 when no
// instance can be made (no HELPINIT, no message queue). A library that is
// missing or broken gives an instance all the same, with ulReturnCode set
// (HMERR_*), which the program destroys; 0 there means the library is loaded.
HWND WinCreateHelpInstance(HAB hab, PHELPINIT init);
BOOL WinDestroyHelpInstance(HWND help);
BOOL WinAssociateHelpInstance(HWND help, HWND frame);
inline PVOID PHELPTABLEFROMID(ULONG id) {
  return reinterpret_cast<PVOID>(static_cast<uintptr_t>(0xFFFF0000u | id));
}

// ------------------------------------------------------------ file dialog
inline constexpr ULONG FDS_CENTER = 0x00000001;
inline constexpr ULONG FDS_CUSTOM = 0x00000002;
inline constexpr ULONG FDS_FILTERUNION = 0x00000004;
inline constexpr ULONG FDS_HELPBUTTON = 0x00000008;
inline constexpr ULONG FDS_APPLYBUTTON = 0x00000010;
inline constexpr ULONG FDS_PRELOAD_VOLINFO = 0x00000020;
inline constexpr ULONG FDS_MODELESS = 0x00000040;
inline constexpr ULONG FDS_INCLUDE_EAS = 0x00000080;
inline constexpr ULONG FDS_OPEN_DIALOG = 0x00000100;
inline constexpr ULONG FDS_SAVEAS_DIALOG = 0x00000200;
inline constexpr ULONG FDS_MULTIPLESEL = 0x00000400;
inline constexpr ULONG FDS_ENABLEFILELB = 0x00000800;

inline constexpr ULONG DID_FILENAME_TXT = 257;
inline constexpr ULONG DID_FILENAME_ED = 258;
inline constexpr ULONG DID_DRIVE_TXT = 259;
inline constexpr ULONG DID_DRIVE_CB = 260;
inline constexpr ULONG DID_FILTER_TXT = 261;
inline constexpr ULONG DID_FILTER_CB = 262;
inline constexpr ULONG DID_DIRECTORY_TXT = 263;
inline constexpr ULONG DID_DIRECTORY_LB = 264;
inline constexpr ULONG DID_FILES_TXT = 265;
inline constexpr ULONG DID_FILES_LB = 266;

struct FILEDLG {
  ULONG cbSize;
  ULONG fl;
  ULONG ulUser;
  LONG lReturn;
  LONG lSRC;
  PSZ pszTitle;
  PSZ pszOKButton;
  PFNWP pfnDlgProc;
  PSZ pszIType;
  PSZ* papszITypeList;
  PSZ pszIDrive;
  PSZ* papszIDriveList;
  HMODULE hMod;
  CHAR szFullFile[CCHMAXPATH];
  PSZ* papszFQFilename;
  ULONG ulFQFCount;
  USHORT usDlgId;
  SHORT x;
  SHORT y;
  SHORT sEAType;
};
using PFILEDLG = FILEDLG*;
// Runs the file dialog modally: the "drives" (the file-system root and the
// home directory), the directories and files of the directory in
// szFullFile, filtered by its mask. With FDS_CUSTOM the template usDlgId of
// the program is used and pfnDlgProc sees every message first. Returns the
// dialog's handle (no longer valid) or 0 when it could not be shown;
// lReturn is DID_OK or DID_CANCEL and szFullFile the chosen file.
HWND WinFileDlg(HWND parent, HWND owner, PFILEDLG fileDlg);
MRESULT WinDefFileDlgProc(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2);
inline constexpr ULONG FDM_FILTER = WM_USER + 40;
inline constexpr ULONG FDM_VALIDATE = WM_USER + 41;
inline constexpr ULONG FDM_ERROR = WM_USER + 42;

// ---------------------------------------------------- shell objects
inline constexpr ULONG CO_FAILIFEXISTS = 0;
inline constexpr ULONG CO_REPLACEIFEXISTS = 1;
inline constexpr ULONG CO_UPDATEIFEXISTS = 2;
// "WPFolder" makes the folder `title` in the directory `location`;
// "WPColorPalette" and "WPFontPalette" ask the display driver to show its
// colour or font palette. 0 on failure (a folder that already exists with
// CO_FAILIFEXISTS among them).
HOBJECT WinCreateObject(PCSZ className, PCSZ title, PCSZ setup, PCSZ location, ULONG flags);

// -------------------------------------------------------- keys (WM_CHAR)
// mp1: fs in the low word, repeat count and scan code in the high word;
// mp2: the character in the low word, the virtual key in the high word.
// The character is a Unicode code point, whatever the encoding of the
// window it is typed into; one beyond U+FFFF (which never comes with a
// virtual key) fills both words as its UTF-16 pair, so that no low word
// alone reads as another character. pm::keyCharacter reads either form.
inline constexpr USHORT KC_NONE = 0x0000;
inline constexpr USHORT KC_CHAR = 0x0001;
inline constexpr USHORT KC_VIRTUALKEY = 0x0002;
inline constexpr USHORT KC_SCANCODE = 0x0004;
inline constexpr USHORT KC_SHIFT = 0x0008;
inline constexpr USHORT KC_CTRL = 0x0010;
inline constexpr USHORT KC_ALT = 0x0020;
inline constexpr USHORT KC_KEYUP = 0x0040;
inline constexpr USHORT KC_PREVDOWN = 0x0080;
inline constexpr USHORT KC_LONEKEY = 0x0100;
inline constexpr USHORT KC_DEADKEY = 0x0200;
inline constexpr USHORT KC_COMPOSITE = 0x0400;
inline constexpr USHORT KC_INVALIDCOMP = 0x0800;

inline constexpr USHORT VK_BUTTON1 = 0x01;
inline constexpr USHORT VK_BUTTON2 = 0x02;
inline constexpr USHORT VK_BUTTON3 = 0x03;
inline constexpr USHORT VK_BREAK = 0x04;
inline constexpr USHORT VK_BACKSPACE = 0x05;
inline constexpr USHORT VK_TAB = 0x06;
inline constexpr USHORT VK_BACKTAB = 0x07;
inline constexpr USHORT VK_NEWLINE = 0x08;
inline constexpr USHORT VK_SHIFT = 0x09;
inline constexpr USHORT VK_CTRL = 0x0A;
inline constexpr USHORT VK_ALT = 0x0B;
inline constexpr USHORT VK_ALTGRAF = 0x0C;
inline constexpr USHORT VK_PAUSE = 0x0D;
inline constexpr USHORT VK_CAPSLOCK = 0x0E;
inline constexpr USHORT VK_ESC = 0x0F;
inline constexpr USHORT VK_SPACE = 0x10;
inline constexpr USHORT VK_PAGEUP = 0x11;
inline constexpr USHORT VK_PAGEDOWN = 0x12;
inline constexpr USHORT VK_END = 0x13;
inline constexpr USHORT VK_HOME = 0x14;
inline constexpr USHORT VK_LEFT = 0x15;
inline constexpr USHORT VK_UP = 0x16;
inline constexpr USHORT VK_RIGHT = 0x17;
inline constexpr USHORT VK_DOWN = 0x18;
inline constexpr USHORT VK_PRINTSCRN = 0x19;
inline constexpr USHORT VK_INSERT = 0x1A;
inline constexpr USHORT VK_DELETE = 0x1B;
inline constexpr USHORT VK_SCRLLOCK = 0x1C;
inline constexpr USHORT VK_NUMLOCK = 0x1D;
inline constexpr USHORT VK_ENTER = 0x1E;
inline constexpr USHORT VK_SYSRQ = 0x1F;
inline constexpr USHORT VK_F1 = 0x20;
inline constexpr USHORT VK_F2 = 0x21;
inline constexpr USHORT VK_F3 = 0x22;
inline constexpr USHORT VK_F4 = 0x23;
inline constexpr USHORT VK_F5 = 0x24;
inline constexpr USHORT VK_F6 = 0x25;
inline constexpr USHORT VK_F7 = 0x26;
inline constexpr USHORT VK_F8 = 0x27;
inline constexpr USHORT VK_F9 = 0x28;
inline constexpr USHORT VK_F10 = 0x29;
inline constexpr USHORT VK_F11 = 0x2A;
inline constexpr USHORT VK_F12 = 0x2B;
inline constexpr USHORT VK_MENU = VK_F10;
inline constexpr USHORT VK_ENDDRAG = 0x2D;

namespace pm {

// The character of a WM_CHAR's mp2 (0 for none).
inline char32_t keyCharacter(MPARAM mp2) {
  char32_t lo = SHORT1FROMMP(mp2), hi = SHORT2FROMMP(mp2);
  if (lo >= 0xD800 && lo < 0xDC00 && hi >= 0xDC00 && hi < 0xE000)
    return 0x10000 + ((lo - 0xD800) << 10) + (hi - 0xDC00);
  return lo;
}
// A WM_CHAR's mp2 for a character and a virtual key.
inline MPARAM mpFromKey(char32_t ch, USHORT vk) {
  if (ch > 0xFFFF && ch <= 0x10FFFF) {
    char32_t v = ch - 0x10000;
    return MPFROM2SHORT(static_cast<USHORT>(0xD800 + (v >> 10)), static_cast<USHORT>(0xDC00 + (v & 0x3FF)));
  }
  return MPFROM2SHORT(static_cast<USHORT>(ch <= 0xFFFF ? ch : 0), vk);
}

// ------------------------------------------------ text encodings (our own)
// Every window holds its texts as bytes and knows their encoding: its
// window text, an entry field's or editor's text, and the items of a list
// or combination box. A window starts in UTF-8, the encoding of the
// program's own texts and of file names; a window that shows a module's
// record names or texts is set to the module's encoding.
//
// In a UTF-8 text the fields and editors move the cursor, select, delete
// and cut by whole characters, a text limit never cuts one, and a typed,
// pasted or dropped character the encoding cannot store is refused whole
// (EN_UNSTORABLE, MLN_UNSTORABLE). The clipboard's CF_TEXT is UTF-8 with
// CR LF line ends; a control converts what it copies and pastes.
//
// Sets the window's encoding: its text and editor text are read anew in
// it (the bytes stay), and list items inserted from now on are taken in
// it. An item keeps the encoding it came in with, also when LM_SETITEMTEXT
// replaces its text, so one list may show the names of several modules.
// Callable from any thread; FALSE for a stale handle.
BOOL setWindowEncoding(HWND hwnd, TextEncoding encoding);
// The window's encoding; UTF-8 for a stale handle.
TextEncoding queryWindowEncoding(HWND hwnd);

// ------------------------------------------------- accessibility (our own)
// What a screen reader says of a control: its own text names it, unless
// it is given a name (UTF-8), or a label (a static text) names it. A
// dialog's controls get theirs from the dialog's accessibility resource
// when it is loaded. FALSE for a stale handle.
BOOL setAccessibleName(HWND hwnd, const std::string& name);
BOOL setAccessibleLabel(HWND control, HWND label);

}  // namespace pm

// ------------------------------------------------------------ resources
// The program's resources (dialog templates, menus, pointers) are C++
// data registered with the layer; see platform/pm_resources.h.
