// The search within an open record: its prompt, "Search Current Record"
// (210).
#include "platform/pm.h"
#include "resources/local_search_ids.h"
#include "resources/resources.h"

namespace {

constexpr ULONG kDialogFrame = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
constexpr ULONG kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr ULONG kGroup = WS_VISIBLE | SS_GROUPBOX;

}  // namespace

// The tables as laid out by hand.
// clang-format off
void registerLocalSearchResources() {
  pm::registerDialog(pm::DialogTemplate{
      LocalSearchIds::kDialog, "Search Current Record", kDialogFrame, FS_DLGBORDER, 40, 80, 200, 72,
      {
          {WC_ENTRYFIELD, "", LocalSearchIds::kString, WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_MARGIN | ES_AUTOSCROLL, 14,
           48, 172, 10},
          {WC_BUTTON, "Case Sensitive", LocalSearchIds::kCaseSensitive, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 14,
           30, 92, 10},
          {WC_BUTTON, "~OK", LocalSearchIds::kOk, kPush | WS_GROUP | BS_DEFAULT, 36, 10, 56, 14},
          {WC_BUTTON, "~Cancel", LocalSearchIds::kCancel, kPush, 108, 10, 56, 14},
          {WC_STATIC, "", 103, kGroup, 4, 4, 192, 64},
      }});
}
// clang-format on
