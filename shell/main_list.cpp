#include "shell/main_list.h"

#include <string_view>

#include "modules/file_locator.h"
#include "modules/record_names.h"
#include "services/colors.h"
#include "services/current_module.h"
#include "services/file_drag.h"
#include "services/module_encoding.h"
#include "services/shell_globals.h"
#include "store/fixed_string.h"
#include "store/record_store.h"

namespace {

// The list's last drag out, held until its target ends the conversation.
DragOut listDrag;

MRESULT passOn(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto previous = reinterpret_cast<PFNWP>(WinQueryWindowPtr(hwnd, QWL_USER));
  return previous ? previous(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void showPopup(HWND hwnd) {
  POINTL pointer;
  WinQueryPointerPos(HWND_DESKTOP, &pointer);
  WinPopupMenu(HWND_DESKTOP, WinQueryWindow(hwnd, QW_OWNER), hwndMLBPopup, pointer.x, pointer.y, 0,
               PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_MOUSEBUTTON2 | PU_KEYBOARD);
  WinSetPresParam(hwndMLBPopup, PP_FONTNAMESIZE, PV_SLOT, pValue + PV_MAINLIST * PV_SLOT);
}

// The selected record leaves as a text file.
void dragSelectedOut(HWND hwnd) {
  SHORT selected =
      static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(hwnd, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)));
  if (selected < 0) return;
  int slot = compName(WinQueryWindow(hwnd, QW_OWNER), selected);
  const Module& current = currentModule();
  if (slot < 0 || !multiRead(current.datFile.c_str(), current.FIXEDLEN, slot, &dataRecs)) return;
  dragRecordOut(hwnd, fixedView(dataRecs.noteName), fixedView(dataRecs.noteText, current.FIXEDLEN),
                moduleEncoding(current.datFile.c_str()), &listDrag);
}

// A file dropped on the list is imported by the main dialog.
void takeDrop(HWND hwnd, PDRAGINFO info) {
  std::string path = droppedFilePath(info);
  if (path.empty()) return;
  // A path cut to fit would name another file.
  if (path.size() >= PATHLEN) {
    cannotReadFile(WinQueryWindow(hwnd, QW_OWNER));
    return;
  }
  copyString(fullFileName, path);
  WinPostMsg(WinQueryWindow(hwnd, QW_OWNER), WM_COMMAND, MPFROMSHORT(2001),
             MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

}  // namespace

MRESULT nWinProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // While a record window is open the list is a plain list box.
  if (WinIsWindow(0, hwndCurEViewRecord) || WinIsWindow(0, hwndCurViewRecord))
    return passOn(hwnd, msg, mp1, mp2);
  switch (msg) {
    case WM_CONTEXTMENU:
      showPopup(hwnd);
      break;
    case WM_PRESPARAMCHANGED:
      setPPMenuDef(Setting::ForceMainList);
      captureParams(hwnd, PV_MAINLIST);
      break;
    case WM_BEGINDRAG:
      dragSelectedOut(hwnd);
      break;
    case DM_ENDCONVERSATION:
      endDragOut(&listDrag);
      break;
    case DM_DRAGOVER:
      if (takesDroppedFile(hwnd, static_cast<PDRAGINFO>(PVOIDFROMMP(mp1))))
        return MRFROM2SHORT(DOR_DROP, DO_COPY);
      break;
    case DM_DROP:
      takeDrop(hwnd, static_cast<PDRAGINFO>(PVOIDFROMMP(mp1)));
      break;
    default:
      break;
  }
  return passOn(hwnd, msg, mp1, mp2);
}

void subclassMainList(HWND list) {
  PFNWP previous = WinSubclassWindow(list, nWinProc);
  WinSetWindowPtr(list, QWL_USER, reinterpret_cast<PVOID>(previous));
}
