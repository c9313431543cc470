#include "services/main_hold.h"

#include "services/search_globals.h"
#include "services/shell_globals.h"

std::atomic<PFNWP> oldProc1{nullptr}, oldProc2{nullptr}, oldProc3{nullptr}, oldProc4{nullptr},
    oldProc5{nullptr}, oldProc6{nullptr}, oldProc7{nullptr}, oldProc8{nullptr}, oldProc9{nullptr},
    oldProc10{nullptr};

namespace {

struct HeldControl {
  USHORT id;
  std::atomic<PFNWP>* saved;
};

const HeldControl kHeld[] = {
    {1000, &oldProc1}, {1001, &oldProc2}, {1002, &oldProc3}, {1003, &oldProc4}, {1004, &oldProc5},
    {1005, &oldProc6}, {1006, &oldProc7}, {1009, &oldProc8}, {1007, &oldProc9}, {1008, &oldProc10},
};

// Buttons and menus the hold disables.
constexpr USHORT kButtons[] = {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008};
constexpr USHORT kMenus[] = {100, 229};

std::atomic<bool> held{false};

const HeldControl* heldControl(HWND hwnd) {
  USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
  for (const HeldControl& c : kHeld)
    if (c.id == id) return &c;
  return nullptr;
}

MRESULT holdProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The main list's popup menu, its drag out and a file dropped on it work
// on the loaded module, which the worker changes.
bool refusedInput(USHORT id, ULONG msg) {
  return id == 1000 && held &&
         (msg == WM_CONTEXTMENU || msg == WM_BEGINDRAG || msg == DM_DRAGOVER || msg == DM_DROP);
}

MRESULT holdProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const HeldControl* c = heldControl(hwnd);
  PFNWP own = c ? c->saved->load() : nullptr;
  if (msg == WM_MOUSEMOVE && BUSY) {
    WinSetPointer(HWND_DESKTOP, newPointer ? newPointer
                                           : WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));
    return MRFROMLONG(TRUE);
  }
  if (c && refusedInput(c->id, msg))
    return msg == DM_DRAGOVER ? MRFROM2SHORT(DOR_NODROP, 0) : MRFROMLONG(TRUE);
  return own ? own(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void setMenuDisabled(USHORT item, bool off) {
  WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(item, TRUE),
             MPFROM2SHORT(MIA_DISABLED, off ? MIA_DISABLED : 0));
}

void enableAll(HWND hwndDlg, BOOL enable) {
  for (USHORT id : kButtons) WinEnableControl(hwndDlg, id, enable);
  HWND frame = WinQueryWindow(hwndDlg, QW_PARENT);
  WinEnableWindow(WinWindowFromID(frame, FID_MINMAX), enable);
  WinEnableWindow(WinWindowFromID(frame, FID_SYSMENU), enable);
  for (USHORT item : kMenus) setMenuDisabled(item, !enable);
}

}  // namespace

void subClassWin(HWND hwndDlg) {
  for (const HeldControl& c : kHeld) {
    HWND control = WinWindowFromID(hwndDlg, c.id);
    auto own = reinterpret_cast<PFNWP>(WinQueryWindowPtr(control, QWP_PFNWP));
    if (!own || own == holdProc) continue;
    // Kept before the hold's procedure goes in, which finds it at once.
    c.saved->store(own);
    WinSubclassWindow(control, holdProc);
  }
}

void unSubClassWin(HWND hwndDlg) {
  for (const HeldControl& c : kHeld) {
    HWND control = WinWindowFromID(hwndDlg, c.id);
    PFNWP own = c.saved->load();
    if (own && reinterpret_cast<PFNWP>(WinQueryWindowPtr(control, QWP_PFNWP)) == holdProc)
      WinSubclassWindow(control, own);
  }
}

void disableButtons(HWND hwndDlg) {
  held = true;
  enableAll(hwndDlg, FALSE);
}

void enableButtons(HWND hwndDlg) {
  enableAll(hwndDlg, TRUE);
  held = false;
}

bool mainWindowHeld() { return held; }

bool refusedWhileHeld(USHORT command) {
  switch (command) {
    case 99:    // import a file
    case 229:   // the module list
    case 391:   // resize
    case 470:   // reload the list
    case 597:   // next and previous record
    case 598:
    case 641:   // default module
    case 661:   // copy, move, export of the list's popup
    case 662:
    case 667:
    case 2001:  // import a dropped file
      return true;
    default:
      return command >= 1001 && command <= 1008;
  }
}
