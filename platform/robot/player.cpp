// A step of a script handed to the robot call that does it.
#include "platform/robot/player.h"

#include "platform/pm_win.h"

namespace pm::robot {

namespace {

std::optional<POINTL> pointOf(const Step& s) {
  if (s.numbers.size() < 2) return std::nullopt;
  return POINTL{s.numbers[0], s.numbers[1]};
}

std::optional<PaletteKind> paletteOf(const std::string& kind) {
  if (kind == "color") return PaletteKind::Color;
  if (kind == "font") return PaletteKind::Font;
  return std::nullopt;
}

DropAnswer answerOf(LONG accepted) { return accepted ? DropAnswer::Accepted : DropAnswer::Refused; }

Outcome setTimeout(Robot& robot, const Step& s) {
  std::chrono::milliseconds limit(static_cast<int64_t>(s.numbers[0]) * 1000);
  robot.setLimits(Limits{limit, limit});
  return Outcome::pass();
}

}  // namespace

Outcome playStep(Robot& robot, const Step& s) {
  const Target& t = s.target ? *s.target : Target::focus();
  auto n = [&s](size_t i) { return s.numbers[i]; };
  switch (s.kind) {
    case StepKind::WriteFile:
    case StepKind::Copy:
    case StepKind::MakeDir:
    case StepKind::Env:
    case StepKind::Args:
    case StepKind::Clock:
      return Outcome::fail("a setup line cannot run while the program runs");
    case StepKind::ExpectFailure: return Outcome::pass();
    case StepKind::Timeout: return setTimeout(robot, s);
    case StepKind::Mark: return robot.mark();
    case StepKind::Type: return robot.type(s.target, s.texts[0]);
    case StepKind::Key: return robot.key(s.target, s.texts);
    case StepKind::Click: return robot.click(t);
    case StepKind::Check: return robot.setCheck(t, static_cast<ULONG>(n(0)));
    case StepKind::Select: return robot.select(t, s.items[0]);
    case StepKind::SelectText: return robot.selectText(t, n(0), n(1));
    case StepKind::DoubleClick: return robot.doubleClick(t, s.items[0]);
    case StepKind::Spin: return robot.spin(t, n(0));
    case StepKind::Focus: return robot.focus(t);
    case StepKind::Menu: return robot.chooseMenuItem(t, s.menuItem);
    case StepKind::DismissPopup: return robot.dismissPopup();
    case StepKind::ContextMenu:
      return robot.contextMenu(t, pointOf(s), s.keyboard ? Invoked::ByKeyboard : Invoked::ByPointer);
    case StepKind::Answer: return robot.answer(s.texts[0], s.texts[1]);
    case StepKind::Close: return robot.sysCommand(t, SC_CLOSE);
    case StepKind::Minimize: return robot.sysCommand(t, SC_MINIMIZE);
    case StepKind::Maximize: return robot.sysCommand(t, SC_MAXIMIZE);
    case StepKind::Restore: return robot.sysCommand(t, SC_RESTORE);
    case StepKind::Move: return robot.moveTo(t, n(0), n(1));
    case StepKind::Size: return robot.sizeTo(t, n(0), n(1));
    case StepKind::DropFiles: return robot.dropFiles(t, s.texts);
    case StepKind::DropColor: return robot.dropColor(t, static_cast<ULONG>(n(0)), static_cast<ULONG>(n(1)));
    case StepKind::DropFont: return robot.dropFont(t, s.texts[0]);
    case StepKind::Point: return robot.pointAt(t, pointOf(s));
    case StepKind::Shutdown: return robot.shutdown();
    case StepKind::DragStart: return robot.dragStart(t, pointOf(s));
    case StepKind::DragOver:
      return robot.dragOver(t, s.numbers.empty() ? std::nullopt : std::optional(answerOf(n(0))));
    case StepKind::DragDrop: return robot.dragDrop(t);
    case StepKind::DragOutside:
      return robot.dragOutside(n(0) ? OtherProgram::Takes : OtherProgram::Refuses);
    case StepKind::DragCancel: return robot.dragCancel();
    case StepKind::Wait: return robot.waitFor(t);
    case StepKind::WaitGone: return robot.waitGone(t);
    case StepKind::WaitIdle: return robot.waitIdle();
    case StepKind::WaitExit: return robot.waitExit();
    case StepKind::ExpectTitle: return robot.expectTitle(t, s.texts[0]);
    case StepKind::ExpectText: return robot.expectText(t, s.texts[0]);
    case StepKind::ExpectEnabled:
      return robot.expectEnablement(t, n(0) ? Enablement::Enabled : Enablement::Disabled);
    case StepKind::ExpectVisible:
      return robot.expectVisibility(t, n(0) ? Visibility::Showing : Visibility::Hidden);
    case StepKind::ExpectCheckState: return robot.expectCheckState(t, static_cast<ULONG>(n(0)));
    case StepKind::ExpectMenuItem: return robot.expectMenuItem(t, s.menuItem, s.menuState);
    case StepKind::ExpectItems: return robot.expectItems(t, s.texts);
    case StepKind::ExpectCount: return robot.expectItemCount(t, static_cast<size_t>(n(0)));
    case StepKind::ExpectSelected: return robot.expectSelected(t, s.items);
    case StepKind::ExpectSelection: return robot.expectSelection(t, n(0), n(1));
    case StepKind::ExpectValue: return robot.expectValue(t, n(0));
    case StepKind::ExpectFocus: return robot.expectFocus(t);
    case StepKind::ExpectColor: return robot.expectColor(t, static_cast<ULONG>(n(0)), static_cast<ULONG>(n(1)));
    case StepKind::ExpectFont: return robot.expectFont(t, s.texts[0]);
    case StepKind::ExpectMessageBox: return robot.expectMessageBox(s.texts[0], s.texts[1]);
    case StepKind::ExpectNoMessageBox: return robot.expectNoMessageBox();
    case StepKind::ExpectBoxLog: return robot.expectMessageBoxLog(s.boxes, s.match);
    case StepKind::ExpectBeeps: return robot.expectBeeps(s.beeps, s.match);
    case StepKind::ExpectPrinter: return robot.expectPrinter(s.bytes, s.match);
    case StepKind::ExpectFile:
      if (s.fileCheck == FileCheck::BytesAt)
        return robot.expectFileAt(s.texts[0], static_cast<uint64_t>(n(0)), s.bytes);
      return robot.expectFile(s.texts[0], s.fileCheck, s.bytes,
                              s.numbers.empty() ? 0 : static_cast<uint64_t>(n(0)));
    case StepKind::ExpectWindowList: return robot.expectWindowList(s.texts, s.match);
    case StepKind::ExpectPointer: return robot.expectPointer(s.texts[0]);
    case StepKind::ExpectDragOver: return robot.expectDragOver(answerOf(n(0)));
    case StepKind::ExpectDragOut: return robot.expectDragOut(s.texts);
    case StepKind::ExpectPalette: return robot.expectPalette(paletteOf(s.texts[0]));
    case StepKind::ExpectExit: return robot.expectExit(n(0));
    case StepKind::ExpectPosition: return robot.expectPosition(t, n(0), n(1), n(2), n(3));
    case StepKind::ExpectProfile:
      return robot.expectProfile(s.texts[0], s.texts[1], s.texts[2], s.fileCheck, s.texts[3],
                                 s.numbers.empty() ? 0 : static_cast<uint64_t>(n(0)));
    case StepKind::RemoveFile: return robot.removeFile(s.texts[0]);
    case StepKind::RunCopy: return robot.runCopy(s.texts[0]);
    case StepKind::Command: return robot.command(t, static_cast<USHORT>(n(0)));
    case StepKind::Show: return robot.show(t);
  }
  return Outcome::fail("a step of an unknown kind");
}

}  // namespace pm::robot
