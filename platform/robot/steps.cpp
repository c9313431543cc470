// Every step of the script language, one row each: its keywords, where it
// may stand, how its line is read into a payload of its own, how it is
// written back and what playing it does.
#include "platform/robot/steps.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/pm_dos.h"
#include "platform/pm_win.h"
#include "platform/robot/keys.h"

namespace pm::robot {

namespace {

namespace fs = std::filesystem;
using syntax::Line;
using syntax::matchPrefix;
using syntax::quotedAll;
using syntax::renderColour;
using syntax::renderItem;
using syntax::renderItems;
using syntax::renderPosition;
using syntax::sameWord;
using syntax::scriptQuote;
using syntax::wordOrQuoted;

// -------------------------------------------------------------- payloads

struct None {};
struct Text {
  std::string text;
};
struct Texts {
  std::vector<std::string> texts;
};
struct Number {
  LONG value = 0;
};
struct Pair {
  LONG first = 0, second = 0;
};
struct NamedBytes {  // file NAME ...
  std::string name, bytes;
};
struct TwoTexts {  // copy FROM TO, env NAME VALUE, answer TITLE BUTTON, ...
  std::string first, second;
};
struct Moment {
  std::array<LONG, 6> fields{};  // year month day hours minutes seconds
};
struct At {
  std::optional<POINTL> at;
};
struct ContextMenuArgs {
  std::optional<POINTL> at;
  bool keyboard = false;
};
struct SelectArgs {  // item N|TEXT, or text A C
  std::optional<ItemRef> item;
  LONG anchor = 0, cursor = 0;
};
struct Item {
  ItemRef item;
};
struct Items {
  std::vector<ItemRef> items;
};
struct MenuItem {
  USHORT id = 0;
};
struct CheckArgs {
  ULONG state = 0;
};
struct Colour {
  ULONG slot = 0, rgb = 0;
};
struct DropArgs {
  enum class Kind { Files, Colour, Font } kind = Kind::Files;
  std::vector<std::string> files;
  Colour colour;
  std::string font;
};
struct Answer {
  std::optional<DropAnswer> answer;
};
struct Outside {
  OtherProgram other = OtherProgram::Takes;
};
struct StateArgs {  // expect enabled|disabled|checked|unchecked TARGET [menu N]
  std::optional<USHORT> menuItem;
};
struct BoxLog {
  Match match = Match::Exact;
  std::vector<BoxSeen> boxes;
};
struct Beeps {
  Match match = Match::Exact;
  std::vector<Beep> beeps;
};
struct Matched {  // expect printer, expect windowlist
  Match match = Match::Exact;
  std::string bytes;
  std::vector<std::string> texts;
};
struct FileArgs {
  std::string name;
  FileCheck check = FileCheck::Exists;
  std::string bytes;
  LONG number = 0;  // the size, or the offset of "at"
};
struct ProfileArgs {
  std::string file, app, key;  // file "" for the user profile
  FileCheck check = FileCheck::Missing;
  std::string text;
  LONG size = 0;
};
struct Palette {
  std::optional<PaletteKind> kind;
};
struct Rect {
  LONG x = 0, y = 0, cx = 0, cy = 0;
};

// ------------------------------------------------------------------ rows

// What a step is played with.
struct Play {
  Robot& robot;
  SetupRun* setup;                     // the run being prepared, for setup steps
  const Target& target;                // the step's window, or the focus window
  const std::optional<Target>& given;  // the step's window as written
};

template <typename P>
using ParseFn = void (*)(Line&, P&, std::optional<Target>&);
// The step after its keywords; "" when nothing follows them.
template <typename P>
using RenderFn = std::string (*)(const P&, const std::string& target);
template <typename P>
using PlayFn = Outcome (*)(const Play&, const P&);

std::vector<std::string> splitWords(const char* words) {
  std::vector<std::string> out;
  std::string w;
  for (const char* c = words; *c; ++c) {
    if (*c == ' ') {
      out.push_back(w);
      w.clear();
    } else {
      w += *c;
    }
  }
  out.push_back(w);
  return out;
}

std::string canonicalWords(const std::vector<std::string>& words) {
  std::string s;
  for (const std::string& w : words) {
    if (!s.empty()) s += ' ';
    s += w.substr(0, w.find('|'));
  }
  return s;
}

template <typename P>
StepType row(const char* words, StepPlace place, ParseFn<P> parse, RenderFn<P> render, PlayFn<P> play) {
  StepType type;
  type.words = splitWords(words);
  type.place = place;
  type.parse = [parse](Line& line, Step& step) {
    P payload{};
    parse(line, payload, step.target);
    step.payload = std::move(payload);
  };
  std::string head = canonicalWords(type.words);
  type.render = [render, head](const Step& step) {
    std::string rest = render(std::any_cast<const P&>(step.payload),
                              step.target ? syntax::renderTarget(*step.target) : std::string());
    return rest.empty() ? head : head + " " + rest;
  };
  type.play = [play, place](Robot& robot, SetupRun* setup, const Step& step) {
    if (place == StepPlace::Setup && !setup)
      return Outcome::fail("a setup line cannot run while the program runs");
    static const Target focus = Target::focus();
    const Target& target = step.target ? *step.target : focus;
    return play(Play{robot, setup, target, step.target}, std::any_cast<const P&>(step.payload));
  };
  return type;
}

// Parsers and renderers several rows share.
void nothing(Line&, None&, std::optional<Target>&) {}
void targetOnly(Line& line, None&, std::optional<Target>& target) { target = line.target(); }
std::string noWords(const None&, const std::string& target) { return target; }
void targetAndText(Line& line, Text& p, std::optional<Target>& target, const char* what) {
  target = line.target();
  p.text = line.text(what);
}
std::string targetThenText(const Text& p, const std::string& target) {
  return target + " " + scriptQuote(p.text);
}
std::string targetThenNumber(const Number& p, const std::string& target) {
  return target + " " + std::to_string(p.value);
}
std::string quotedText(const Text& p, const std::string&) { return scriptQuote(p.text); }
// "TARGET to A B" (move, size).
std::string targetToPair(const Pair& p, const std::string& target) {
  return target + " to " + std::to_string(p.first) + " " + std::to_string(p.second);
}
std::string targetAt(const At& p, const std::string& target) { return target + renderPosition(p.at); }
// " none" for an empty list.
std::string listOrNone(const std::string& list) { return list.empty() ? " none" : list; }
LONG notNegative(Line& line, const char* what, const char* rule) {
  LONG value = line.number(what);
  if (!line.failed() && value < 0) line.fail(rule);
  return value;
}

// -------------------------------------------------------------- setup

std::string writeFile(const std::string& path, const std::string& bytes) {
  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return "cannot write " + quote(path);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return out ? "" : "cannot write " + quote(path);
}

std::string copyFile(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::path parent = fs::path(to).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  return ec ? "cannot copy " + quote(from) + " to " + quote(to) + ": " + ec.message() : "";
}

std::string makeDirectory(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  return ec ? "cannot make the directory " + quote(path) + ": " + ec.message() : "";
}

Outcome done(const std::string& failure) {
  return failure.empty() ? Outcome::pass() : Outcome::fail(failure);
}

bool identifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool validClock(const std::string& date, const std::string& time, Moment* out) {
  int y, mo, d, h, mi, s;
  char extra;
  if (std::sscanf(date.c_str(), "%4d-%2d-%2d%c", &y, &mo, &d, &extra) != 3) return false;
  if (std::sscanf(time.c_str(), "%2d:%2d:%2d%c", &h, &mi, &s, &extra) != 3) return false;
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1980 || y > 2099 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1]) return false;
  if (mo == 2 && d == 29 && !(y % 4 == 0 && (y % 100 != 0 || y % 400 == 0))) return false;
  if (h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0) return false;
  out->fields = {y, mo, d, h, mi, s};
  return true;
}

