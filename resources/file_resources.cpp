// The file name dialogs: 350 (a record saved to a file) and 370 (all
// records of a module or of a search saved to one file).
#include "platform/pm.h"
#include "resources/file_ids.h"
#include "resources/resources.h"

namespace {

constexpr ULONG kDialogFrame = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
constexpr ULONG kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr ULONG kField = WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_MARGIN | ES_AUTOSCROLL;

}  // namespace

// The tables as laid out by hand.
// clang-format off
void registerFileResources() {
  // The image of a record dragged out as a file.
  pm::registerPointer(pm::PointerTemplate{22, "record-file"});

  pm::registerDialog(pm::DialogTemplate{
      RecordFileIds::kDialog, "Save Current Record To Ascii File ...", kDialogFrame, FS_DLGBORDER, 50, 110, 240, 60,
      {
          {WC_ENTRYFIELD, "", RecordFileIds::kName, kField, 16, 34, 208, 10},
          {WC_STATIC, "", 103, WS_VISIBLE | SS_GROUPBOX, 8, 24, 224, 32},
          {WC_BUTTON, "~OK", RecordFileIds::kOk, kPush | WS_GROUP | BS_DEFAULT, 66, 4, 48, 14},
          {WC_BUTTON, "~Cancel", RecordFileIds::kCancel, kPush, 126, 4, 48, 14},
      }});

  pm::registerDialog(pm::DialogTemplate{
      SaveAllIds::kDialog, "Save All records to file", kDialogFrame, FS_DLGBORDER, 40, 100, 260, 76,
      {
          {WC_STATIC, "Enter complete path and file name :", 102,
           WS_VISIBLE | SS_TEXT | DT_CENTER | DT_VCENTER, 14, 50, 232, 10},
          {WC_ENTRYFIELD, "", SaveAllIds::kName, kField, 16, 34, 228, 10},
          {WC_STATIC, "", 103, WS_VISIBLE | SS_GROUPBOX, 8, 24, 244, 44},
          {WC_BUTTON, "OK", DID_OK, kPush | WS_GROUP | BS_DEFAULT, 76, 4, 48, 14},
          {WC_BUTTON, "Cancel", DID_CANCEL, kPush, 136, 4, 48, 14},
      }});
}
// clang-format on
