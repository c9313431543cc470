// The record name dialogs: 9 (a name already taken) and 80 (a name for an
// imported file).
#include "platform/pm.h"
#include "resources/record_name_ids.h"
#include "resources/resources.h"

namespace {

constexpr ULONG kDialogFrame = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
constexpr ULONG kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

}  // namespace

// The tables as laid out by hand.
// clang-format off
void registerRecordNameResources() {
  pm::registerDialog(pm::DialogTemplate{
      DupeNameIds::kDialog, "Record name already exists!", kDialogFrame, FS_DLGBORDER, 60, 120, 200, 74,
      {
          {WC_STATIC, "Enter new name for record ...", 101, WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER,
           14, 44, 172, 10},
          {WC_ENTRYFIELD, "", DupeNameIds::kName, WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_MARGIN | ES_AUTOSCROLL,
           16, 30, 168, 10},
          {WC_STATIC, "", 102, WS_VISIBLE | SS_FGNDFRAME, 8, 24, 184, 34},
          {WC_BUTTON, "~OK", 1, kPush | WS_GROUP | BS_DEFAULT, 46, 4, 48, 14},
          {WC_BUTTON, "~Cancel", 2, kPush, 106, 4, 48, 14},
      }});

  pm::registerDialog(pm::DialogTemplate{
      OsNameIds::kDialog, "Enter Record name ...", kDialogFrame, FS_DLGBORDER, 60, 120, 200, 60,
      {
          {WC_ENTRYFIELD, "", OsNameIds::kName, WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_MARGIN | ES_AUTOSCROLL,
           16, 30, 168, 10},
          {WC_STATIC, "", 103, WS_VISIBLE | SS_FGNDFRAME, 8, 24, 184, 22},
          {WC_BUTTON, "~OK", OsNameIds::kOk, kPush | WS_GROUP | BS_DEFAULT, 46, 4, 48, 14},
          {WC_BUTTON, "~Cancel", OsNameIds::kCancel, kPush, 106, 4, 48, 14},
      }});
}
// clang-format on
