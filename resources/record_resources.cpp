// The record windows: Add (2), Edit (3) and View (440), their editors'
// popup menus (672, 670, 671), and the Edit window's question when another
// program changed its record (530).
//
// Each window keeps its buttons and indicators in rows at the bottom; the
// editor, the name field and its label follow the window's size from the
// top (records/record_editor.cpp), in steps of group box 101's position,
// so that box sits where the layout needs it.
#include "platform/pm.h"
#include "resources/record_window_ids.h"
#include "resources/resources.h"

namespace {

constexpr ULONG kRecordFrame = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON;
constexpr ULONG kDialogFrame = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
constexpr ULONG kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr ULONG kTool = kPush | BS_NOPOINTERFOCUS;  // leaves the focus in the editor
constexpr ULONG kText = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER;
constexpr ULONG kGroup = WS_VISIBLE | SS_GROUPBOX;
constexpr ULONG kEditor = WS_VISIBLE | WS_TABSTOP | WS_GROUP | MLS_BORDER | MLS_VSCROLL | MLS_HSCROLL;
constexpr ULONG kName = WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_MARGIN | ES_AUTOSCROLL;

}  // namespace

// The tables as laid out by hand.
// clang-format off
void registerRecordResources() {
  pm::registerDialog(pm::DialogTemplate{
      AddIds::kDialog, "Add Record", kRecordFrame, 0, 10, 20, 212, 180,
      {
          {WC_STATIC, "Record :", RecordIds::kNameLabel, kText, 12, 152, 38, 13},
          {WC_ENTRYFIELD, "", AddIds::kName, kName, 52, 154, 152, 13},
          {WC_MLE, "", AddIds::kEditor, kEditor, 7, 46, 198, 102},
          {WC_BUTTON, "~Save", AddIds::kSave, kPush | WS_GROUP, 7, 8, 45, 14},
          {WC_BUTTON, "~Cancel", AddIds::kCancel, kPush, 58, 8, 45, 14},
          {WC_BUTTON, "~Print", 413, kTool, 109, 8, 45, 14},
          {WC_BUTTON, "ww OFF", RecordIds::kWordWrap, kTool, 160, 8, 45, 14},
          {WC_BUTTON, "~Home", 525, kTool | WS_GROUP, 7, 27, 28, 14},
          {WC_BUTTON, "~End", 526, kTool, 38, 27, 28, 14},
          {WC_STATIC, "Bytes left :", 104, kText, 73, 28, 46, 12},
          {WC_STATIC, "", 410, kText, 119, 28, 26, 12},
          {WC_STATIC, "", 23, kGroup, 70, 25, 78, 18},
          {WC_STATIC, "", 524, kText, 155, 28, 47, 12},
          {WC_STATIC, "", 24, kGroup, 152, 25, 53, 18},
          {WC_STATIC, "", RecordIds::kGroupBox, kGroup, 4, 5, 204, 173},
      }});

  pm::registerDialog(pm::DialogTemplate{
      EditIds::kDialog, "Edit Record  ", kRecordFrame, 0, 10, 20, 212, 180,
      {
          {WC_MLE, "", EditIds::kEditor, kEditor, 6, 79, 200, 66},
          {WC_STATIC, "Record :", RecordIds::kNameLabel, kText, 11, 151, 32, 13},
          {WC_ENTRYFIELD, "", EditIds::kName, kName, 45, 151, 160, 13},
          {WC_BUTTON, "~Save", EditIds::kSave, kPush | WS_GROUP, 6, 8, 47, 14},
          {WC_BUTTON, "~Cancel", EditIds::kCancel, kPush, 57, 8, 47, 14},
          {WC_BUTTON, "~Print", 512, kTool, 108, 8, 47, 14},
          {WC_BUTTON, "ww OFF", RecordIds::kWordWrap, kTool, 159, 8, 47, 14},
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
          {WC_STATIC, "", RecordIds::kGroupBox, kGroup, 4, 5, 204, 173},
      }});

  pm::registerDialog(pm::DialogTemplate{
      ViewIds::kDialog, "View Record", kRecordFrame, 0, 10, 20, 212, 180,
      {
          {WC_MLE, "", ViewIds::kEditor, kEditor | MLS_READONLY, 6, 79, 200, 69},
          {WC_STATIC, "Record :", RecordIds::kNameLabel, kText, 11, 154, 32, 13},
          {WC_ENTRYFIELD, "", ViewIds::kName, kName | ES_READONLY, 45, 154, 160, 13},
          {WC_BUTTON, "~OK", ViewIds::kOk, kPush | WS_GROUP | BS_DEFAULT, 6, 8, 64, 14},
          {WC_BUTTON, "~Print", 448, kTool, 74, 8, 64, 14},
          {WC_BUTTON, "ww OFF", RecordIds::kWordWrap, kTool, 142, 8, 64, 14},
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
          {WC_BUTTON, "<", ViewIds::kPrevious, kTool | WS_GROUP, 112, 49, 30, 14},
          {WC_BUTTON, ">", ViewIds::kNext, kTool, 144, 49, 30, 14},
          {WC_STATIC, "", RecordIds::kGroupBox, kGroup, 4, 5, 204, 173},
      }});

  // The text is set when the question opens: it names the record.
  pm::registerDialog(pm::DialogTemplate{
      ChangedIds::kDialog, "Record changed by another program", kDialogFrame, FS_DLGBORDER, 40, 90, 240, 108,
      {
          {WC_STATIC, "", ChangedIds::kText, WS_VISIBLE | SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK, 12, 30, 216, 70},
          {WC_STATIC, "", ChangedIds::kFrame, WS_VISIBLE | SS_FGNDFRAME, 6, 26, 228, 78},
          {WC_BUTTON, "Keep ~mine", ChangedIds::kKeepMine, kPush | WS_GROUP, 12, 6, 64, 14},
          {WC_BUTTON, "Take ~theirs", ChangedIds::kTakeTheirs, kPush, 88, 6, 64, 14},
          {WC_BUTTON, "~Go on editing", ChangedIds::kGoOn, kPush | BS_DEFAULT, 164, 6, 64, 14},
      }});

  pm::registerMenu(pm::MenuTemplate{
      AddIds::kPopup,
      {
          {RecordIds::kColors, "C~olors"},
          {RecordIds::kFonts, "~Fonts"},
          {0, nullptr},
          {RecordIds::kUndo, "U~ndo\tCtrl+Z"},
          {RecordIds::kSelectAll, "Select ~all\tCtrl+A"},
          {405, "~Copy to clipboard\tCtrl+C"},
          {406, "~Paste from clipboard\tCtrl+V"},
          {407, "C~ut\tCtrl+X"},
          {408, "C~lear\tDel"},
          {0, nullptr},
          {RecordIds::kStamp, "Date-Ti~me Stamp at cursor"},
          {409, "~Import from file"},
      }});

  pm::registerMenu(pm::MenuTemplate{
      EditIds::kPopup,
      {
          {RecordIds::kColors, "C~olors"},
          {RecordIds::kFonts, "~Fonts"},
          {0, nullptr},
          {RecordIds::kUndo, "U~ndo\tCtrl+Z"},
          {RecordIds::kSelectAll, "Select ~all\tCtrl+A"},
          {505, "~Copy to clipboard\tCtrl+C"},
          {506, "~Paste from clipboard\tCtrl+V"},
          {507, "C~ut\tCtrl+X"},
          {508, "C~lear\tDel"},
          {0, nullptr},
          {RecordIds::kStamp, "Date-Ti~me Stamp at cursor"},
          {513, "~Import from file"},
          {511, "~Export to file"},
          {0, nullptr},
          {EditIds::kSaveNow, "~Save now"},
          {RecordIds::kHistory, "~History..."},
      }});

  pm::registerMenu(pm::MenuTemplate{
      ViewIds::kPopup,
      {
          {RecordIds::kColors, "C~olors"},
          {RecordIds::kFonts, "~Fonts"},
          {0, nullptr},
          {RecordIds::kSelectAll, "Select ~all\tCtrl+A"},
          {444, "~Copy to clipboard\tCtrl+C"},
          {0, nullptr},
          {447, "~Export to file"},
          {0, nullptr},
          {RecordIds::kHistory, "~History..."},
      }});
}
// clang-format on
