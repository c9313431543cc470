// The global search: the request (4), the interactive name search's
// question (380), the end of an interactive search (5) and the results
// window (690).
//
// The results window keeps its buttons in two rows at the bottom; its
// list and group box follow the window's size from the top
// (search/results_window.cpp), in steps of their positions, so these sit
// where the layout needs them.
#include "platform/pm.h"
#include "resources/resources.h"
#include "resources/search_ids.h"

namespace {

constexpr ULONG kDialogFrame = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
constexpr ULONG kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr ULONG kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr ULONG kCentred = WS_VISIBLE | SS_TEXT | DT_CENTER | DT_VCENTER;
constexpr ULONG kGroup = WS_VISIBLE | SS_GROUPBOX;

}  // namespace

// The tables as laid out by hand.
// clang-format off
void registerSearchResources() {
  pm::registerDialog(pm::DialogTemplate{
      SearchIds::kDialog, "Search Records", kDialogFrame, FS_DLGBORDER, 40, 80, 220, 96,
      {
          {WC_ENTRYFIELD, "", SearchIds::kString, WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_MARGIN | ES_AUTOSCROLL, 14,
           70, 192, 10},
          {WC_BUTTON, "Search Note Name", SearchIds::kNoteName, kCheck | WS_GROUP, 14, 52, 92, 10},
          {WC_BUTTON, "Case Sensitive", SearchIds::kCaseSensitive, kCheck, 114, 52, 92, 10},
          {WC_BUTTON, "Current module only", SearchIds::kCurrentOnly, kCheck, 14, 38, 92, 10},
          {WC_BUTTON, "Accumulative search", SearchIds::kAccumulative, kCheck, 114, 38, 92, 10},
          {WC_BUTTON, "~OK", SearchIds::kOk, kPush | WS_GROUP | BS_DEFAULT, 46, 10, 56, 14},
          {WC_BUTTON, "~Cancel", SearchIds::kCancel, kPush, 118, 10, 56, 14},
          {WC_STATIC, "", 103, kGroup, 4, 4, 212, 88},
      }});

  pm::registerDialog(pm::DialogTemplate{
      ContinueIds::kDialog, "Continue searching record names?", kDialogFrame, FS_DLGBORDER, 60, 100, 196, 84,
      {
          {WC_STATIC, "Press OK to continue search ...", 101, kCentred, 8, 64, 180, 12},
          {WC_BUTTON, "~OK", ContinueIds::kOk, kPush | WS_GROUP | BS_DEFAULT, 70, 44, 56, 14},
          {WC_BUTTON, "~Current", ContinueIds::kCurrent, kPush | WS_GROUP, 32, 10, 56, 14},
          {WC_BUTTON, "~Original", ContinueIds::kOriginal, kPush, 108, 10, 56, 14},
          {WC_STATIC, "Cancel and Return", 102, kGroup, 8, 4, 180, 34},
      }});

  pm::registerDialog(pm::DialogTemplate{
      NoMoreIds::kDialog, "Attention!", kDialogFrame, FS_DLGBORDER, 60, 100, 196, 68,
      {
          {WC_STATIC, "No more matches found!", 101, kCentred, 8, 48, 180, 12},
          {WC_BUTTON, "~Current", NoMoreIds::kCurrent, kPush | WS_GROUP | BS_DEFAULT, 32, 10, 56, 14},
          {WC_BUTTON, "~Original", NoMoreIds::kOriginal, kPush, 108, 10, 56, 14},
          {WC_STATIC, "Return to", 102, kGroup, 8, 4, 180, 34},
      }});

  pm::registerDialog(pm::DialogTemplate{
      ResultsIds::kDialog, "Find Results ...",
      FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON, 0, 60, 60, 182,
      94,
      {
          {WC_LISTBOX, "", ResultsIds::kList, WS_VISIBLE | WS_TABSTOP | WS_GROUP | LS_HORZSCROLL | LS_NOADJUSTPOS, 8,
           46, 166, 31},
          {WC_BUTTON, "~View", ResultsIds::kView, kPush | WS_GROUP, 10, 28, 52, 14},
          {WC_BUTTON, "~Edit", ResultsIds::kEdit, kPush, 66, 28, 52, 14},
          {WC_BUTTON, "Print ~All", ResultsIds::kPrintAll, kPush, 122, 28, 52, 14},
          {WC_BUTTON, "Save A~ll", ResultsIds::kSaveAll, kPush, 10, 11, 52, 14},
          {WC_BUTTON, "~Stop", ResultsIds::kStop, kPush, 66, 11, 52, 14},
          {WC_BUTTON, "~Quit", ResultsIds::kQuit, kPush, 122, 11, 52, 14},
          {WC_STATIC, "", ResultsIds::kGroup, kGroup, 4, 7, 174, 83},
      }});
}
// clang-format on
