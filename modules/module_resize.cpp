#include "modules/module_resize.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "resources/main_window_ids.h"
#include "resources/module_ids.h"
#include "services/current_module.h"
#include "services/main_hold.h"
#include "services/module_load.h"
#include "services/services.h"
#include "services/shell_globals.h"
#include "store/disk_space.h"
#include "store/fixed_string.h"
#include "store/record_store.h"
#include "store/resize.h"

int sModSize = 1;

namespace {

constexpr int kLargestKbytes = MAXTEXT / 1000;

std::atomic<bool> running{false};

// The menus that reach the module, the list and the help while a resize
// runs: Options, Settings, Set Modules and Help.
void enableMenus(bool enable) {
  for (USHORT item : {USHORT{100}, USHORT{120}, USHORT{229}, USHORT{479}}) {
    WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(item, TRUE),
               MPFROM2SHORT(MIA_DISABLED, enable ? 0 : MIA_DISABLED));
  }
}

void hold(HWND hwndDlg) {
  subClassWin(hwndDlg);
  disableButtons(hwndDlg);
  enableMenus(false);
}

void release(HWND hwndDlg) {
  enableMenus(true);
  enableButtons(hwndDlg);
  unSubClassWin(hwndDlg);
}

void attention(HWND owner, const char* title, const std::string& text) {
  WinMessageBox(HWND_DESKTOP, owner, text.c_str(), title, 0, MB_OK | MB_ICONEXCLAMATION);
}

// Tells the user why the module keeps its record length (or that the new
// one may not survive a crash).
void reportResult(HWND hwndDlg, ResizeResult result) {
  switch (result) {
    case ResizeResult::Done:
      break;
    case ResizeResult::Unreadable:
      openErrorMsg(hwndDlg);
      break;
    case ResizeResult::TooLong:
      DosBeep(1000, 100);
      attention(hwndDlg, "Error ...",
                "A record of this data file was changed meanwhile and no longer fits the size chosen. "
                "The data file was NOT resized.");
      break;
    case ResizeResult::Busy:
      attention(hwndDlg, "Attention!",
                "Another data file in this folder is being resized. The data file was NOT resized; try "
                "again when that has finished.");
      break;
    case ResizeResult::Failed:
      fileErrorMsg(hwndDlg, FileAccess::Write);
      break;
    case ResizeResult::NotDurable:
      DosBeep(1000, 100);
      attention(hwndDlg, "Attention!",
                "The data file was resized, but the disk did not confirm it: after a system crash it may "
                "have its former size.");
      break;
  }
}

// What the worker works from, taken on the main thread.
struct ResizeJob {
  HWND mainDlg;
  std::string module;  // the current module's path
  unsigned len;        // its record length
};

// The resize between the hold and its release: the free-space test, the
// measure, dialog 590, the new copy and the reload of the main list (by
// the main window).
void resizeCurrentModule(const ResizeJob& job) {
  HWND hwndDlg = job.mainDlg;
  const char* module = job.module.c_str();
  int64_t size = moduleFileSize(module);
  if (size < 0) {
    openErrorMsg(hwndDlg);
    return;
  }
  uint64_t total = 0, allocated = 0, available = 0;
  QueryDiskSpace(module, &total, &allocated, &available);
  uint64_t need = static_cast<uint64_t>(size) * 2 + INDEXSIZE;
  if (need >= available) {
    attention(
        hwndDlg, "Not enough disk space to accomplish task!",
        "You need at least " + std::to_string(need) + " bytes free and possibly more to resize this file.");
    return;
  }
  ModuleMeasure measure;
  if (!measureModule(module, &measure)) {
    openErrorMsg(hwndDlg);
    return;
  }
  sModSize = std::min(static_cast<int>(measure.longest / 1000) + 1, kLargestKbytes);
  if (newSizePrompt(hwndDlg, job.len) != 1) return;

  reportResult(hwndDlg, resizeModule(module, static_cast<unsigned>(sModSize)));
  WinSendMsg(hwndDlg, WM_RESIZED, MPFROMP(const_cast<char*>(module)), nullptr);
}

}  // namespace

MRESULT showResizedModule(HWND mainDlg, MPARAM mp1) {
  const char* module = static_cast<const char*>(mp1);
  if (!module) return MRFROMLONG(0);
  // The list and the record length come from the file, whatever became of
  // the resize.
  HWND list = WinWindowFromID(mainDlg, MainIds::kList);
  initLoad(list, module, currentModule());
  setStatus(mainDlg, module);
  WinPostMsg(list, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
  return MRFROMLONG(1);
}

void startResize(HWND hwndDlg) {
  if (running.exchange(true)) return;
  // The hold goes on before the worker starts, so that no command comes
  // in between.
  hold(hwndDlg);
  const Module& current = currentModule();
  auto* job = new ResizeJob{hwndDlg, current.datFile, current.FIXEDLEN};
  if (!pm::beginThread(resizeQNB, 16384, job)) {
    delete job;
    release(hwndDlg);
    running = false;
  }
}

bool resizeRunning() { return running; }

void resizeQNB(void* arg) {
  std::unique_ptr<ResizeJob> job(static_cast<ResizeJob*>(arg));
  HWND hwndDlg = job->mainDlg;
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  WinCancelShutdown(hmq, TRUE);
  resizeCurrentModule(*job);
  release(hwndDlg);
  // Before the thread leaves the window system, which counts it no longer.
  running = false;
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
}

int newSizePrompt(HWND owner, unsigned len) {
  return WinDlgBox(HWND_DESKTOP, owner, newSizeProc, 0, 590, &len) == 1 ? 1 : 0;
}

MRESULT newSizeProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      WinSetDlgItemShort(hwnd, 547, static_cast<USHORT>(*static_cast<const unsigned*>(mp2) * 0.001), TRUE);
      WinSendDlgItemMsg(hwnd, NewSizeIds::kSizeSpin, SPBM_SETLIMITS, MPFROMLONG(kLargestKbytes),
                        MPFROMLONG(sModSize));
      break;
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == DID_OK) {
        LONG value = sModSize;
        WinSendDlgItemMsg(hwnd, NewSizeIds::kSizeSpin, SPBM_QUERYVALUE, MPFROMP(&value),
                          MPFROM2SHORT(0, SPBQ_ALWAYSUPDATE));
        sModSize = static_cast<int>(std::clamp<LONG>(value, 1, kLargestKbytes)) * 1000;
        WinDismissDlg(hwnd, 1);
        return nullptr;
      }
      if (SHORT1FROMMP(mp1) == DID_CANCEL) {
        WinDismissDlg(hwnd, 0);
        return nullptr;
      }
      break;
    default:
      break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
