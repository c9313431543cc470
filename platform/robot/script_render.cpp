// Steps written back in the canonical spelling of the script language.
#include <cstdio>

#include "platform/robot/robot_internal.h"
#include "platform/robot/script.h"

namespace pm::robot {

namespace {

// A string of the script: as quote(), with $SOURCE and $RUN kept literal.
std::string scriptQuote(const std::string& text) {
  std::string q = quote(text), out;
  for (size_t i = 0; i < q.size(); ++i) {
    if (q[i] == '$' && (q.compare(i + 1, 6, "SOURCE") == 0 || q.compare(i + 1, 3, "RUN") == 0))
      out += '\\';
    out += q[i];
  }
  return out;
}

std::string renderTarget(const Target& t) {
  std::string s;
  switch (t.kind) {
    case Target::Kind::Dialog: s = "dialog " + std::to_string(t.id); break;
    case Target::Kind::Frame: s = "frame " + std::to_string(t.id); break;
    case Target::Kind::MessageBox: s = "messagebox " + scriptQuote(t.title); break;
    case Target::Kind::Popup: s = "popup"; break;
    case Target::Kind::Focus: s = "focus"; break;
    case Target::Kind::Window: s = t.describe(); break;
  }
  if (t.control) s += " control " + std::to_string(*t.control);
  return s;
}

std::string renderItem(const ItemRef& i) { return i.byText ? scriptQuote(i.text) : std::to_string(i.index); }

std::string renderColour(const Step& s) {
  char rgb[16];
  std::snprintf(rgb, sizeof rgb, "0x%06X", static_cast<ULONG>(s.numbers[1]));
  return std::string(internal::colorSlotName(static_cast<ULONG>(s.numbers[0]))) + " " + rgb;
}

// A word when it can be read back as one, else a string.
std::string wordOrQuoted(const std::string& text) {
  bool plain = !text.empty() && text[0] != '#';
  for (char c : text) plain = plain && c > ' ' && c < 0x7F && c != '"' && c != '$';
  return plain ? text : scriptQuote(text);
}

std::string matchPrefix(Match m) {
  return m == Match::Contains ? "contains " : m == Match::Lacks ? "lacks " : "";
}

std::string matchSuffix(Match m) {
  return m == Match::Contains ? " contains" : m == Match::Lacks ? " lacks" : "";
}

std::string joined(const std::vector<std::string>& parts) {
  std::string s;
  for (const std::string& p : parts) s += " " + p;
  return s;
}

std::vector<std::string> quotedAll(const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  for (const std::string& t : texts) out.push_back(scriptQuote(t));
  return out;
}

const char* menuStateWord(MenuState m) {
  switch (m) {
    case MenuState::Checked: return "checked";
    case MenuState::Unchecked: return "unchecked";
    case MenuState::Enabled: return "enabled";
    case MenuState::Disabled: return "disabled";
  }
  return "checked";
}

std::string renderFileCheck(const Step& s) {
  std::string head = "expect file " + scriptQuote(s.texts[0]) + " ";
  switch (s.fileCheck) {
    case FileCheck::Size: return head + "size " + std::to_string(s.numbers[0]);
    case FileCheck::Bytes: return head + "text " + scriptQuote(s.bytes);
    case FileCheck::Contains: return head + "contains " + scriptQuote(s.bytes);
    case FileCheck::Exists: return head + "exists";
    case FileCheck::Missing: return head + "missing";
    case FileCheck::BytesAt: return head + "at " + std::to_string(s.numbers[0]) + " text " + scriptQuote(s.bytes);
  }
  return head;
}

std::string renderProfileCheck(const Step& s) {
  std::string head = "expect profile " + (s.texts[0].empty() ? std::string("user") : scriptQuote(s.texts[0])) +
                     " " + scriptQuote(s.texts[1]) + " " + scriptQuote(s.texts[2]) + " ";
  switch (s.fileCheck) {
    case FileCheck::Size: return head + "size " + std::to_string(s.numbers[0]);
    case FileCheck::Missing: return head + "missing";
    default: return head + "text " + scriptQuote(s.texts[3]);
  }
}

}  // namespace

std::string render(const Step& s) {
  std::string t = s.target ? renderTarget(*s.target) : "";
  auto n = [&s](size_t i) { return std::to_string(s.numbers[i]); };
  switch (s.kind) {
    case StepKind::WriteFile: return "file " + scriptQuote(s.texts[0]) + " text " + scriptQuote(s.bytes);
    case StepKind::Copy: return "copy " + scriptQuote(s.texts[0]) + " " + scriptQuote(s.texts[1]);
    case StepKind::MakeDir: return "mkdir " + scriptQuote(s.texts[0]);
    case StepKind::Env: return "env " + s.texts[0] + " " + scriptQuote(s.texts[1]);
    case StepKind::Args: return "args" + joined(quotedAll(s.texts));
    case StepKind::Clock: {
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "clock %04d-%02d-%02d %02d:%02d:%02d", s.numbers[0],
                    s.numbers[1], s.numbers[2], s.numbers[3], s.numbers[4], s.numbers[5]);
      return buffer;
    }
    case StepKind::ExpectFailure: return "expect failure " + scriptQuote(s.texts[0]);
    case StepKind::Timeout: return "timeout " + n(0);
    case StepKind::Mark: return "mark";
    case StepKind::Type: return "type " + (t.empty() ? "" : t + " ") + scriptQuote(s.texts[0]);
    case StepKind::Key: return "key" + (t.empty() ? "" : " " + t) + joined(s.texts);
    case StepKind::Click: return "click " + t;
    case StepKind::Check: {
      static const char* const kStates[] = {"off", "on", "indeterminate"};
      return "check " + t + " " + kStates[s.numbers[0]];
    }
    case StepKind::Select: return "select " + t + " item " + renderItem(s.items[0]);
    case StepKind::SelectText: return "select " + t + " text " + n(0) + " " + n(1);
    case StepKind::DoubleClick: return "double-click " + t + " item " + renderItem(s.items[0]);
    case StepKind::Spin: return "spin " + t + " to " + n(0);
    case StepKind::Focus: return "focus " + t;
    case StepKind::Menu:
      if (s.target && s.target->kind == Target::Kind::Popup && !s.target->control)
        return "popup item " + std::to_string(s.menuItem);
      return "menu " + t + " item " + std::to_string(s.menuItem);
    case StepKind::DismissPopup: return "popup dismiss";
    case StepKind::ContextMenu:
      return "context-menu " + t + (s.numbers.empty() ? "" : " at " + n(0) + " " + n(1)) +
             (s.keyboard ? " keyboard" : "");
    case StepKind::Answer: return "answer " + scriptQuote(s.texts[0]) + " " + wordOrQuoted(s.texts[1]);
    case StepKind::Close: return "close " + t;
    case StepKind::Minimize: return "minimize " + t;
    case StepKind::Maximize: return "maximize " + t;
    case StepKind::Restore: return "restore " + t;
    case StepKind::Move: return "move " + t + " to " + n(0) + " " + n(1);
    case StepKind::Size: return "size " + t + " to " + n(0) + " " + n(1);
    case StepKind::DropFiles: return "drop " + t + " files" + joined(quotedAll(s.texts));
    case StepKind::DropColor: return "drop " + t + " color " + renderColour(s);
    case StepKind::DropFont: return "drop " + t + " font " + scriptQuote(s.texts[0]);
    case StepKind::Point: return "point " + t + (s.numbers.empty() ? "" : " at " + n(0) + " " + n(1));
    case StepKind::Shutdown: return "shutdown";
    case StepKind::DragStart:
      return "drag start " + t + (s.numbers.empty() ? "" : " at " + n(0) + " " + n(1));
    case StepKind::DragOver:
      return "drag over " + t + (s.numbers.empty() ? "" : s.numbers[0] ? " accepted" : " refused");
    case StepKind::DragDrop: return "drag drop " + t;
    case StepKind::DragOutside: return std::string("drag outside") + (s.numbers[0] ? "" : " refused");
    case StepKind::DragCancel: return "drag cancel";
    case StepKind::Wait: return "wait " + t;
    case StepKind::WaitGone: return "wait gone " + t;
    case StepKind::WaitIdle: return "wait idle";
    case StepKind::WaitExit: return "wait exit";
    case StepKind::ExpectTitle: return "expect title " + t + " " + scriptQuote(s.texts[0]);
    case StepKind::ExpectText: return "expect text " + t + " " + scriptQuote(s.texts[0]);
    case StepKind::ExpectEnabled: return std::string("expect ") + (s.numbers[0] ? "enabled " : "disabled ") + t;
    case StepKind::ExpectVisible: return std::string("expect ") + (s.numbers[0] ? "visible " : "hidden ") + t;
    case StepKind::ExpectCheckState: {
      static const char* const kStates[] = {"unchecked", "checked", "indeterminate"};
      return std::string("expect ") + kStates[s.numbers[0]] + " " + t;
    }
    case StepKind::ExpectMenuItem:
      return std::string("expect ") + menuStateWord(s.menuState) + " " + t + " menu " +
             std::to_string(s.menuItem);
    case StepKind::ExpectItems: return "expect items " + t + joined(quotedAll(s.texts));
    case StepKind::ExpectCount: return "expect count " + t + " " + n(0);
    case StepKind::ExpectSelected: {
      std::string items;
      for (const ItemRef& i : s.items) items += " " + renderItem(i);
      return "expect selected " + t + (items.empty() ? " none" : items);
    }
    case StepKind::ExpectSelection: return "expect selection " + t + " " + n(0) + " " + n(1);
    case StepKind::ExpectValue: return "expect value " + t + " " + n(0);
    case StepKind::ExpectFocus: return "expect focus " + t;
    case StepKind::ExpectColor: return "expect color " + t + " " + renderColour(s);
    case StepKind::ExpectFont: return "expect font " + t + " " + scriptQuote(s.texts[0]);
    case StepKind::ExpectMessageBox:
      return "expect messagebox " + scriptQuote(s.texts[0]) + " " + scriptQuote(s.texts[1]);
    case StepKind::ExpectNoMessageBox: return "expect no messagebox";
    case StepKind::ExpectBoxLog: {
      std::string boxes;
      for (const BoxSeen& b : s.boxes) boxes += " " + scriptQuote(b.title) + " " + scriptQuote(b.text);
      return "expect messagebox log " + matchPrefix(s.match) + (boxes.empty() ? "none" : boxes.substr(1));
    }
    case StepKind::ExpectBeeps: {
      std::string beeps;
      for (const Beep& b : s.beeps)
        beeps += " " + std::to_string(b.frequency) + "/" + std::to_string(b.duration);
      return "expect beeps " + matchPrefix(s.match) + (beeps.empty() ? "none" : beeps.substr(1));
    }
    case StepKind::ExpectPrinter: return "expect printer " + matchPrefix(s.match) + scriptQuote(s.bytes);
    case StepKind::ExpectFile: return renderFileCheck(s);
    case StepKind::ExpectProfile: return renderProfileCheck(s);
    case StepKind::ExpectPosition:
      return "expect position " + t + " " + n(0) + " " + n(1) + " " + n(2) + " " + n(3);
    case StepKind::RemoveFile: return "remove " + scriptQuote(s.texts[0]);
    case StepKind::RunCopy: return "run copy " + scriptQuote(s.texts[0]);
    case StepKind::Command: return "command " + t + " " + n(0);
    case StepKind::Show: return "show " + t;
    case StepKind::ExpectWindowList:
      return "expect windowlist" + matchSuffix(s.match) + joined(quotedAll(s.texts));
    case StepKind::ExpectPointer: return "expect pointer " + wordOrQuoted(s.texts[0]);
    case StepKind::ExpectDragOver:
      return std::string("expect dragover ") + (s.numbers[0] ? "accepted" : "refused");
    case StepKind::ExpectDragOut:
      return "expect dragout" + (s.texts.empty() ? std::string(" none") : joined(quotedAll(s.texts)));
    case StepKind::ExpectPalette:
      return "expect palette " + (s.texts[0].empty() ? std::string("none") : s.texts[0]);
    case StepKind::ExpectExit: return "expect exit " + n(0);
  }
  return s.source;
}

}  // namespace pm::robot
