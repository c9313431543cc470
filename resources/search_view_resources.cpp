// The search view of the interactive text search: dialog 6 and its
// editor's popup menu 673.
//
// Like the record windows it keeps its buttons and indicators in rows at
// the bottom; the editor, the name field and its label follow the
// window's size from the top (search/search_view.cpp), in steps of group
// box 101's position.
#include "platform/pm.h"
#include "resources/resources.h"

namespace {

constexpr ULONG kFrame = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON;
constexpr ULONG kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr ULONG kTool = kPush | BS_NOPOINTERFOCUS;  // leaves the focus in the editor
constexpr ULONG kText = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER;
constexpr ULONG kGroup = WS_VISIBLE | SS_GROUPBOX;

}  // namespace

void registerSearchViewResources() {
  pm::registerDialog(pm::DialogTemplate{
      6, "Search --- View Record ", kFrame, 0, 10, 20, 240, 180,
      {
          {WC_MLE, "", 902, WS_VISIBLE | WS_TABSTOP | WS_GROUP | MLS_BORDER | MLS_VSCROLL | MLS_HSCROLL | MLS_READONLY,
           6, 79, 228, 69},
          {WC_STATIC, "Record :", 388, kText, 11, 154, 30, 13},
          {WC_ENTRYFIELD, "", 901, WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_MARGIN | ES_AUTOSCROLL | ES_READONLY,
           45, 154, 189, 13},
          {WC_BUTTON, "Con~tinue", 905, kPush | WS_GROUP | BS_DEFAULT, 6, 8, 72, 14},
          {WC_BUTTON, "~Print", 389, kTool, 84, 8, 72, 14},
          {WC_BUTTON, "ww OFF", 386, kTool, 162, 8, 72, 14},
          {WC_BUTTON, "~Home", 557, kTool | WS_GROUP, 6, 27, 28, 14},
          {WC_BUTTON, "~End", 558, kTool, 37, 27, 28, 14},
          {WC_STATIC, "Bytes left :", 102, kText, 72, 28, 46, 12},
          {WC_STATIC, "", 908, kText, 118, 28, 38, 12},
          {WC_STATIC, "", 9, kGroup, 69, 25, 91, 18},
          {WC_STATIC, "", 556, kText, 167, 28, 64, 12},
          {WC_STATIC, "", 10, kGroup, 164, 25, 70, 18},
          {WC_BUTTON, "+", 907, kTool | WS_GROUP, 10, 49, 36, 14},
          {WC_BUTTON, "-", 909, kTool, 48, 49, 36, 14},
          {WC_BUTTON, "Cl~r", 910, kTool, 86, 49, 36, 14},
          {WC_STATIC, "Local search", 7, kGroup, 6, 46, 120, 30},
          {WC_BUTTON, "~Current", 911, kPush | WS_GROUP, 144, 49, 36, 14},
          {WC_BUTTON, "~Original", 904, kPush, 182, 49, 36, 14},
          {WC_STATIC, "Cancel and Return", 8, kGroup, 130, 46, 104, 30},
          {WC_STATIC, "", 101, kGroup, 4, 5, 232, 173},
      }});

  pm::registerMenu(pm::MenuTemplate{
      673,
      {
          {19, "C~olors"},
          {21, "~Fonts"},
          {0, nullptr},
          {458, "Select ~all\tCtrl+A"},
          {906, "~Copy to clipboard\tCtrl+C"},
          {0, nullptr},
          {390, "~Export to file"},
      }});
}
