// The history windows: a record's kept versions (760), one version shown
// (761), a module's deleted records (762) and its history's limits (763).
#include "platform/pm.h"
#include "resources/history_ids.h"
#include "resources/resources.h"

namespace {

// A border that cannot be dragged: the controls keep the places given below. Dialog 761 spells the
// same flags out, so a change here does not reach it.
constexpr ULONG kDialogFrame = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
// Each button row adds WS_GROUP to its first button, so the arrow keys stay within the row, and
// BS_DEFAULT to the one Enter presses.
constexpr ULONG kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr ULONG kText = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER;
// For notes longer than a line: they start at the top and break between words.
constexpr ULONG kWrapped = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK;
// The list's style, not its id, which is VersionListIds::kList. Without LS_NOADJUSTPOS the list
// would shrink to a whole number of lines.
constexpr ULONG kList = WS_VISIBLE | WS_TABSTOP | WS_GROUP | LS_HORZSCROLL | LS_NOADJUSTPOS;

}  // namespace

// The tables as laid out by hand.
// clang-format off
void registerHistoryResources() {
  // One procedure serves this dialog and 762, so both need the same control ids. The three buttons
  // are centred: 44 + 3 * 56 + 2 * 12 = 236, which leaves 44 of the 280 units at the right too.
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

  // Close is the default button here, not Restore. The caption and the editor start empty, and the
  // text can be read and copied but not changed.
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

  // Laid out as 760, except that the note has its text here.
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

  constexpr ULONG kSpin = WS_VISIBLE | WS_TABSTOP | WS_GROUP | SPBS_MASTER | SPBS_NUMERICONLY | SPBS_JUSTRIGHT;
  // The controls read as one sentence over two rows. A spin button 12 high at y 75 and its label
  // 10 high at y 76 share the middle line, 81.
  pm::registerDialog(pm::DialogTemplate{
      LimitsIds::kDialog, "History limits", kDialogFrame, FS_DLGBORDER, 50, 90, 240, 100,
      {
          {WC_STATIC, "Keep the last", 101, kText, 12, 76, 74, 10},
          {WC_SPINBUTTON, "", LimitsIds::kKeep, kSpin, 90, 75, 44, 12},
          {WC_STATIC, "versions of each record", 102, kText, 140, 76, 90, 10},
          {WC_STATIC, "in at most", 103, kText, 12, 56, 74, 10},
          {WC_SPINBUTTON, "", LimitsIds::kBytes, kSpin, 90, 55, 44, 12},
          {WC_STATIC, "MB of the disk", 104, kText, 140, 56, 90, 10},
          {WC_STATIC, "The oldest versions beyond these go at once. Keeping 0 versions keeps none.", 105, kWrapped,
           12, 28, 216, 18, {pm::PresParamInit::color(PP_FOREGROUNDCOLOR, 100, 100, 100)}},
          {WC_BUTTON, "~OK", LimitsIds::kOk, kPush | WS_GROUP | BS_DEFAULT, 58, 6, 56, 14},
          {WC_BUTTON, "~Cancel", LimitsIds::kCancel, kPush, 126, 6, 56, 14},
      }});
}
// clang-format on
