// The main window: dialog 256, menu bar 256 and the main list's popup 660.
#include "platform/pm.h"
#include "resources/resources.h"

namespace {

constexpr ULONG kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_NOPOINTERFOCUS;

pm::PresParamInit helv() { return pm::PresParamInit::fontName("8.Helv"); }

}  // namespace

void registerMainWindowResources() {
  // Laid out for the default frame of 460 × 640 pixels; the layout helper
  // scales it with the frame.
  pm::registerDialog(pm::DialogTemplate{
      256, "", 0, WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_NOBORDER, 0, 0, 258, 294,
      {
          {WC_LISTBOX, "", 1000, WS_VISIBLE | WS_TABSTOP | WS_GROUP | LS_HORZSCROLL | LS_NOADJUSTPOS,
           8, 34, 188, 252},
          {WC_BUTTON, "~Edit", 1001, kButton | WS_GROUP, 204, 270, 46, 16, {helv()}},
          {WC_BUTTON, "~View", 1002, kButton, 204, 250, 46, 16, {helv()}},
          {WC_BUTTON, "~Add", 1003, kButton, 204, 230, 46, 16, {helv()}},
          {WC_BUTTON, "~Search", 1004, kButton, 204, 210, 46, 16, {helv()}},
          {WC_BUTTON, "~Delete", 1005, kButton, 204, 190, 46, 16, {helv()}},
          {WC_BUTTON, "~Quit", 1006, kButton, 204, 170, 46, 16, {helv()}},
          {WC_BUTTON, "<", 1007, kButton | WS_GROUP, 204, 34, 22, 16},
          {WC_BUTTON, ">", 1008, kButton, 228, 34, 22, 16},
          {WC_STATIC, "", 1009, WS_VISIBLE | SS_TEXT | DT_CENTER | DT_VCENTER, 12, 11, 234, 12,
           {helv(), pm::PresParamInit::color(PP_BACKGROUNDCOLOR, 204, 204, 204)}},
          {WC_STATIC, "", 1010, WS_VISIBLE | SS_GROUPBOX, 6, 4, 246, 24},
          {WC_STATIC, "", 1011, WS_VISIBLE | SS_GROUPBOX, 2, 0, 254, 292},
      }});

  pm::registerMenu(pm::MenuTemplate{
      256,
      {
          {100, "~Options", 0,
           {
               {101, "~About ..."},
               {99, "~Import File"},
               {641, "Default data ~module"},
               {391, "~Resize current data file"},
               {392, "Text ~encoding of current data file ..."},
               {1200, "~Set default file extention"},
           }},
          {120, "Se~ttings", 0,
           {
               {121, "~Prompt For Record Name"},
               {621, "Prompt For P~rint confirmation"},
               {622, "Prompt For Pri~nt All confirmation"},
               {98, "~Toggle Word Wrap"},
               {620, "Default ~Open Edit Mode"},
               {457, "~Automatic Date/Time in new records"},
               {345, "~Settings for Date/Time stamp", 0,
                {
                    {341, "~Time only"},
                    {342, "~Date only"},
                    {343, "Time ~and Date"},
                    {0, nullptr},
                    {344, "~Include weekday name"},
                    {340, "12 ~hour (am/pm) time"},
                }},
               {33, "Force Default ~Colors and Fonts", 0,
                {
                    {34, "~Edit Record Screen"},
                    {35, "~View Record Screen"},
                    {36, "~Search Record Screen"},
                    {37, "~Add Record Screen"},
                    {455, "~Main Screen List Box"},
                }},
           }},
          {229, "Set ~Modules"},
          {479, "~Help"},
      }});

  pm::registerMenu(pm::MenuTemplate{
      660,
      {
          {453, "C~olors"},
          {454, "~Fonts"},
          {0, nullptr},
          {661, "~Copy selected record to other data module"},
          {662, "~Move selected record to other data module"},
          {0, nullptr},
          {667, "~Save ALL records in data module to file"},
      }});
}
