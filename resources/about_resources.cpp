// The About box, dialog 101.
#include "build_info.h"
#include "platform/pm.h"
#include "resources/about_ids.h"
#include "resources/resources.h"

// The tables as laid out by hand.
// clang-format off
void registerAboutResources() {
  pm::registerDialog(pm::DialogTemplate{
      AboutIds::kDialog, "About Quillet .....", FCF_TITLEBAR | FCF_SYSMENU | FCF_BORDER, FS_BORDER, 11, 125, 232, 60,
      {
          {WC_STATIC, QUILLET_TITLE, 101, WS_VISIBLE | SS_TEXT | DT_CENTER | DT_VCENTER, 5, 43, 221, 13,
           {pm::PresParamInit::fontName("18.Times New Roman Bold"),
            pm::PresParamInit::color(PP_FOREGROUNDCOLOR, 200, 0, 0)}},
          {WC_BUTTON, "~OK", AboutIds::kOk, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON | BS_DEFAULT, 155, 11, 40, 14},
          {WC_STATIC, "", 103, WS_VISIBLE | SS_GROUPBOX, 40, 5, 110, 31},
      },
      {pm::PresParamInit::color(PP_BACKGROUNDCOLOR, 128, 255, 128)}});
}
// clang-format on
