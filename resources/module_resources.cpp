// Module management: the module list (230), the target chooser (8), the
// default module (10), the file locator's template (680), the extension
// (1250), a new module (11), a module's new record size (590) and its text
// encoding (395).
#include "platform/pm.h"
#include "resources/module_ids.h"
#include "resources/resources.h"

namespace {

constexpr ULONG kDialogFrame = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
constexpr ULONG kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr ULONG kText = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER;

}  // namespace

// The tables as laid out by hand.
// clang-format off
void registerModuleResources() {
  pm::registerDialog(pm::DialogTemplate{
      ModuleListIds::kDialog, "Data files used in Global Searches", kDialogFrame, FS_DLGBORDER, 30, 60, 260, 150,
      {
          {WC_LISTBOX, "", ModuleListIds::kList, WS_VISIBLE | WS_TABSTOP | WS_GROUP | LS_HORZSCROLL | LS_NOADJUSTPOS,
           10, 42, 240, 88},
          {WC_STATIC, "Double click selection and press OK to load data file.", 101,
           kText | DT_CENTER, 10, 30, 240, 10, {pm::PresParamInit::color(PP_FOREGROUNDCOLOR, 100, 100, 100)}},
          {WC_STATIC, "", 102, WS_VISIBLE | SS_FGNDFRAME, 6, 26, 248, 108},
          {WC_BUTTON, "~OK", ModuleListIds::kOk, kPush | WS_GROUP | BS_DEFAULT, 8, 6, 44, 14},
          {WC_BUTTON, "~Cancel", ModuleListIds::kCancel, kPush, 58, 6, 44, 14},
          {WC_BUTTON, "~Add", ModuleListIds::kAdd, kPush, 108, 6, 44, 14},
          {WC_BUTTON, "~Remove", ModuleListIds::kRemove, kPush, 158, 6, 44, 14},
          {WC_BUTTON, "~New", ModuleListIds::kNew, kPush, 208, 6, 44, 14},
      }});

  pm::registerDialog(pm::DialogTemplate{
      TargetIds::kDialog, "Data module list", kDialogFrame, FS_DLGBORDER, 40, 70, 240, 120,
      {
          {WC_LISTBOX, "", TargetIds::kList, WS_VISIBLE | WS_TABSTOP | WS_GROUP | LS_HORZSCROLL | LS_NOADJUSTPOS,
           10, 30, 220, 80},
          {WC_STATIC, "", 101, WS_VISIBLE | SS_FGNDFRAME, 6, 26, 228, 88},
          {WC_BUTTON, "~OK", 1, kPush | WS_GROUP | BS_DEFAULT, 66, 6, 48, 14},
          {WC_BUTTON, "Cancel", 2, kPush, 126, 6, 48, 14},
      }});

  pm::registerDialog(pm::DialogTemplate{
      DefaultModuleIds::kDialog, "Select default module for program start up.", kDialogFrame, FS_DLGBORDER, 40, 90, 240, 64,
      {
          // The field sits at the top of the box's rectangle; its list
          // drops down over the buttons.
          {WC_COMBOBOX, "", DefaultModuleIds::kCombo, WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST, 12, 4, 216, 50},
          {WC_STATIC, "", 101, WS_VISIBLE | SS_FGNDFRAME, 6, 34, 228, 26},
          {WC_BUTTON, "OK", 1, kPush | WS_GROUP | BS_DEFAULT, 66, 6, 48, 14},
          {WC_BUTTON, "Cancel", 2, kPush, 126, 6, 48, 14},
      }});

  // The file locator: the file dialog's own controls (257 to 266) and the
  // file size; the type-of-file controls have no size and do not show.
  pm::registerDialog(pm::DialogTemplate{
      LocatorIds::kDialog, "Select File ...", kDialogFrame, FS_DLGBORDER, 20, 30, 280, 196,
      {
          {WC_STATIC, "Selected Filename", DID_FILENAME_TXT, kText, 8, 182, 140, 8},
          {WC_ENTRYFIELD, "", DID_FILENAME_ED, WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_MARGIN | ES_AUTOSCROLL,
           10, 170, 260, 10},
          // The drive field shows the whole path of the folder: it takes the
          // width; its list drops down over the lists below.
          {WC_STATIC, "Drive", DID_DRIVE_TXT, kText, 8, 156, 60, 8},
          {WC_COMBOBOX, "", DID_DRIVE_CB, WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST, 8, 92, 262, 62},
          {WC_STATIC, "Type of file", DID_FILTER_TXT, kText, 0, 0, 0, 0},
          {WC_COMBOBOX, "", DID_FILTER_CB, WS_TABSTOP | CBS_DROPDOWNLIST, 0, 0, 0, 0},
          {WC_STATIC, "Directory", DID_DIRECTORY_TXT, kText, 8, 130, 124, 8},
          {WC_LISTBOX, "", DID_DIRECTORY_LB, WS_VISIBLE | WS_TABSTOP | WS_GROUP | LS_HORZSCROLL, 8, 40, 124, 88},
          {WC_STATIC, "Files", DID_FILES_TXT, kText, 146, 130, 124, 8},
          {WC_LISTBOX, "", DID_FILES_LB, WS_VISIBLE | WS_TABSTOP | WS_GROUP | LS_HORZSCROLL, 146, 40, 124, 88},
          {WC_STATIC, "File Size :", 101, kText, 146, 26, 50, 8},
          {WC_STATIC, "", LocatorIds::kFileSize, kText, 198, 26, 72, 8},
          {WC_BUTTON, "~OK", DID_OK, kPush | WS_GROUP | BS_DEFAULT, 80, 6, 52, 14},
          {WC_BUTTON, "~Cancel", DID_CANCEL, kPush, 146, 6, 52, 14},
      }});

  pm::registerDialog(pm::DialogTemplate{
      ExtensionIds::kDialog, "Set data file extention", kDialogFrame, FS_DLGBORDER, 60, 120, 200, 66,
      {
          {WC_STATIC, "File extention MUST be a period and 3 characters - example : .XYZ", 102,
           WS_VISIBLE | SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK, 10, 40, 180, 18},
          {WC_ENTRYFIELD, "", ExtensionIds::kField, WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_MARGIN, 76, 24, 48, 10},
          {WC_BUTTON, "OK", 1, kPush | WS_GROUP | BS_DEFAULT, 40, 4, 52, 14},
          {WC_BUTTON, "Cancel", 2, kPush, 108, 4, 52, 14},
      }});

  pm::registerDialog(pm::DialogTemplate{
      NewModuleIds::kDialog, "Create new data file ...", kDialogFrame, FS_DLGBORDER, 60, 110, 220, 90,
      {
          {WC_STATIC, "New data file name :", 101, kText, 12, 68, 196, 8},
          {WC_ENTRYFIELD, "", NewModuleIds::kName, WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_MARGIN | ES_AUTOSCROLL,
           14, 56, 192, 10},
          {WC_STATIC, "Fixed length record size in kbytes :", 103, kText, 12, 36, 140, 8},
          {WC_SPINBUTTON, "", NewModuleIds::kSize,
           WS_VISIBLE | WS_TABSTOP | WS_GROUP | SPBS_READONLY | SPBS_FASTSPIN | SPBS_JUSTLEFT |
               SPBS_MASTER | SPBS_NUMERICONLY,
           156, 34, 40, 12},
          {WC_STATIC, "", 104, WS_VISIBLE | SS_FGNDFRAME, 6, 26, 208, 56},
          {WC_BUTTON, "OK", 1, kPush | WS_GROUP | BS_DEFAULT, 50, 6, 52, 14},
          {WC_BUTTON, "Cancel", 2, kPush, 118, 6, 52, 14},
      }});

  // Two boxes side by side: the size now and the sizes to choose from.
  pm::registerDialog(pm::DialogTemplate{
      NewSizeIds::kDialog, "Set the fixed length record size ...", kDialogFrame, FS_DLGBORDER, 60, 100, 240, 124,
      {
          {WC_STATIC,
           "Attention : Failure to have adequate disk space to complete the operation can be fatal to "
           "your data file!",
           101, WS_VISIBLE | SS_TEXT | DT_CENTER | DT_TOP | DT_WORDBREAK, 10, 98, 220, 18,
           {pm::PresParamInit::color(PP_FOREGROUNDCOLOR, 205, 0, 0)}},
          {WC_STATIC, "Current size", 107, kText | DT_CENTER, 12, 76, 98, 8},
          {WC_STATIC, "", NewSizeIds::kCurrentSize, WS_VISIBLE | SS_TEXT | DT_RIGHT | DT_VCENTER, 22, 58, 30, 12},
          {WC_STATIC, "kbytes", 105, kText, 56, 58, 40, 12},
          {WC_STATIC, "", 106, WS_VISIBLE | SS_FGNDFRAME, 6, 50, 110, 40},
          {WC_STATIC, "Possible sizes", 108, kText | DT_CENTER, 130, 76, 98, 8},
          {WC_SPINBUTTON, "", NewSizeIds::kSizeSpin,
           WS_VISIBLE | WS_TABSTOP | WS_GROUP | SPBS_READONLY | SPBS_JUSTCENTER | SPBS_MASTER |
               SPBS_NUMERICONLY,
           140, 58, 36, 12},
          {WC_STATIC, "kbytes", 103, kText, 180, 58, 40, 12},
          {WC_STATIC, "", 102, WS_VISIBLE | SS_FGNDFRAME, 124, 50, 110, 40},
          {WC_STATIC,
           "It is recommended that you back up your data files before doing a resizing operation.", 104,
           WS_VISIBLE | SS_TEXT | DT_CENTER | DT_TOP | DT_WORDBREAK, 10, 26, 220, 18},
          {WC_BUTTON, "OK", 1, kPush | WS_GROUP | BS_DEFAULT, 58, 6, 52, 14},
          {WC_BUTTON, "Cancel", 2, kPush, 130, 6, 52, 14},
      }});

  // The list of encodings drops down over the text below it.
  pm::registerDialog(pm::DialogTemplate{
      EncodingIds::kDialog, "Text encoding of the data file", kDialogFrame, FS_DLGBORDER, 40, 90, 250, 104,
      {
          {WC_STATIC, "", EncodingIds::kModuleName, kText, 12, 82, 226, 10},
          {WC_STATIC, "Its text is read as :", EncodingIds::kLabel, kText, 12, 64, 84, 10},
          {WC_COMBOBOX, "", EncodingIds::kEncodings, WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST, 98, 24,
           140, 50},
          {WC_STATIC, "Read as shows the records in the encoding chosen; Convert rewrites every record in it.",
           EncodingIds::kExplained, WS_VISIBLE | SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK, 12, 28, 226, 20},
          {WC_STATIC, "", EncodingIds::kFrame, WS_VISIBLE | SS_FGNDFRAME, 6, 24, 238, 76},
          {WC_BUTTON, "~Read as", EncodingIds::kReadAs, kPush | WS_GROUP | BS_DEFAULT, 36, 6, 52, 14},
          {WC_BUTTON, "~Convert", EncodingIds::kConvert, kPush, 98, 6, 52, 14},
          {WC_BUTTON, "Cancel", EncodingIds::kCancel, kPush, 160, 6, 52, 14},
      }});
}
// clang-format on
