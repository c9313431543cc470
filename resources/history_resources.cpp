// The history windows: a record's kept versions (760), one version shown
// (761) and a module's deleted records (762).
#include "platform/pm.h"
#include "resources/history_ids.h"
#include "resources/resources.h"

namespace {

constexpr ULONG kDialogFrame = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
constexpr ULONG kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr ULONG kText = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER;
constexpr ULONG kWrapped = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK;
constexpr ULONG kList = WS_VISIBLE | WS_TABSTOP | WS_GROUP | LS_HORZSCROLL | LS_NOADJUSTPOS;

}  // namespace

// The tables as laid out by hand.
// clang-format off
void registerHistoryResources() {
  pm::registerDialog(pm::DialogTemplate{
      HistoryIds::kDialog, "History", kDialogFrame, FS_DLGBORDER, 30, 50, 280, 164,
      {
          {WC_STATIC, "Versions kept, newest first:", VersionListIds::kCaption, kText, 10, 146, 260, 10},
          {WC_LISTBOX, "", VersionListIds::kList, kList, 10, 48, 260, 96},
          {WC_STATIC, "", VersionListIds::kNote, kWrapped, 10, 26, 260, 18,
           {pm::PresParamInit::color(PP_FOREGROUNDCOLOR, 100, 100, 100)}},
          {WC_BUTTON, "~View", VersionListIds::kView, kPush | WS_GROUP | BS_DEFAULT, 44, 6, 56, 14},
          {WC_BUTTON, "~Restore", VersionListIds::kRestore, kPush, 112, 6, 56, 14},
          {WC_BUTTON, "~Close", VersionListIds::kClose, kPush, 180, 6, 56, 14},
      }});

  pm::registerDialog(pm::DialogTemplate{
      VersionIds::kDialog, "Kept version", FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, FS_DLGBORDER, 40, 40, 280,
      180,
      {
          {WC_STATIC, "", VersionIds::kCaption, kText, 10, 162, 260, 10},
          {WC_MLE, "", VersionIds::kEditor,
           WS_VISIBLE | WS_TABSTOP | WS_GROUP | MLS_BORDER | MLS_VSCROLL | MLS_WORDWRAP | MLS_READONLY, 10, 26,
           260, 134},
          {WC_BUTTON, "~Restore", VersionIds::kRestore, kPush | WS_GROUP, 78, 6, 56, 14},
          {WC_BUTTON, "~Close", VersionIds::kClose, kPush | BS_DEFAULT, 146, 6, 56, 14},
      }});

  pm::registerDialog(pm::DialogTemplate{
      DeletedIds::kDialog, "Deleted records", kDialogFrame, FS_DLGBORDER, 30, 50, 280, 164,
      {
          {WC_STATIC, "Records deleted or moved away, newest first:", VersionListIds::kCaption, kText, 10, 146, 260,
           10},
          {WC_LISTBOX, "", VersionListIds::kList, kList, 10, 48, 260, 96},
          {WC_STATIC,
           "Restore adds the record to the data file again, under its name, or under another when a record has "
           "it now.",
           VersionListIds::kNote, kWrapped, 10, 26, 260, 18, {pm::PresParamInit::color(PP_FOREGROUNDCOLOR, 100, 100, 100)}},
          {WC_BUTTON, "~View", VersionListIds::kView, kPush | WS_GROUP | BS_DEFAULT, 44, 6, 56, 14},
          {WC_BUTTON, "~Restore", VersionListIds::kRestore, kPush, 112, 6, 56, 14},
          {WC_BUTTON, "~Close", VersionListIds::kClose, kPush, 180, 6, 56, 14},
      }});
}
// clang-format on
