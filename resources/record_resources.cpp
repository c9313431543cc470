// The record windows: Add (2), Edit (3) and View (440), and their editors'
// popup menus (672, 670, 671).
//
// Each window keeps its buttons and indicators in rows at the bottom; the
// editor, the name field and its label follow the window's size from the
// top (records/record_editor.cpp), in steps of group box 101's position,
// so that box sits where the layout needs it.
#include "platform/pm.h"
#include "resources/resources.h"

namespace {

constexpr ULONG kRecordFrame =
    FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON;
constexpr ULONG kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr ULONG kTool = kPush | BS_NOPOINTERFOCUS;  // leaves the focus in the editor
constexpr ULONG kText = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER;
constexpr ULONG kGroup = WS_VISIBLE | SS_GROUPBOX;
constexpr ULONG kEditor =
    WS_VISIBLE | WS_TABSTOP | WS_GROUP | MLS_BORDER | MLS_VSCROLL | MLS_HSCROLL;
constexpr ULONG kName = WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_MARGIN | ES_AUTOSCROLL;

}  // namespace

void registerRecordResources() {
  pm::registerDialog(pm::DialogTemplate{
      2, "Add Record", kRecordFrame, 0, 10, 20, 212, 180,
      {
          {WC_STATIC, "Record :", 388, kText, 12, 152, 38, 13},
          {WC_ENTRYFIELD, "", 102, kName, 52, 154, 152, 13},
          {WC_MLE, "", 402, kEditor, 7, 46, 198, 102},
          {WC_BUTTON, "~Save", 403, kPush | WS_GROUP, 7, 8, 45, 14},
          {WC_BUTTON, "~Cancel", 404, kPush, 58, 8, 45, 14},
          {WC_BUTTON, "~Print", 413, kTool, 109, 8, 45, 14},
          {WC_BUTTON, "ww OFF", 386, kTool, 160, 8, 45, 14},
          {WC_BUTTON, "~Home", 525, kTool | WS_GROUP, 7, 27, 28, 14},
          {WC_BUTTON, "~End", 526, kTool, 38, 27, 28, 14},
          {WC_STATIC, "Bytes left :", 104, kText, 73, 28, 46, 12},
          {WC_STATIC, "", 410, kText, 119, 28, 26, 12},
          {WC_STATIC, "", 23, kGroup, 70, 25, 78, 18},
          {WC_STATIC, "", 524, kText, 155, 28, 47, 12},
          {WC_STATIC, "", 24, kGroup, 152, 25, 53, 18},
          {WC_STATIC, "", 101, kGroup, 4, 5, 204, 173},
      }});

  pm::registerDialog(pm::DialogTemplate{
      3, "Edit Record  ", kRecordFrame, 0, 10, 20, 212, 180,
      {
          {WC_MLE, "", 502, kEditor, 6, 79, 200, 66},
          {WC_STATIC, "Record :", 388, kText, 11, 151, 32, 13},
          {WC_ENTRYFIELD, "", 501, kName, 45, 151, 160, 13},
          {WC_BUTTON, "~Save", 503, kPush | WS_GROUP, 6, 8, 47, 14},
          {WC_BUTTON, "~Cancel", 504, kPush, 57, 8, 47, 14},
          {WC_BUTTON, "~Print", 512, kTool, 108, 8, 47, 14},
          {WC_BUTTON, "ww OFF", 386, kTool, 159, 8, 47, 14},
          {WC_BUTTON, "~Home", 516, kTool | WS_GROUP, 6, 27, 28, 14},
          {WC_BUTTON, "~End", 517, kTool, 37, 27, 28, 14},
          {WC_STATIC, "Bytes left :", 21, kText, 72, 28, 46, 12},
          {WC_STATIC, "", 514, kText, 118, 28, 26, 12},
          {WC_STATIC, "", 20, kGroup, 69, 25, 78, 18},
          {WC_STATIC, "", 630, kText, 154, 28, 49, 12},
          {WC_STATIC, "", 22, kGroup, 151, 25, 55, 18},
          {WC_BUTTON, "+", 509, kTool | WS_GROUP, 10, 49, 30, 14},
          {WC_BUTTON, "-", 518, kTool, 42, 49, 30, 14},
          {WC_BUTTON, "Cl~r", 510, kTool, 74, 49, 30, 14},
          {WC_STATIC, "Search", 105, kGroup, 6, 46, 102, 30},
          {WC_STATIC, "", 101, kGroup, 4, 5, 204, 173},
      }});

  pm::registerDialog(pm::DialogTemplate{
      440, "View Record", kRecordFrame, 0, 10, 20, 212, 180,
      {
          {WC_MLE, "", 442, kEditor | MLS_READONLY, 6, 79, 200, 69},
          {WC_STATIC, "Record :", 388, kText, 11, 154, 32, 13},
          {WC_ENTRYFIELD, "", 441, kName | ES_READONLY, 45, 154, 160, 13},
          {WC_BUTTON, "~OK", 443, kPush | WS_GROUP | BS_DEFAULT, 6, 8, 64, 14},
          {WC_BUTTON, "~Print", 448, kTool, 74, 8, 64, 14},
          {WC_BUTTON, "ww OFF", 386, kTool, 142, 8, 64, 14},
          {WC_BUTTON, "~Home", 537, kTool | WS_GROUP, 6, 27, 28, 14},
          {WC_BUTTON, "~End", 538, kTool, 37, 27, 28, 14},
          {WC_STATIC, "Bytes left :", 102, kText, 72, 28, 46, 12},
          {WC_STATIC, "", 449, kText, 118, 28, 26, 12},
          {WC_STATIC, "", 20, kGroup, 69, 25, 78, 18},
          {WC_STATIC, "", 436, kText, 154, 28, 49, 12},
          {WC_STATIC, "", 21, kGroup, 151, 25, 55, 18},
          {WC_BUTTON, "+", 445, kTool | WS_GROUP, 10, 49, 30, 14},
          {WC_BUTTON, "-", 438, kTool, 42, 49, 30, 14},
          {WC_BUTTON, "Cl~r", 446, kTool, 74, 49, 30, 14},
          {WC_STATIC, "Search", 105, kGroup, 6, 46, 102, 30},
          {WC_BUTTON, "<", 595, kTool | WS_GROUP, 112, 49, 30, 14},
          {WC_BUTTON, ">", 596, kTool, 144, 49, 30, 14},
          {WC_STATIC, "", 101, kGroup, 4, 5, 204, 173},
      }});

  pm::registerMenu(pm::MenuTemplate{
      672,
      {
          {19, "C~olors"},
          {21, "~Fonts"},
          {0, nullptr},
          {458, "Select ~all\tCtrl+A"},
          {405, "~Copy to clipboard\tCtrl+C"},
          {406, "~Paste from clipboard\tCtrl+V"},
          {407, "C~ut\tCtrl+X"},
          {408, "C~lear\tDel"},
          {0, nullptr},
          {456, "Date-Ti~me Stamp at cursor"},
          {409, "~Import from file"},
      }});

  pm::registerMenu(pm::MenuTemplate{
      670,
      {
          {19, "C~olors"},
          {21, "~Fonts"},
          {0, nullptr},
          {459, "U~ndo\tCtrl+Z"},
          {458, "Select ~all\tCtrl+A"},
          {505, "~Copy to clipboard\tCtrl+C"},
          {506, "~Paste from clipboard\tCtrl+V"},
          {507, "C~ut\tCtrl+X"},
          {508, "C~lear\tDel"},
          {0, nullptr},
          {456, "Date-Ti~me Stamp at cursor"},
          {513, "~Import from file"},
          {511, "~Export to file"},
          {0, nullptr},
          {515, "~Save now"},
      }});

  pm::registerMenu(pm::MenuTemplate{
      671,
      {
          {19, "C~olors"},
          {21, "~Fonts"},
          {0, nullptr},
          {458, "Select ~all\tCtrl+A"},
          {444, "~Copy to clipboard\tCtrl+C"},
          {0, nullptr},
          {447, "~Export to file"},
      }});
}