void setClock(const Moment& m) {
  using namespace std::chrono;
  const auto& n = m.fields;
  year_month_day date{year(n[0]), month(static_cast<unsigned>(n[1])), day(static_cast<unsigned>(n[2]))};
  DATETIME moment{};
  moment.year = static_cast<USHORT>(n[0]);
  moment.month = static_cast<UCHAR>(n[1]);
  moment.day = static_cast<UCHAR>(n[2]);
  moment.hours = static_cast<UCHAR>(n[3]);
  moment.minutes = static_cast<UCHAR>(n[4]);
  moment.seconds = static_cast<UCHAR>(n[5]);
  moment.weekday = static_cast<UCHAR>(weekday(sys_days(date)).c_encoding());
  setFixedDateTime(&moment);
}

std::vector<StepType> setupRows() {
  using P = StepPlace;
  return {
      row<NamedBytes>(
          "file", P::Setup,
          [](Line& l, NamedBytes& p, std::optional<Target>&) {
            p.name = l.text("the file name");
            p.bytes = l.contents();
          },
          [](const NamedBytes& p, const std::string&) {
            return scriptQuote(p.name) + " text " + scriptQuote(p.bytes);
          },
          [](const Play& g, const NamedBytes& p) {
            return done(writeFile(g.robot.fullPath(p.name), p.bytes));
          }),
      row<TwoTexts>(
          "copy", P::Setup,
          [](Line& l, TwoTexts& p, std::optional<Target>&) {
            p.first = l.text("the file to copy");
            p.second = l.text("the name of the copy");
          },
          [](const TwoTexts& p, const std::string&) {
            return scriptQuote(p.first) + " " + scriptQuote(p.second);
          },
          [](const Play& g, const TwoTexts& p) {
            fs::path from = p.first;
            if (from.is_relative()) from = fs::path(g.setup->scriptDir) / from;
            return done(copyFile(from.string(), g.robot.fullPath(p.second)));
          }),
      row<Text>(
          "mkdir", P::Setup,
          [](Line& l, Text& p, std::optional<Target>&) { p.text = l.text("the directory name"); }, quotedText,
          [](const Play& g, const Text& p) { return done(makeDirectory(g.robot.fullPath(p.text))); }),
      row<TwoTexts>(
          "env", P::Setup,
          [](Line& l, TwoTexts& p, std::optional<Target>&) {
            p.first = l.word("the variable name");
            bool valid = !p.first.empty() && !std::isdigit(static_cast<unsigned char>(p.first[0]));
            for (char c : p.first) valid = valid && identifierChar(c);
            if (!l.failed() && !valid) l.fail("\"" + p.first + "\" is not a variable name");
            p.second = l.wordOrText("the value");
          },
          [](const TwoTexts& p, const std::string&) { return p.first + " " + scriptQuote(p.second); },
          [](const Play&, const TwoTexts& p) {
            return ::setenv(p.first.c_str(), p.second.c_str(), 1) == 0
                       ? Outcome::pass()
                       : Outcome::fail("cannot set " + p.first);
          }),
      row<Texts>(
          "args", P::Setup,
          [](Line& l, Texts& p, std::optional<Target>&) {
            while (!l.atEnd()) p.texts.push_back(l.wordOrText("an argument"));
          },
          [](const Texts& p, const std::string&) {
            return quotedAll(p.texts).substr(p.texts.empty() ? 0 : 1);
          },
          [](const Play& g, const Texts& p) {
            g.setup->args->insert(g.setup->args->end(), p.texts.begin(), p.texts.end());
            return Outcome::pass();
          }),
      row<Moment>(
          "clock", P::Setup,
          [](Line& l, Moment& p, std::optional<Target>&) {
            std::string date = l.word("the date (YYYY-MM-DD)");
            std::string time = l.word("the time (HH:MM:SS)");
            if (!l.failed() && !validClock(date, time, &p))
              l.fail("\"" + date + " " + time + "\" is not a moment of the form 2024-03-05 14:30:00");
          },
          [](const Moment& p, const std::string&) {
            const auto& n = p.fields;
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", n[0], n[1], n[2], n[3],
                          n[4], n[5]);
            return std::string(buffer);
          },
          [](const Play&, const Moment& p) {
            setClock(p);
            return Outcome::pass();
          }),
  };
}

