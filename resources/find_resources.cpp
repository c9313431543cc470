// The Find window, dialog 720: the field at the top, the list below it, the
// two options of the search that rule it and the count at the bottom. The
// field, the list and the count follow the window's width, the list its
// height (search/find_window.cpp).
#include "platform/pm.h"
#include "resources/find_ids.h"
#include "resources/resources.h"

namespace {

constexpr ULONG kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;

}  // namespace

// The table as laid out by hand.
// clang-format off
void registerFindResources() {
  pm::registerDialog(pm::DialogTemplate{
      FindIds::kDialog, "Find", FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON, 0,
      60, 60, 220, 170,
      {
          {WC_STATIC, "~Find :", FindIds::kLabel, WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER, 8, 153, 30, 10},
          {WC_ENTRYFIELD, "", FindIds::kField, WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_MARGIN | ES_AUTOSCROLL,
           40, 153, 172, 10},
          {WC_LISTBOX, "", FindIds::kList, WS_VISIBLE | WS_TABSTOP | WS_GROUP | LS_HORZSCROLL | LS_NOADJUSTPOS,
           8, 34, 204, 114},
          {WC_BUTTON, "Case Sensitive", FindIds::kCaseSensitive, kCheck | WS_GROUP, 8, 20, 90, 10},
          {WC_BUTTON, "Current module only", FindIds::kCurrentOnly, kCheck, 110, 20, 102, 10},
          {WC_STATIC, "", FindIds::kCount, WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER, 8, 6, 204, 10},
      }});
}
// clang-format on
