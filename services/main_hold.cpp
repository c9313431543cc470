/*
 * Keeps the user from disturbing the loaded module while a worker changes it. subClassWin puts
 * holdProc in front of the listed controls and saves their own procedures, to which holdProc
 * passes whatever it does not answer itself. disableButtons and enableButtons switch the buttons
 * and menus and set the held flag. The flag and the saved procedures are atomic because one thread
 * may set them while the window's thread reads them.
 */
#include "services/main_hold.h"

#include "resources/main_window_ids.h"
#include "services/search_globals.h"
#include "services/shell_globals.h"

namespace {

using namespace MainIds;

// A control of the main dialog the hold stands in front of, and its own
// procedure while it does.
struct HeldControl {
  ULONG id;
  // Mutable so that loops over const entries can store it. It is not cleared on release, so a
  // message still inside holdProc can reach the control's own procedure.
  mutable std::atomic<PFNWP> saved{nullptr};
};

HeldControl heldControls[] = {{kList}, {kEdit},   {kView},           {kAdd},       {kSearch}, {kDelete},
                              {kQuit}, {kStatus}, {kPreviousModule}, {kNextModule}};

// Buttons and menus the hold disables.
constexpr USHORT kButtons[] = {kEdit, kView, kAdd, kSearch, kDelete, kQuit, kPreviousModule, kNextModule};
constexpr USHORT kMenus[] = {kOptions, kSetModules};

std::atomic<bool> held{false};

const HeldControl* heldControl(HWND hwnd) {
  USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
  for (const HeldControl& c : heldControls)
    if (c.id == id) return &c;
  return nullptr;
}

MRESULT holdProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The main list's popup menu, its drag out and a file dropped on it work
// on the loaded module, which the worker changes.
bool refusedInput(USHORT id, ULONG msg) {
  return id == kList && held &&
         (msg == WM_CONTEXTMENU || msg == WM_BEGINDRAG || msg == DM_DRAGOVER || msg == DM_DROP);
}

MRESULT holdProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const HeldControl* c = heldControl(hwnd);
  PFNWP own = c ? c->saved.load() : nullptr;
  // Swallowed while busy, or the control would set its own pointer again.
  if (msg == WM_MOUSEMOVE && BUSY) {
    WinSetPointer(HWND_DESKTOP, newPointer ? newPointer : WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));
    return MRFROMLONG(TRUE);
  }
  // A drag over needs a drop code as its answer; for the other messages TRUE means handled.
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
  // The minimize/maximize buttons and system menu belong to the dialog's parent frame.
  HWND frame = WinQueryWindow(hwndDlg, QW_PARENT);
  WinEnableWindow(WinWindowFromID(frame, FID_MINMAX), enable);
  WinEnableWindow(WinWindowFromID(frame, FID_SYSMENU), enable);
  for (USHORT item : kMenus) setMenuDisabled(item, !enable);
}

}  // namespace

void subClassWin(HWND hwndDlg) {
  for (const HeldControl& c : heldControls) {
    HWND control = WinWindowFromID(hwndDlg, c.id);
    auto own = reinterpret_cast<PFNWP>(WinQueryWindowPtr(control, QWP_PFNWP));
    // Saving holdProc as a control's own procedure would make it call itself without end.
    if (!own || own == holdProc) continue;
    // Kept before the hold's procedure goes in, which finds it at once.
    c.saved.store(own);
    WinSubclassWindow(control, holdProc);
  }
}

void unSubClassWin(HWND hwndDlg) {
  for (const HeldControl& c : heldControls) {
    HWND control = WinWindowFromID(hwndDlg, c.id);
    PFNWP own = c.saved.load();
    // Restores only while holdProc is still in front, so a procedure installed later is not thrown
    // out.
    if (own && reinterpret_cast<PFNWP>(WinQueryWindowPtr(control, QWP_PFNWP)) == holdProc)
      WinSubclassWindow(control, own);
  }
}

void disableButtons(HWND hwndDlg) {
  // Set before the controls go off, and cleared only after they are back on, so commands are
  // refused during both changes.
  held = true;
  enableAll(hwndDlg, FALSE);
}

void enableButtons(HWND hwndDlg) {
  enableAll(hwndDlg, TRUE);
  held = false;
}

bool mainWindowHeld() { return held; }

// Judges the command alone; the caller must also ask mainWindowHeld.
bool refusedWhileHeld(USHORT command) {
  static constexpr USHORT kRefused[] = {
      kImportFile,     kSetModules,    kResize,     kReloadList,     kNextRecord,    kPreviousRecord,
      kDefaultModule,  kCopyRecord,    kMoveRecord, kSaveAll,        kImportDropped, kRecordHistory,
      kDeletedRecords, kHistoryLimits, kEdit,       kView,           kAdd,           kSearch,
      kFind,           kDelete,        kQuit,       kPreviousModule, kNextModule,
  };
  for (USHORT refused : kRefused)
    if (command == refused) return true;
  return false;
}