// ------------------------------------------------------------- actions

std::vector<StepType> actionRows() {
  using P = StepPlace;
  return {
      row<Text>(
          "expect failure", P::First,
          [](Line& l, Text& p, std::optional<Target>&) { p.text = l.text("the text of the failure"); },
          quotedText, [](const Play&, const Text&) { return Outcome::pass(); }),
      row<Number>(
          "timeout", P::Anywhere,
          [](Line& l, Number& p, std::optional<Target>&) {
            p.value = l.number("the seconds");
            if (!l.failed() && (p.value < 1 || p.value > 3600)) l.fail("a timeout is 1 to 3600 seconds");
          },
          [](const Number& p, const std::string&) { return std::to_string(p.value); },
          [](const Play& g, const Number& p) {
            std::chrono::milliseconds limit(static_cast<int64_t>(p.value) * 1000);
            g.robot.setLimits(Limits{limit, limit});
            return Outcome::pass();
          }),
      row<None>("mark", P::Program, nothing, noWords,
                [](const Play& g, const None&) { return g.robot.mark(); }),
      row<Text>(
          "type", P::Program,
          [](Line& l, Text& p, std::optional<Target>& target) {
            if (l.peekTarget()) target = l.target();
            p.text = l.text("the text to type");
          },
          [](const Text& p, const std::string& target) {
            return (target.empty() ? "" : target + " ") + scriptQuote(p.text);
          },
          [](const Play& g, const Text& p) { return g.robot.type(g.given, p.text); }),
      row<Texts>(
          "key", P::Program,
          [](Line& l, Texts& p, std::optional<Target>& target) {
            if (l.peekTarget()) target = l.target();
            if (!l.failed() && l.atEnd()) l.fail("expected a key name, found the end of the line");
            while (!l.failed() && !l.atEnd()) {
              std::string name = l.wordOrText("a key name");
              KeyStroke k;
              std::string why;
              if (!parseKey(name, &k, &why)) return l.fail(why);
              p.texts.push_back(k.name);
            }
          },
          [](const Texts& p, const std::string& target) {
            std::string s = target;
            for (const std::string& k : p.texts) s += (s.empty() ? "" : " ") + k;
            return s;
          },
          [](const Play& g, const Texts& p) { return g.robot.key(g.given, p.texts); }),
      row<None>("click", P::Program, targetOnly, noWords,
                [](const Play& g, const None&) { return g.robot.click(g.target); }),
      row<CheckArgs>(
          "check", P::Program,
          [](Line& l, CheckArgs& p, std::optional<Target>& target) {
            target = l.target();
            std::string state = l.word("on, off or indeterminate");
            if (l.failed()) return;
            LONG value = sameWord(state, "on")              ? 1
                         : sameWord(state, "off")           ? 0
                         : sameWord(state, "indeterminate") ? 2
                                                            : -1;
            if (value < 0) return l.fail("\"" + state + "\" is not on, off or indeterminate");
            p.state = static_cast<ULONG>(value);
          },
          [](const CheckArgs& p, const std::string& target) {
            static const char* const kStates[] = {"off", "on", "indeterminate"};
            return target + " " + kStates[p.state];
          },
          [](const Play& g, const CheckArgs& p) { return g.robot.setCheck(g.target, p.state); }),
      row<SelectArgs>(
          "select", P::Program,
          [](Line& l, SelectArgs& p, std::optional<Target>& target) {
            target = l.target();
            if (l.take("text")) {
              p.anchor = l.number("the anchor");
              p.cursor = l.number("the cursor");
              return;
            }
            l.need("item");
            p.item = l.itemRef();
          },
          [](const SelectArgs& p, const std::string& target) {
            if (p.item) return target + " item " + renderItem(*p.item);
            return target + " text " + std::to_string(p.anchor) + " " + std::to_string(p.cursor);
          },
          [](const Play& g, const SelectArgs& p) {
            return p.item ? g.robot.select(g.target, *p.item)
                          : g.robot.selectText(g.target, p.anchor, p.cursor);
          }),
      row<Item>(
          "double-click", P::Program,
          [](Line& l, Item& p, std::optional<Target>& target) {
            target = l.target();
            l.need("item");
            p.item = l.itemRef();
          },
          [](const Item& p, const std::string& target) { return target + " item " + renderItem(p.item); },
          [](const Play& g, const Item& p) { return g.robot.doubleClick(g.target, p.item); }),
      row<Number>(
          "spin", P::Program,
          [](Line& l, Number& p, std::optional<Target>& target) {
            target = l.target();
            l.need("to");
            p.value = l.number("the value");
          },
          [](const Number& p, const std::string& target) {
            return target + " to " + std::to_string(p.value);
          },
          [](const Play& g, const Number& p) { return g.robot.spin(g.target, p.value); }),
      row<None>("focus", P::Program, targetOnly, noWords,
                [](const Play& g, const None&) { return g.robot.focus(g.target); }),
      row<MenuItem>(
          "menu", P::Program,
          [](Line& l, MenuItem& p, std::optional<Target>& target) {
            target = l.target();
            l.need("item");
            p.id = static_cast<USHORT>(l.id("the menu item id"));
          },
          [](const MenuItem& p, const std::string& target) {
            return target + " item " + std::to_string(p.id);
          },
          [](const Play& g, const MenuItem& p) { return g.robot.chooseMenuItem(g.target, p.id); }),
      row<MenuItem>(
          "popup item", P::Program,
          [](Line& l, MenuItem& p, std::optional<Target>& target) {
            target = Target::popup();
            p.id = static_cast<USHORT>(l.id("the menu item id"));
          },
          [](const MenuItem& p, const std::string&) { return std::to_string(p.id); },
          [](const Play& g, const MenuItem& p) { return g.robot.chooseMenuItem(g.target, p.id); }),
      row<None>(
          "popup dismiss", P::Program, nothing, [](const None&, const std::string&) { return std::string(); },
          [](const Play& g, const None&) { return g.robot.dismissPopup(); }),
      row<ContextMenuArgs>(
          "context-menu", P::Program,
          [](Line& l, ContextMenuArgs& p, std::optional<Target>& target) {
            target = l.target();
            p.at = l.position();
            p.keyboard = l.take("keyboard");
          },
          [](const ContextMenuArgs& p, const std::string& target) {
            return target + renderPosition(p.at) + (p.keyboard ? " keyboard" : "");
          },
          [](const Play& g, const ContextMenuArgs& p) {
            return g.robot.contextMenu(g.target, p.at, p.keyboard ? Invoked::ByKeyboard : Invoked::ByPointer);
          }),
      row<TwoTexts>(
          "answer", P::Program,
          [](Line& l, TwoTexts& p, std::optional<Target>&) {
            p.first = l.text("the message box title");
            p.second = l.wordOrText("the button (Yes, No, OK, Cancel, ...)");
          },
          [](const TwoTexts& p, const std::string&) {
            return scriptQuote(p.first) + " " + wordOrQuoted(p.second);
          },
          [](const Play& g, const TwoTexts& p) { return g.robot.answer(p.first, p.second); }),
      row<None>("close", P::Program, targetOnly, noWords,
                [](const Play& g, const None&) { return g.robot.sysCommand(g.target, SC_CLOSE); }),
      row<None>("minimize", P::Program, targetOnly, noWords,
                [](const Play& g, const None&) { return g.robot.sysCommand(g.target, SC_MINIMIZE); }),
      row<None>("maximize", P::Program, targetOnly, noWords,
                [](const Play& g, const None&) { return g.robot.sysCommand(g.target, SC_MAXIMIZE); }),
      row<None>("restore", P::Program, targetOnly, noWords,
                [](const Play& g, const None&) { return g.robot.sysCommand(g.target, SC_RESTORE); }),
      row<Pair>(
          "move", P::Program,
          [](Line& l, Pair& p, std::optional<Target>& target) {
            target = l.target();
            l.need("to");
            p.first = l.number("x");
            p.second = l.number("y");
          },
          targetToPair,
          [](const Play& g, const Pair& p) { return g.robot.moveTo(g.target, p.first, p.second); }),
      row<Pair>(
          "size", P::Program,
          [](Line& l, Pair& p, std::optional<Target>& target) {
            target = l.target();
            l.need("to");
            p.first = l.number("the width");
            p.second = l.number("the height");
          },
          targetToPair,
          [](const Play& g, const Pair& p) { return g.robot.sizeTo(g.target, p.first, p.second); }),
      row<DropArgs>(
          "drop", P::Program,
          [](Line& l, DropArgs& p, std::optional<Target>& target) {
            target = l.target();
            if (l.take("files")) {
              p.kind = DropArgs::Kind::Files;
              while (!l.failed() && !l.atEnd()) p.files.push_back(l.text("a file name"));
              if (!l.failed() && p.files.empty()) l.fail("expected a file name, found the end of the line");
            } else if (l.take("color") || l.take("colour")) {
              p.kind = DropArgs::Kind::Colour;
              l.colour(&p.colour.slot, &p.colour.rgb);
            } else if (l.take("font")) {
              p.kind = DropArgs::Kind::Font;
              p.font = l.text("the font (\"8.Helv\")");
            } else {
              l.fail("expected files, color or font after the window");
            }
          },
          [](const DropArgs& p, const std::string& target) {
            switch (p.kind) {
              case DropArgs::Kind::Files:
                return target + " files" + quotedAll(p.files);
              case DropArgs::Kind::Colour:
                return target + " color " + renderColour(p.colour.slot, p.colour.rgb);
              case DropArgs::Kind::Font:
                break;
            }
            return target + " font " + scriptQuote(p.font);
          },
          [](const Play& g, const DropArgs& p) {
            switch (p.kind) {
              case DropArgs::Kind::Files:
                return g.robot.dropFiles(g.target, p.files);
              case DropArgs::Kind::Colour:
                return g.robot.dropColor(g.target, p.colour.slot, p.colour.rgb);
              case DropArgs::Kind::Font:
                break;
            }
            return g.robot.dropFont(g.target, p.font);
          }),
      row<At>(
          "point", P::Program,
          [](Line& l, At& p, std::optional<Target>& target) {
            target = l.target();
            p.at = l.position();
          },
          targetAt, [](const Play& g, const At& p) { return g.robot.pointAt(g.target, p.at); }),
      row<None>("shutdown", P::Program, nothing, noWords,
                [](const Play& g, const None&) { return g.robot.shutdown(); }),
      row<Text>(
          "remove", P::Program,
          [](Line& l, Text& p, std::optional<Target>&) { p.text = l.text("the file name"); }, quotedText,
          [](const Play& g, const Text& p) { return g.robot.removeFile(p.text); }),
      row<TwoTexts>(
          "sync", P::Program,
          [](Line& l, TwoTexts& p, std::optional<Target>&) {
            p.first = l.text("the file put in place");
            l.need("from");
            p.second = l.text("the file whose bytes it gets");
          },
          [](const TwoTexts& p, const std::string&) {
            return scriptQuote(p.first) + " from " + scriptQuote(p.second);
          },
          [](const Play& g, const TwoTexts& p) { return g.robot.syncFile(p.first, p.second); }),
      row<TwoTexts>(
          "run copy", P::Program,
          [](Line& l, TwoTexts& p, std::optional<Target>&) {
            // As written, and named from the script's own folder like a
            // copy's source.
            p.first = l.text("the script the other copy plays");
            p.second = p.first;
            if (!p.first.empty() && fs::path(p.first).is_relative())
              p.second = (fs::path(l.context().scriptDir) / p.first).string();
          },
          [](const TwoTexts& p, const std::string&) { return scriptQuote(p.first); },
          [](const Play& g, const TwoTexts& p) { return g.robot.runCopy(p.second); }),
      row<Texts>(
          "run", P::Program,
          [](Line& l, Texts& p, std::optional<Target>&) {
            p.texts.push_back(l.text("the program to run"));
            while (!l.failed() && !l.atEnd()) p.texts.push_back(l.wordOrText("an argument"));
          },
          [](const Texts& p, const std::string&) { return quotedAll(p.texts).substr(1); },
          [](const Play& g, const Texts& p) { return g.robot.runProgram(p.texts); }),
      row<None>("show", P::Program, targetOnly, noWords,
                [](const Play& g, const None&) { return g.robot.show(g.target); }),
      row<Number>(
          "command", P::Program,
          [](Line& l, Number& p, std::optional<Target>& target) {
            target = l.target();
            p.value = l.number("the command id");
            if (!l.failed() && (p.value < 0 || p.value > 0xFFFF)) l.fail("a command id is 0 to 65535");
          },
          targetThenNumber,
          [](const Play& g, const Number& p) {
            return g.robot.command(g.target, static_cast<USHORT>(p.value));
          }),
      row<At>(
          "drag start", P::Program,
          [](Line& l, At& p, std::optional<Target>& target) {
            target = l.target();
            p.at = l.position();
          },
          targetAt, [](const Play& g, const At& p) { return g.robot.dragStart(g.target, p.at); }),
      row<Answer>(
          "drag over", P::Program,
          [](Line& l, Answer& p, std::optional<Target>& target) {
            target = l.target();
            if (l.take("accepted"))
              p.answer = DropAnswer::Accepted;
            else if (l.take("refused"))
              p.answer = DropAnswer::Refused;
          },
          [](const Answer& p, const std::string& target) {
            if (!p.answer) return target;
            return target + (*p.answer == DropAnswer::Accepted ? " accepted" : " refused");
          },
          [](const Play& g, const Answer& p) { return g.robot.dragOver(g.target, p.answer); }),
      row<None>("drag drop", P::Program, targetOnly, noWords,
                [](const Play& g, const None&) { return g.robot.dragDrop(g.target); }),
      row<Outside>(
          "drag outside", P::Program,
          [](Line& l, Outside& p, std::optional<Target>&) {
            p.other = l.take("refused") ? OtherProgram::Refuses : OtherProgram::Takes;
          },
          [](const Outside& p, const std::string&) {
            return std::string(p.other == OtherProgram::Refuses ? "refused" : "");
          },
          [](const Play& g, const Outside& p) { return g.robot.dragOutside(p.other); }),
      row<None>("drag cancel", P::Program, nothing, noWords,
                [](const Play& g, const None&) { return g.robot.dragCancel(); }),
      row<None>("wait", P::Program, targetOnly, noWords,
                [](const Play& g, const None&) { return g.robot.waitFor(g.target); }),
      row<None>("wait gone", P::Program, targetOnly, noWords,
                [](const Play& g, const None&) { return g.robot.waitGone(g.target); }),
      row<None>("wait idle", P::Program, nothing, noWords,
                [](const Play& g, const None&) { return g.robot.waitIdle(); }),
      row<None>("wait exit", P::Program, nothing, noWords,
                [](const Play& g, const None&) { return g.robot.waitExit(); }),
  };
}

