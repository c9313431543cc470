// The main window: dialog 256, menu bar 256 and the main list's popup 660.
#include "platform/pm.h"
#include "resources/main_window_ids.h"
#include "resources/resources.h"

namespace {

constexpr ULONG kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_NOPOINTERFOCUS;

pm::PresParamInit helv() { return pm::PresParamInit::fontName("8.Helv"); }

}  // namespace

// The tables as laid out by hand.
// clang-format off
void registerMainWindowResources() {
  // Laid out for the default frame of 460 × 640 pixels; the layout helper
  // scales it with the frame.
  pm::registerDialog(pm::DialogTemplate{
      MainIds::kDialog, "", 0, WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_NOBORDER, 0, 0, 258, 294,
      {
          {WC_LISTBOX, "", MainIds::kList, WS_VISIBLE | WS_TABSTOP | WS_GROUP | LS_HORZSCROLL | LS_NOADJUSTPOS,
           8, 34, 188, 252},
          {WC_BUTTON, "~Edit", MainIds::kEdit, kButton | WS_GROUP, 204, 270, 46, 16, {helv()}},
          {WC_BUTTON, "~View", MainIds::kView, kButton, 204, 250, 46, 16, {helv()}},
          {WC_BUTTON, "~Add", MainIds::kAdd, kButton, 204, 230, 46, 16, {helv()}},
          {WC_BUTTON, "~Search", MainIds::kSearch, kButton, 204, 210, 46, 16, {helv()}},
          {WC_BUTTON, "~Delete", MainIds::kDelete, kButton, 204, 190, 46, 16, {helv()}},
          {WC_BUTTON, "~Quit", MainIds::kQuit, kButton, 204, 170, 46, 16, {helv()}},
          {WC_BUTTON, "<", MainIds::kPreviousModule, kButton | WS_GROUP, 204, 34, 22, 16},
          {WC_BUTTON, ">", MainIds::kNextModule, kButton, 228, 34, 22, 16},
          {WC_STATIC, "", MainIds::kStatus, WS_VISIBLE | SS_TEXT | DT_CENTER | DT_VCENTER, 12, 11, 234, 12,
           {helv(), pm::PresParamInit::color(PP_BACKGROUNDCOLOR, 204, 204, 204)}},
          {WC_STATIC, "", 1010, WS_VISIBLE | SS_GROUPBOX, 6, 4, 246, 24},
          {WC_STATIC, "", 1011, WS_VISIBLE | SS_GROUPBOX, 2, 0, 254, 292},
      }});

  pm::registerMenu(pm::MenuTemplate{
      MainIds::kDialog,
      {
          {MainIds::kOptions, "~Options", 0,
           {
               {MainIds::kFind, "~Find as you type ...\tCtrl+L"},
               {MainIds::kAbout, "~About ..."},
               {MainIds::kImportFile, "~Import File"},
               {MainIds::kDefaultModule, "Default data ~module"},
               {MainIds::kResize, "~Resize current data file"},
               {MainIds::kEncoding, "Text ~encoding of current data file ..."},
               {MainIds::kHistoryLimits, "Record ~history of current data file ..."},
               {MainIds::kExtension, "~Set default file extention"},
           }},
          {MainIds::kSettings, "Se~ttings", 0,
           {
               {MainIds::kPromptName, "~Prompt For Record Name"},
               {MainIds::kConfirmPrint, "Prompt For P~rint confirmation"},
               {MainIds::kConfirmPrintAll, "Prompt For Pri~nt All confirmation"},
               {MainIds::kWordWrap, "~Toggle Word Wrap"},
               {MainIds::kOpenEdit, "Default ~Open Edit Mode"},
               {MainIds::kAutoStamp, "~Automatic Date/Time in new records"},
               {MainIds::kStampSettings, "~Settings for Date/Time stamp", 0,
                {
                    {MainIds::kTimeOnly, "~Time only"},
                    {MainIds::kDateOnly, "~Date only"},
                    {MainIds::kTimeAndDate, "Time ~and Date"},
                    {0, nullptr},
                    {MainIds::kWeekday, "~Include weekday name"},
                    {MainIds::kTwelveHour, "12 ~hour (am/pm) time"},
                }},
               {MainIds::kForceDefaults, "Force Default ~Colors and Fonts", 0,
                {
                    {MainIds::kForceEdit, "~Edit Record Screen"},
                    {MainIds::kForceView, "~View Record Screen"},
                    {MainIds::kForceSearchView, "~Search Record Screen"},
                    {MainIds::kForceAdd, "~Add Record Screen"},
                    {MainIds::kForceMainList, "~Main Screen List Box"},
                }},
           }},
          {MainIds::kSetModules, "Set ~Modules"},
          {MainIds::kHelp, "~Help"},
      }});

  pm::registerMenu(pm::MenuTemplate{
      MainIds::kListPopup,
      {
          {MainIds::kColors, "C~olors"},
          {MainIds::kFonts, "~Fonts"},
          {0, nullptr},
          {MainIds::kCopyRecord, "~Copy selected record to other data module"},
          {MainIds::kMoveRecord, "~Move selected record to other data module"},
          {0, nullptr},
          {MainIds::kRecordHistory, "~History..."},
          {MainIds::kDeletedRecords, "~Deleted records..."},
          {0, nullptr},
          {MainIds::kSaveAll, "~Save ALL records in data module to file"},
      }});
}
// clang-format on
