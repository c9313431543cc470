// Static texts, group boxes and frames. They hold only their window text
// and style, never take the focus, and draw what the style says.
#include "platform/controls/control_procs.h"
#include "platform/pm_controls.h"
#include "platform/win/internal_messages.h"

namespace pm::detail {

MRESULT staticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_QUERYDLGCODE:
      return MRFROMLONG(DLGC_STATIC);
    case WM_PMI_FOCUS:
    case WM_PMI_CLICK:
      return nullptr;  // a static does not take the focus
    case SM_SETHANDLE:
    case SM_QUERYHANDLE:
      return nullptr;
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace pm::detail