// -------------------------------------------------------------- checks

// expect enabled|disabled|checked|unchecked TARGET [menu N].
void stateCheck(Line& l, StateArgs& p, std::optional<Target>& target) {
  target = l.target();
  if (l.take("menu")) p.menuItem = static_cast<USHORT>(l.id("the menu item id"));
}

std::string renderStateCheck(const StateArgs& p, const std::string& target) {
  return target + (p.menuItem ? " menu " + std::to_string(*p.menuItem) : "");
}

void fileCheck(Line& l, FileArgs& p, std::optional<Target>&) {
  p.name = l.text("the file name");
  if (l.take("size")) {
    p.check = FileCheck::Size;
    p.number = notNegative(l, "the size", "a size is 0 or more");
  } else if (l.take("exists")) {
    p.check = FileCheck::Exists;
  } else if (l.take("missing")) {
    p.check = FileCheck::Missing;
  } else if (l.take("contains")) {
    p.check = FileCheck::Contains;
    p.bytes = l.text("the text");
  } else if (l.take("at")) {
    p.check = FileCheck::BytesAt;
    p.number = notNegative(l, "the offset", "an offset is 0 or more");
    p.bytes = l.contents();
  } else if (l.peek("text") || l.peek("hex") || l.peek("records")) {
    p.check = FileCheck::Bytes;
    p.bytes = l.contents();
  } else {
    l.fail("expected size, text, hex, records, at, contains, exists or missing after the file name");
  }
}

