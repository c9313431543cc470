// The search view of the interactive text search: dialog 6 and its
// editor's popup menu 673.
//
// Like the record windows it keeps its buttons and indicators in rows at
// the bottom; the editor, the name field and its label follow the
// window's size from the top (search/search_view.cpp), in steps of group
// box 101's position.
#include "platform/pm.h"
#include "resources/record_window_ids.h"
#include "resources/resources.h"
#include "resources/search_view_ids.h"

namespace {

constexpr ULONG kFrame = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON;
constexpr ULONG kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr ULONG kTool = kPush | BS_NOPOINTERFOCUS;  // leaves the focus in the editor
constexpr ULONG kText = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER;
constexpr ULONG kGroup = WS_VISIBLE | SS_GROUPBOX;

}  // namespace

// The tables as laid out by hand.
// clang-format off
void registerSearchViewResources() {
  pm::registerDialog(pm::DialogTemplate{
      SearchViewIds::kDialog, "Search --- View Record ", kFrame, 0, 10, 20, 240, 180,
      {
          {WC_MLE, "", SearchViewIds::kEditor, WS_VISIBLE | WS_TABSTOP | WS_GROUP | MLS_BORDER | MLS_VSCROLL | MLS_HSCROLL | MLS_READONLY,
           6, 79, 228, 69},
          {WC_STATIC, "Record :", RecordIds::kNameLabel, kText, 11, 154, 30, 13},
          {WC_ENTRYFIELD, "", SearchViewIds::kName, WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_MARGIN | ES_AUTOSCROLL | ES_READONLY,
           45, 154, 189, 13},
          {WC_BUTTON, "Con~tinue", SearchViewIds::kContinue, kPush | WS_GROUP | BS_DEFAULT, 6, 8, 72, 14},
          {WC_BUTTON, "~Print", 389, kTool, 84, 8, 72, 14},
          {WC_BUTTON, "ww OFF", RecordIds::kWordWrap, kTool, 162, 8, 72, 14},
          {WC_BUTTON, "~Home", 557, kTool | WS_GROUP, 6, 27, 28, 14},
          {WC_BUTTON, "~End", 558, kTool, 37, 27, 28, 14},
          {WC_STATIC, "Bytes left :", 102, kText, 72, 28, 46, 12},
          {WC_STATIC, "", 908, kText, 118, 28, 38, 12},
          {WC_STATIC, "", 9, kGroup, 69, 25, 91, 18},
          {WC_STATIC, "", 556, kText, 167, 28, 64, 12},
          {WC_STATIC, "", 10, kGroup, 164, 25, 70, 18},
          {WC_BUTTON, "+", SearchViewIds::kForward, kTool | WS_GROUP, 10, 49, 36, 14},
          {WC_BUTTON, "-", SearchViewIds::kBackward, kTool, 48, 49, 36, 14},
          {WC_BUTTON, "Cl~r", SearchViewIds::kClear, kTool, 86, 49, 36, 14},
          {WC_STATIC, "Local search", 7, kGroup, 6, 46, 120, 30},
          {WC_BUTTON, "~Current", SearchViewIds::kCurrent, kPush | WS_GROUP, 144, 49, 36, 14},
          {WC_BUTTON, "~Original", SearchViewIds::kOriginal, kPush, 182, 49, 36, 14},
          {WC_STATIC, "Cancel and Return", 8, kGroup, 130, 46, 104, 30},
          {WC_STATIC, "", RecordIds::kGroupBox, kGroup, 4, 5, 232, 173},
      }});

  pm::registerMenu(pm::MenuTemplate{
      SearchViewIds::kPopup,
      {
          {RecordIds::kColors, "C~olors"},
          {RecordIds::kFonts, "~Fonts"},
          {0, nullptr},
          {RecordIds::kSelectAll, "Select ~all\tCtrl+A"},
          {906, "~Copy to clipboard\tCtrl+C"},
          {0, nullptr},
          {390, "~Export to file"},
      }});
}
// clang-format on
