// The sample's templates: the menu bar, the list dialog, the rename dialog
// and the popup menu. Dialog units; buttons are 52 × 14.
#include "sample/sample.h"

namespace sample {

namespace {

constexpr ULONG kTab = WS_VISIBLE | WS_TABSTOP;
constexpr ULONG kLabel = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC;
constexpr ULONG kButton = kTab | BS_PUSHBUTTON;

pm::DialogTemplate listDialog() {
  return pm::DialogTemplate{
      ID_LISTDLG,
      "",
      0,
      WS_VISIBLE,
      0,
      0,
      240,
      176,
      {
          {WC_STATIC, "~Item:", IDC_ITEMLABEL, kLabel, 8, 156, 40, 10},
          {WC_ENTRYFIELD, "", IDC_ITEM, kTab | ES_MARGIN | ES_AUTOSCROLL, 50, 156, 122, 10},
          {WC_BUTTON, "~Add", IDC_ADD, kButton | BS_DEFAULT | WS_GROUP, 180, 154, 52, 14},
          {WC_STATIC, "~Quantity:", IDC_QTYLABEL, kLabel, 8, 138, 40, 10},
          {WC_SPINBUTTON, "", IDC_QUANTITY, kTab | SPBS_MASTER | SPBS_NUMERICONLY, 50, 138, 40, 12},
          {WC_BUTTON, "~Urgent", IDC_URGENT, kTab | BS_AUTOCHECKBOX, 100, 138, 72, 12},
          {WC_LISTBOX, "", IDC_LIST, kTab | WS_GROUP, 8, 62, 164, 70},
          {WC_BUTTON, "~Remove", IDC_REMOVE, kButton | WS_DISABLED, 180, 118, 52, 14},
          {WC_BUTTON, "Re~name...", IDC_RENAME, kButton | WS_DISABLED, 180, 100, 52, 14},
          {WC_STATIC, "0 items", IDC_STATUS, WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER, 180, 62, 52, 10},
          {WC_STATIC, "N~otes:", IDC_NOTESLABEL, kLabel, 8, 50, 40, 10},
          {WC_MLE, "", IDC_NOTES, kTab | MLS_BORDER | MLS_VSCROLL | MLS_WORDWRAP, 8, 24, 224, 26},
          {WC_BUTTON, "~Save", IDC_SAVE, kButton | WS_GROUP, 8, 4, 52, 14},
          {WC_BUTTON, "~Print", IDC_PRINT, kButton, 66, 4, 52, 14},
          {WC_BUTTON, "~Quit", IDC_QUIT, kButton, 180, 4, 52, 14},
      }};
}

pm::DialogTemplate renameDialog() {
  return pm::DialogTemplate{
      ID_RENAMEDLG,
      "Rename Item",
      FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
      0,
      40,
      60,
      180,
      52,
      {
          {WC_STATIC, "~New name:", IDC_NEWNAMELABEL, kLabel, 8, 32, 44, 10},
          {WC_ENTRYFIELD, "", IDC_NEWNAME, kTab | ES_MARGIN | ES_AUTOSCROLL, 54, 32, 118, 10},
          {WC_BUTTON, "OK", DID_OK, kButton | BS_DEFAULT | WS_GROUP, 36, 6, 52, 14},
          {WC_BUTTON, "Cancel", DID_CANCEL, kButton, 94, 6, 52, 14},
      }};
}

pm::MenuTemplate menuBar() {
  return pm::MenuTemplate{ID_FRAME,
                          {
                              {IDM_FILE,
                               "~File",
                               0,
                               {{static_cast<USHORT>(IDC_SAVE), "~Save"},
                                {static_cast<USHORT>(IDC_PRINT), "~Print"},
                                {0, nullptr},
                                {IDM_EXIT, "E~xit"}}},
                              {IDM_OPTIONS,
                               "~Options",
                               0,
                               {{IDM_SORTED, "~Sorted"},
                                {IDM_BEEP, "~Beep on add", MIA_CHECKED},
                                {0, nullptr},
                                {IDM_COLORS, "~Colours..."},
                                {IDM_FONTS, "~Fonts..."}}},
                              {IDM_HELP, "~Help", 0, {{IDM_ABOUT, "~About"}}},
                          }};
}

pm::MenuTemplate popupMenu() {
  return pm::MenuTemplate{ID_POPUP,
                          {{IDM_POPREMOVE, "~Remove"},
                           {IDM_POPRENAME, "Re~name..."},
                           {0, nullptr},
                           {IDM_POPCLEAR, "~Clear list"}}};
}

}  // namespace

void registerResources() {
  pm::registerDialog(listDialog());
  pm::registerDialog(renameDialog());
  pm::registerMenu(menuBar());
  pm::registerMenu(popupMenu());
}

}  // namespace sample