std::string renderFileCheck(const FileArgs& p, const std::string&) {
  std::string head = scriptQuote(p.name) + " ";
  switch (p.check) {
    case FileCheck::Size:
      return head + "size " + std::to_string(p.number);
    case FileCheck::Bytes:
      return head + "text " + scriptQuote(p.bytes);
    case FileCheck::Contains:
      return head + "contains " + scriptQuote(p.bytes);
    case FileCheck::Exists:
      return head + "exists";
    case FileCheck::Missing:
      return head + "missing";
    case FileCheck::BytesAt:
      return head + "at " + std::to_string(p.number) + " text " + scriptQuote(p.bytes);
  }
  return head;
}

void profileCheck(Line& l, ProfileArgs& p, std::optional<Target>&) {
  p.file = l.take("user") ? std::string() : l.text("the profile file, or user");
  p.app = l.text("the application name");
  p.key = l.text("the key");
  if (l.take("size")) {
    p.check = FileCheck::Size;
    p.size = notNegative(l, "the size", "a size is 0 or more");
  } else if (l.take("text")) {
    p.check = FileCheck::Bytes;
    p.text = l.text("the text");
  } else if (l.take("missing")) {
    p.check = FileCheck::Missing;
  } else {
    l.fail("expected size, text or missing after the key");
  }
}

