#include "test_dialog.h"

namespace testing_qt {

namespace {
constexpr ULONG kTab = WS_VISIBLE | WS_TABSTOP;
constexpr ULONG kButton = kTab | BS_PUSHBUTTON;
}  // namespace

void registerTestDialog() {
  pm::registerDialog(pm::DialogTemplate{
      kTestDialog,
      "Every Control",
      FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
      0,
      20,
      20,
      280,
      232,
      {
          {WC_STATIC, "~Name:", kNameLabel, WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC, 8, 212,
           40, 10},
          {WC_ENTRYFIELD, "Hello", kName, kTab | ES_MARGIN | ES_AUTOSCROLL, 50, 212, 120, 10},
          {WC_ENTRYFIELD, "fixed", kFixed, kTab | ES_MARGIN | ES_READONLY, 180, 212, 92, 10},
          {WC_STATIC, "Options", kOptions, WS_VISIBLE | SS_GROUPBOX, 4, 172, 272, 34},
          {WC_BUTTON, "~Urgent", kUrgent, kTab | BS_AUTOCHECKBOX | WS_GROUP, 10, 180, 70, 12},
          {WC_BUTTON, "~Red", kRed, kTab | BS_AUTORADIOBUTTON | WS_GROUP, 86, 180, 50, 12},
          {WC_BUTTON, "~Blue", kBlue, WS_VISIBLE | BS_AUTORADIOBUTTON, 140, 180, 50, 12},
          {WC_SPINBUTTON, "", kCount, kTab | SPBS_MASTER | SPBS_NUMERICONLY | WS_GROUP, 200, 180, 60, 12},
          {WC_LISTBOX, "", kList, kTab | LS_HORZSCROLL | WS_GROUP, 8, 110, 128, 58},
          {WC_COMBOBOX, "", kCombo, kTab | CBS_DROPDOWNLIST, 144, 110, 128, 58},
          {WC_STATIC, "Centered", kCentered, WS_VISIBLE | SS_TEXT | DT_CENTER | DT_VCENTER, 8, 96, 128, 10},
          {WC_STATIC, "Right aligned", kRight, WS_VISIBLE | SS_TEXT | DT_RIGHT | DT_VCENTER, 144, 96, 128,
           10},
          {WC_STATIC, "", kTitleFrame, WS_VISIBLE | SS_FGNDFRAME, 4, 70, 272, 22},
          {WC_STATIC,
           "Quillet ver. 3.2",
           kTitle,
           WS_VISIBLE | SS_TEXT | DT_CENTER | DT_VCENTER,
           8,
           72,
           264,
           18,
           {pm::PresParamInit::fontName("18.Times New Roman Bold"),
            pm::PresParamInit::color(PP_FOREGROUNDCOLOR, 200, 0, 0)}},
          {WC_MLE, "First line\nSecond line", kNotes, kTab | MLS_BORDER | MLS_VSCROLL | MLS_WORDWRAP, 8, 28,
           264, 38},
          {WC_BUTTON, "~OK", DID_OK, kButton | BS_DEFAULT | WS_GROUP, 8, 6, 52, 14},
          {WC_BUTTON, "~Cancel", DID_CANCEL, kButton, 66, 6, 52, 14},
          {WC_BUTTON, "~Apply", kApply, kButton | WS_DISABLED, 124, 6, 52, 14},
      },
      {pm::PresParamInit::fontName("10.Helv")}});
}

}  // namespace testing_qt