std::string renderProfileCheck(const ProfileArgs& p, const std::string&) {
  std::string head = (p.file.empty() ? std::string("user") : scriptQuote(p.file)) + " " + scriptQuote(p.app) +
                     " " + scriptQuote(p.key) + " ";
  switch (p.check) {
    case FileCheck::Size:
      return head + "size " + std::to_string(p.size);
    case FileCheck::Missing:
      return head + "missing";
    default:
      return head + "text " + scriptQuote(p.text);
  }
}

std::vector<StepType> checkRows() {
  using P = StepPlace;
  return {
      row<Text>(
          "expect title", P::Program,
          [](Line& l, Text& p, std::optional<Target>& t) { targetAndText(l, p, t, "the title"); },
          targetThenText, [](const Play& g, const Text& p) { return g.robot.expectTitle(g.target, p.text); }),
      row<Text>(
          "expect text", P::Program,
          [](Line& l, Text& p, std::optional<Target>& t) { targetAndText(l, p, t, "the text"); },
          targetThenText, [](const Play& g, const Text& p) { return g.robot.expectText(g.target, p.text); }),
      row<StateArgs>("expect enabled", P::Program, stateCheck, renderStateCheck,
                     [](const Play& g, const StateArgs& p) {
                       return p.menuItem ? g.robot.expectMenuItem(g.target, *p.menuItem, MenuState::Enabled)
                                         : g.robot.expectEnablement(g.target, Enablement::Enabled);
                     }),
      row<StateArgs>("expect disabled", P::Program, stateCheck, renderStateCheck,
                     [](const Play& g, const StateArgs& p) {
                       return p.menuItem ? g.robot.expectMenuItem(g.target, *p.menuItem, MenuState::Disabled)
                                         : g.robot.expectEnablement(g.target, Enablement::Disabled);
                     }),
      row<StateArgs>("expect checked", P::Program, stateCheck, renderStateCheck,
                     [](const Play& g, const StateArgs& p) {
                       return p.menuItem ? g.robot.expectMenuItem(g.target, *p.menuItem, MenuState::Checked)
                                         : g.robot.expectCheckState(g.target, 1);
                     }),
      row<StateArgs>("expect unchecked", P::Program, stateCheck, renderStateCheck,
                     [](const Play& g, const StateArgs& p) {
                       return p.menuItem ? g.robot.expectMenuItem(g.target, *p.menuItem, MenuState::Unchecked)
                                         : g.robot.expectCheckState(g.target, 0);
                     }),
      row<None>("expect indeterminate", P::Program, targetOnly, noWords,
                [](const Play& g, const None&) { return g.robot.expectCheckState(g.target, 2); }),
      row<None>(
          "expect visible", P::Program, targetOnly, noWords,
          [](const Play& g, const None&) { return g.robot.expectVisibility(g.target, Visibility::Showing); }),
      row<None>(
          "expect hidden", P::Program, targetOnly, noWords,
          [](const Play& g, const None&) { return g.robot.expectVisibility(g.target, Visibility::Hidden); }),
      row<Texts>(
          "expect items", P::Program,
          [](Line& l, Texts& p, std::optional<Target>& target) {
            target = l.target();
            while (!l.failed() && !l.atEnd()) p.texts.push_back(l.text("an item"));
          },
          [](const Texts& p, const std::string& target) { return target + quotedAll(p.texts); },
          [](const Play& g, const Texts& p) { return g.robot.expectItems(g.target, p.texts); }),
      row<Number>(
          "expect count", P::Program,
          [](Line& l, Number& p, std::optional<Target>& target) {
            target = l.target();
            p.value = notNegative(l, "the count", "a count is 0 or more");
          },
          targetThenNumber,
          [](const Play& g, const Number& p) {
            return g.robot.expectItemCount(g.target, static_cast<size_t>(p.value));
          }),
      row<Items>(
          "expect selected", P::Program,
          [](Line& l, Items& p, std::optional<Target>& target) {
            target = l.target();
            if (l.take("none")) return;
            while (!l.failed() && !l.atEnd()) p.items.push_back(l.itemRef());
            if (!l.failed() && p.items.empty()) l.fail("expected item positions or texts, or none");
          },
          [](const Items& p, const std::string& target) { return target + listOrNone(renderItems(p.items)); },
          [](const Play& g, const Items& p) { return g.robot.expectSelected(g.target, p.items); }),
      row<Pair>(
          "expect selection", P::Program,
          [](Line& l, Pair& p, std::optional<Target>& target) {
            target = l.target();
            p.first = l.number("the anchor");
            p.second = l.number("the cursor");
          },
          [](const Pair& p, const std::string& target) {
            return target + " " + std::to_string(p.first) + " " + std::to_string(p.second);
          },
          [](const Play& g, const Pair& p) { return g.robot.expectSelection(g.target, p.first, p.second); }),
      row<Number>(
          "expect value", P::Program,
          [](Line& l, Number& p, std::optional<Target>& target) {
            target = l.target();
            p.value = l.number("the value");
          },
          targetThenNumber,
          [](const Play& g, const Number& p) { return g.robot.expectValue(g.target, p.value); }),
      row<None>("expect focus", P::Program, targetOnly, noWords,
                [](const Play& g, const None&) { return g.robot.expectFocus(g.target); }),
      row<Colour>(
          "expect color|colour", P::Program,
          [](Line& l, Colour& p, std::optional<Target>& target) {
            target = l.target();
            l.colour(&p.slot, &p.rgb);
          },
          [](const Colour& p, const std::string& target) {
            return target + " " + renderColour(p.slot, p.rgb);
          },
          [](const Play& g, const Colour& p) { return g.robot.expectColor(g.target, p.slot, p.rgb); }),
      row<Text>(
          "expect font", P::Program,
          [](Line& l, Text& p, std::optional<Target>& t) { targetAndText(l, p, t, "the font"); },
          targetThenText, [](const Play& g, const Text& p) { return g.robot.expectFont(g.target, p.text); }),
      row<TwoTexts>(
          "expect messagebox", P::Program,
          [](Line& l, TwoTexts& p, std::optional<Target>&) {
            p.first = l.text("the message box title");
            p.second = l.text("the message box text");
          },
          [](const TwoTexts& p, const std::string&) {
            return scriptQuote(p.first) + " " + scriptQuote(p.second);
          },
          [](const Play& g, const TwoTexts& p) { return g.robot.expectMessageBox(p.first, p.second); }),
      row<None>(
          "expect no", P::Program, [](Line& l, None&, std::optional<Target>&) { l.need("messagebox"); },
          [](const None&, const std::string&) { return std::string("messagebox"); },
          [](const Play& g, const None&) { return g.robot.expectNoMessageBox(); }),
      row<BoxLog>(
          "expect messagebox log", P::Program,
          [](Line& l, BoxLog& p, std::optional<Target>&) {
            p.match = l.match();
            if (l.take("none")) return;
            while (!l.failed() && !l.atEnd()) {
              std::string title = l.text("a message box title");
              p.boxes.push_back({title, l.text("the message box text")});
            }
            if (!l.failed() && p.boxes.empty()) l.fail("expected a title and a text, or none");
          },
          [](const BoxLog& p, const std::string&) {
            std::string boxes;
            for (const BoxSeen& b : p.boxes) boxes += " " + scriptQuote(b.title) + " " + scriptQuote(b.text);
            return matchPrefix(p.match) + (boxes.empty() ? "none" : boxes.substr(1));
          },
          [](const Play& g, const BoxLog& p) { return g.robot.expectMessageBoxLog(p.boxes, p.match); }),
      row<Beeps>(
          "expect beeps", P::Program,
          [](Line& l, Beeps& p, std::optional<Target>&) {
            p.match = l.match();
            if (l.take("none")) return;
            while (!l.failed() && !l.atEnd()) {
              std::string beep = l.word("a beep as HZ/MS");
              size_t slash = beep.find('/');
              LONG hz = 0, ms = 0;
              if (slash == std::string::npos || !Line::toNumber(beep.substr(0, slash), &hz) ||
                  !Line::toNumber(beep.substr(slash + 1), &ms) || hz < 0 || ms < 0)
                return l.fail("\"" + beep + "\" is not a beep of the form 3700/150");
              p.beeps.push_back({static_cast<ULONG>(hz), static_cast<ULONG>(ms)});
            }
            if (!l.failed() && p.beeps.empty()) l.fail("expected beeps such as 3700/150, or none");
          },
          [](const Beeps& p, const std::string&) {
            std::string beeps;
            for (const Beep& b : p.beeps)
              beeps += " " + std::to_string(b.frequency) + "/" + std::to_string(b.duration);
            return matchPrefix(p.match) + (beeps.empty() ? "none" : beeps.substr(1));
          },
          [](const Play& g, const Beeps& p) { return g.robot.expectBeeps(p.beeps, p.match); }),
      row<Matched>(
          "expect printer", P::Program,
          [](Line& l, Matched& p, std::optional<Target>&) {
            p.match = l.match();
            p.bytes = l.take("hex") ? l.hexBytes("hex bytes") : l.text("the printed bytes");
          },
          [](const Matched& p, const std::string&) { return matchPrefix(p.match) + scriptQuote(p.bytes); },
          [](const Play& g, const Matched& p) { return g.robot.expectPrinter(p.bytes, p.match); }),
      row<FileArgs>("expect file", P::Program, fileCheck, renderFileCheck,
                    [](const Play& g, const FileArgs& p) {
                      if (p.check == FileCheck::BytesAt)
                        return g.robot.expectFileAt(p.name, static_cast<uint64_t>(p.number), p.bytes);
                      return g.robot.expectFile(p.name, p.check, p.bytes, static_cast<uint64_t>(p.number));
                    }),
      row<Matched>(
          "expect windowlist", P::Program,
          [](Line& l, Matched& p, std::optional<Target>&) {
            p.match = l.match();
            while (!l.failed() && !l.atEnd()) p.texts.push_back(l.text("a Window List title"));
          },
          [](const Matched& p, const std::string&) {
            std::string s = matchPrefix(p.match) + quotedAll(p.texts).substr(p.texts.empty() ? 0 : 1);
            while (!s.empty() && s.back() == ' ') s.pop_back();
            return s;
          },
          [](const Play& g, const Matched& p) { return g.robot.expectWindowList(p.texts, p.match); }),
      row<Text>(
          "expect pointer", P::Program,
          [](Line& l, Text& p, std::optional<Target>&) { p.text = l.wordOrText("the pointer shape"); },
          [](const Text& p, const std::string&) { return wordOrQuoted(p.text); },
          [](const Play& g, const Text& p) { return g.robot.expectPointer(p.text); }),
      row<Answer>(
          "expect dragover", P::Program,
          [](Line& l, Answer& p, std::optional<Target>&) {
            if (l.take("accepted"))
              p.answer = DropAnswer::Accepted;
            else if (l.take("refused"))
              p.answer = DropAnswer::Refused;
            else
              l.fail("expected accepted or refused after \"dragover\"");
          },
          [](const Answer& p, const std::string&) {
            return std::string(p.answer == DropAnswer::Accepted ? "accepted" : "refused");
          },
          [](const Play& g, const Answer& p) {
            return g.robot.expectDragOver(p.answer.value_or(DropAnswer::Refused));
          }),
      row<Texts>(
          "expect dragout", P::Program,
          [](Line& l, Texts& p, std::optional<Target>&) {
            if (l.take("none")) return;
            while (!l.failed() && !l.atEnd()) p.texts.push_back(l.text("a file name"));
            if (!l.failed() && p.texts.empty()) l.fail("expected file names, or none");
          },
          [](const Texts& p, const std::string&) { return listOrNone(quotedAll(p.texts)).substr(1); },
          [](const Play& g, const Texts& p) { return g.robot.expectDragOut(p.texts); }),
      row<Palette>(
          "expect palette", P::Program,
          [](Line& l, Palette& p, std::optional<Target>&) {
            if (l.take("color") || l.take("colour"))
              p.kind = PaletteKind::Color;
            else if (l.take("font"))
              p.kind = PaletteKind::Font;
            else if (!l.take("none"))
              l.fail("expected color, font or none after \"palette\"");
          },
          [](const Palette& p, const std::string&) {
            return std::string(!p.kind ? "none" : *p.kind == PaletteKind::Color ? "color" : "font");
          },
          [](const Play& g, const Palette& p) { return g.robot.expectPalette(p.kind); }),
      row<Number>(
          "expect exit", P::Program,
          [](Line& l, Number& p, std::optional<Target>&) { p.value = l.number("the exit status"); },
          [](const Number& p, const std::string&) { return std::to_string(p.value); },
          [](const Play& g, const Number& p) { return g.robot.expectExit(p.value); }),
      row<Rect>(
          "expect position", P::Program,
          [](Line& l, Rect& p, std::optional<Target>& target) {
            target = l.target();
            p.x = l.number("x");
            p.y = l.number("y");
            p.cx = l.number("the width");
            p.cy = l.number("the height");
          },
          [](const Rect& p, const std::string& target) {
            return target + " " + std::to_string(p.x) + " " + std::to_string(p.y) + " " +
                   std::to_string(p.cx) + " " + std::to_string(p.cy);
          },
          [](const Play& g, const Rect& p) {
            return g.robot.expectPosition(g.target, p.x, p.y, p.cx, p.cy);
          }),
      row<ProfileArgs>("expect profile", P::Program, profileCheck, renderProfileCheck,
                       [](const Play& g, const ProfileArgs& p) {
                         return g.robot.expectProfile(p.file, p.app, p.key, p.check, p.text,
                                                      static_cast<uint64_t>(p.size));
                       }),
  };
}

std::vector<StepType> allRows() {
  std::vector<StepType> rows = setupRows();
  for (auto more : {actionRows(), checkRows()}) rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}

}  // namespace

const std::vector<StepType>& stepTypes() {
  static const std::vector<StepType> table = allRows();
  return table;
}

bool keywordMatches(const std::string& spelling, const std::string& word) {
  size_t start = 0;
  for (;;) {
    size_t bar = spelling.find('|', start);
    std::string one = spelling.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (sameWord(word, one.c_str())) return true;
    if (bar == std::string::npos) return false;
    start = bar + 1;
  }
}

const std::string& expectedFailureText(const Step& step) {
  return std::any_cast<const Text&>(step.payload).text;
}

}  // namespace pm::robot
