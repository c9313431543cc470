// Reading scripts: lines into words and strings, and each line into a step.
#include "platform/robot/script.h"

#include <strings.h>

#include <cctype>
#include <charconv>
#include <map>

#include "platform/pm_win.h"
#include "platform/robot/keys.h"
#include "platform/robot/robot_internal.h"

namespace pm::robot {

namespace {

struct Token {
  std::string text;
  bool quoted = false;
};

bool sameWord(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool identifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Splits a line into words and quoted strings, with $SOURCE and $RUN
// replaced and the escapes of strings read. `source` gets the line
// without its comment.
class Tokenizer {
 public:
  Tokenizer(const std::string& line, const ScriptContext& context) : line_(line), context_(context) {}

  bool run(std::vector<Token>* tokens, std::string* source, std::string* error) {
    size_t end = line_.size();
    while (pos_ < line_.size()) {
      char c = line_[pos_];
      if (c == ' ' || c == '\t' || c == '\r') {
        ++pos_;
        continue;
      }
      if (c == '#') {
        end = pos_;
        break;
      }
      Token t;
      bool ok = c == '"' ? quoted(&t) : word(&t);
      if (!ok) {
        *error = error_;
        return false;
      }
      tokens->push_back(std::move(t));
    }
    std::string s = line_.substr(0, end);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t first = s.find_first_not_of(" \t");
    *source = first == std::string::npos ? "" : s.substr(first);
    return true;
  }

 private:
  bool fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  // A $NAME at pos_ (which holds the '$'): appends its value.
  bool variable(std::string* out) {
    size_t start = pos_ + 1, end = start;
    while (end < line_.size() && identifierChar(line_[end])) ++end;
    std::string name = line_.substr(start, end - start);
    const std::string* value = name == "SOURCE"     ? &context_.sourceDir
                               : name == "RUN"      ? &context_.runDir
                               : name == "FIXTURES" ? &context_.fixturesDir
                                                    : nullptr;
    if (!value) {
      *out += '$';
      ++pos_;
      return true;
    }
    if (value->empty())
      return fail("$" + name + " is not set" +
                  (name == "SOURCE"     ? std::string(" (QUILLET_SOURCE_DIR)")
                   : name == "FIXTURES" ? std::string(" (QUILLET_FIXTURES)")
                                        : std::string()));
    *out += *value;
    pos_ = end;
    return true;
  }

  bool word(Token* t) {
    while (pos_ < line_.size()) {
      char c = line_[pos_];
      if (c == ' ' || c == '\t' || c == '\r') break;
      if (c == '"') return fail("a quote inside the word \"" + t->text + "\"");
      if (c == '$') {
        if (!variable(&t->text)) return false;
        continue;
      }
      t->text += c;
      ++pos_;
    }
    return true;
  }

  bool quoted(Token* t) {
    t->quoted = true;
    ++pos_;
    while (pos_ < line_.size()) {
      char c = line_[pos_];
      if (c == '"') {
        ++pos_;
        if (pos_ < line_.size() && line_[pos_] != ' ' && line_[pos_] != '\t' && line_[pos_] != '\r')
          return fail("no space after the string " + quote(t->text));
        return true;
      }
      if (c == '$') {
        if (!variable(&t->text)) return false;
        continue;
      }
      if (c != '\\') {
        t->text += c;
        ++pos_;
        continue;
      }
      if (pos_ + 1 >= line_.size()) break;
      char e = line_[pos_ + 1];
      pos_ += 2;
      switch (e) {
        case '"': t->text += '"'; break;
        case '\\': t->text += '\\'; break;
        case 'n': t->text += '\n'; break;
        case 't': t->text += '\t'; break;
        case 'r': t->text += '\r'; break;
        case 'f': t->text += '\f'; break;
        case '0': t->text += '\0'; break;
        case '$': t->text += '$'; break;
        case 'x': {
          int hi = pos_ < line_.size() ? hexDigit(line_[pos_]) : -1;
          int lo = pos_ + 1 < line_.size() ? hexDigit(line_[pos_ + 1]) : -1;
          if (hi < 0 || lo < 0) return fail("\\x needs two hex digits");
          t->text += static_cast<char>(hi * 16 + lo);
          pos_ += 2;
          break;
        }
        default:
          return fail(std::string("unknown escape \\") + e);
      }
    }
    return fail("the string " + quote(t->text) + " has no closing quote");
  }

  const std::string& line_;
  const ScriptContext& context_;
  size_t pos_ = 0;
  std::string error_;
};

// The words of one line, taken in order; the first mistake is kept.
class Line {
 public:
  explicit Line(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  void fail(const std::string& message) {
    if (error_.empty()) error_ = message;
  }
  bool atEnd() const { return pos_ >= tokens_.size(); }

  bool peek(const char* w, size_t ahead = 0) const {
    size_t at = pos_ + ahead;
    return at < tokens_.size() && !tokens_[at].quoted && sameWord(tokens_[at].text, w);
  }
  bool peekQuoted() const { return !atEnd() && tokens_[pos_].quoted; }
  bool peekNumber() const {
    if (atEnd() || tokens_[pos_].quoted) return false;
    LONG v;
    return toNumber(tokens_[pos_].text, &v);
  }
  bool take(const char* w) {
    if (!peek(w)) return false;
    ++pos_;
    return true;
  }
  void need(const char* w) {
    if (failed() || take(w)) return;
    fail(std::string("expected \"") + w + "\"" + found());
  }

  std::string word(const char* what) {
    if (failed()) return {};
    if (atEnd() || tokens_[pos_].quoted) {
      fail(std::string("expected ") + what + found());
      return {};
    }
    return tokens_[pos_++].text;
  }
  std::string text(const char* what) {
    if (failed()) return {};
    if (atEnd() || !tokens_[pos_].quoted) {
      fail(std::string("expected ") + what + " in double quotes" + found());
      return {};
    }
    return tokens_[pos_++].text;
  }
  std::string wordOrText(const char* what) {
    if (failed()) return {};
    if (atEnd()) {
      fail(std::string("expected ") + what + found());
      return {};
    }
    return tokens_[pos_++].text;
  }
  LONG number(const char* what) {
    if (failed()) return 0;
    LONG v = 0;
    if (atEnd() || tokens_[pos_].quoted || !toNumber(tokens_[pos_].text, &v)) {
      fail(std::string("expected a number for ") + what + found());
      return 0;
    }
    ++pos_;
    return v;
  }
  // An id of 0 to 65535.
  ULONG id(const char* what) {
    LONG v = number(what);
    if (!failed() && (v < 0 || v > 0xFFFF)) fail(std::string(what) + " must be 0 to 65535");
    return static_cast<ULONG>(v);
  }

  bool peekTarget() const {
    return peek("dialog") || peek("frame") || peek("messagebox") || peek("popup") || peek("focus");
  }
  Target target() {
    Target t;
    if (failed()) return t;
    if (take("dialog")) {
      t = Target::dialog(id("the dialog id"));
    } else if (take("frame")) {
      t = Target::frame(id("the frame id"));
    } else if (take("messagebox")) {
      t = Target::messageBox(text("the message box title"));
    } else if (take("popup")) {
      t = Target::popup();
    } else if (take("focus")) {
      t = Target::focus();
    } else {
      fail("expected a window (dialog N, frame N, messagebox \"TITLE\", popup or focus)" + found());
      return t;
    }
    if (take("control")) t.control = id("the control id");
    return t;
  }

  void finish() {
    if (!failed() && !atEnd()) fail("unexpected " + quote(tokens_[pos_].text) + " at the end of the line");
  }

  static bool toNumber(const std::string& s, LONG* value) {
    const char* first = s.data();
    const char* last = first + s.size();
    int base = 10;
    bool negative = false;
    if (first < last && *first == '-') {
      negative = true;
      ++first;
    }
    if (last - first > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X')) {
      base = 16;
      first += 2;
    }
    int64_t v = 0;
    auto [end, ec] = std::from_chars(first, last, v, base);
    if (ec != std::errc() || end != last || first == last) return false;
    if (negative) v = -v;
    if (v < INT32_MIN || v > UINT32_MAX) return false;
    *value = static_cast<LONG>(static_cast<uint32_t>(v));
    return true;
  }

 private:
  std::string found() const {
    if (atEnd()) return ", found the end of the line";
    const Token& t = tokens_[pos_];
    return t.quoted ? ", found the string " + quote(t.text) : ", found \"" + t.text + "\"";
  }

  std::vector<Token> tokens_;
  size_t pos_ = 0;
  std::string error_;
};

// ------------------------------------------------------------- values

struct ColorSlot {
  const char* name;
  ULONG id;
};
constexpr ColorSlot kColorSlots[] = {
    {"foreground", PP_FOREGROUNDCOLOR},
    {"background", PP_BACKGROUNDCOLOR},
    {"hilite-foreground", PP_HILITEFOREGROUNDCOLOR},
    {"hilite-background", PP_HILITEBACKGROUNDCOLOR},
    {"disabled-foreground", PP_DISABLEDFOREGROUNDCOLOR},
    {"border", PP_BORDERCOLOR},
};

// SLOT RGB: a colour slot and 0xRRGGBB (or RRGGBB).
void colour(Line& line, Step* step) {
  std::string slot = line.word("a colour slot (foreground, background, ...)");
  if (line.failed()) return;
  const ColorSlot* found = nullptr;
  for (const ColorSlot& s : kColorSlots)
    if (sameWord(slot, s.name)) found = &s;
  if (!found) return line.fail("\"" + slot + "\" is not a colour slot");
  std::string rgb = line.word("a colour as 0xRRGGBB");
  if (line.failed()) return;
  std::string digits = rgb.size() == 8 && rgb[0] == '0' && (rgb[1] == 'x' || rgb[1] == 'X') ? rgb.substr(2) : rgb;
  ULONG value = 0;
  bool ok = digits.size() == 6;
  for (char c : digits) {
    int d = hexDigit(c);
    ok = ok && d >= 0;
    value = value * 16 + static_cast<ULONG>(d < 0 ? 0 : d);
  }
  if (!ok) return line.fail("\"" + rgb + "\" is not a colour of the form 0xRRGGBB");
  step->numbers = {static_cast<LONG>(found->id), static_cast<LONG>(value)};
}

// Hex digits with optional spaces between bytes.
bool fromHex(const std::string& hex, std::string* bytes) {
  bytes->clear();
  int high = -1;
  for (char c : hex) {
    if (c == ' ' || c == '\t' || c == '\n') {
      if (high >= 0) return false;
      continue;
    }
    int d = hexDigit(c);
    if (d < 0) return false;
    if (high < 0) {
      high = d;
    } else {
      bytes->push_back(static_cast<char>(high * 16 + d));
      high = -1;
    }
  }
  return high < 0;
}

// "text T" or "hex H": the bytes of a file or of printer output.
// Fixed-size records: each string padded with NUL bytes to SIZE, then
// empty records up to COUNT.
void records(Line& line, Step* step) {
  LONG size = line.number("the record size");
  LONG count = line.number("the record count");
  if (line.failed()) return;
  if (size <= 0 || count < 0 || size * count > (1 << 24)) {
    line.fail("expected a record size above 0 and a count of 0 or more");
    return;
  }
  std::vector<std::string> texts;
  while (!line.failed() && !line.atEnd()) texts.push_back(line.text("a record"));
  if (line.failed()) return;
  if (static_cast<LONG>(texts.size()) > count) {
    line.fail("more records than the count");
    return;
  }
  for (const std::string& t : texts) {
    if (static_cast<LONG>(t.size()) >= size) {
      line.fail(quote(t) + " does not fit a record of " + std::to_string(size) + " bytes");
      return;
    }
  }
  step->bytes.assign(static_cast<size_t>(size * count), '\0');
  for (size_t i = 0; i < texts.size(); ++i) step->bytes.replace(i * size, texts[i].size(), texts[i]);
}

void contents(Line& line, Step* step) {
  if (line.take("records")) {
    records(line, step);
    return;
  }
  if (line.take("hex")) {
    std::string hex = line.text("hex bytes");
    if (!line.failed() && !fromHex(hex, &step->bytes)) line.fail(quote(hex) + " is not hex bytes");
    return;
  }
  line.need("text");
  step->bytes = line.text("the text");
}

ItemRef itemRef(Line& line) {
  if (line.peekQuoted()) return ItemRef::named(line.text("the item"));
  LONG index = line.number("the item position");
  if (!line.failed() && index < 0) line.fail("an item position is 0 or more");
  return ItemRef::at(index);
}

Match matchWord(Line& line) {
  if (line.take("contains")) return Match::Contains;
  if (line.take("lacks")) return Match::Lacks;
  return Match::Exact;
}

bool validClock(const std::string& date, const std::string& time, std::vector<LONG>* out) {
  int y, mo, d, h, mi, s;
  char extra;
  if (std::sscanf(date.c_str(), "%4d-%2d-%2d%c", &y, &mo, &d, &extra) != 3) return false;
  if (std::sscanf(time.c_str(), "%2d:%2d:%2d%c", &h, &mi, &s, &extra) != 3) return false;
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1980 || y > 2099 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1]) return false;
  if (mo == 2 && d == 29 && !(y % 4 == 0 && (y % 100 != 0 || y % 400 == 0))) return false;
  if (h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0) return false;
  *out = {y, mo, d, h, mi, s};
  return true;
}

// ------------------------------------------------------ the step kinds

using Parse = void (*)(Line&, Step*);

void parseFile(Line& line, Step* s) {
  s->kind = StepKind::WriteFile;
  s->texts = {line.text("the file name")};
  contents(line, s);
}

void parseCopy(Line& line, Step* s) {
  s->kind = StepKind::Copy;
  s->texts.push_back(line.text("the file to copy"));
  s->texts.push_back(line.text("the name of the copy"));
}

void parseMkdir(Line& line, Step* s) {
  s->kind = StepKind::MakeDir;
  s->texts = {line.text("the directory name")};
}

void parseEnv(Line& line, Step* s) {
  s->kind = StepKind::Env;
  std::string name = line.word("the variable name");
  bool valid = !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0]));
  for (char c : name) valid = valid && identifierChar(c);
  if (!line.failed() && !valid) line.fail("\"" + name + "\" is not a variable name");
  s->texts = {name, line.wordOrText("the value")};
}

void parseArgs(Line& line, Step* s) {
  s->kind = StepKind::Args;
  while (!line.atEnd()) s->texts.push_back(line.wordOrText("an argument"));
}

void parseClock(Line& line, Step* s) {
  s->kind = StepKind::Clock;
  std::string date = line.word("the date (YYYY-MM-DD)");
  std::string time = line.word("the time (HH:MM:SS)");
  if (!line.failed() && !validClock(date, time, &s->numbers))
    line.fail("\"" + date + " " + time + "\" is not a moment of the form 2024-03-05 14:30:00");
}

void parseTimeout(Line& line, Step* s) {
  s->kind = StepKind::Timeout;
  LONG seconds = line.number("the seconds");
  if (!line.failed() && (seconds < 1 || seconds > 3600)) line.fail("a timeout is 1 to 3600 seconds");
  s->numbers = {seconds};
}

void parseMark(Line&, Step* s) { s->kind = StepKind::Mark; }

void parseType(Line& line, Step* s) {
  s->kind = StepKind::Type;
  if (line.peekTarget()) s->target = line.target();
  s->texts = {line.text("the text to type")};
}

void parseKey(Line& line, Step* s) {
  s->kind = StepKind::Key;
  if (line.peekTarget()) s->target = line.target();
  if (!line.failed() && line.atEnd()) line.fail("expected a key name, found the end of the line");
  while (!line.failed() && !line.atEnd()) {
    std::string name = line.wordOrText("a key name");
    KeyStroke k;
    std::string why;
    if (!parseKey(name, &k, &why)) return line.fail(why);
    s->texts.push_back(k.name);
  }
}

void parseClick(Line& line, Step* s) {
  s->kind = StepKind::Click;
  s->target = line.target();
}

void parseCheck(Line& line, Step* s) {
  s->kind = StepKind::Check;
  s->target = line.target();
  std::string state = line.word("on, off or indeterminate");
  if (line.failed()) return;
  LONG value = sameWord(state, "on") ? 1 : sameWord(state, "off") ? 0 : sameWord(state, "indeterminate") ? 2 : -1;
  if (value < 0) return line.fail("\"" + state + "\" is not on, off or indeterminate");
  s->numbers = {value};
}

void parseSelect(Line& line, Step* s) {
  s->target = line.target();
  if (line.take("text")) {
    s->kind = StepKind::SelectText;
    LONG anchor = line.number("the anchor");
    s->numbers = {anchor, line.number("the cursor")};
    return;
  }
  s->kind = StepKind::Select;
  line.need("item");
  s->items = {itemRef(line)};
}

void parseDoubleClick(Line& line, Step* s) {
  s->kind = StepKind::DoubleClick;
  s->target = line.target();
  line.need("item");
  s->items = {itemRef(line)};
}

void parseSpin(Line& line, Step* s) {
  s->kind = StepKind::Spin;
  s->target = line.target();
  line.need("to");
  s->numbers = {line.number("the value")};
}

void parseFocus(Line& line, Step* s) {
  s->kind = StepKind::Focus;
  s->target = line.target();
}

void parseMenu(Line& line, Step* s) {
  s->kind = StepKind::Menu;
  s->target = line.target();
  line.need("item");
  s->menuItem = static_cast<USHORT>(line.id("the menu item id"));
}

void parsePopup(Line& line, Step* s) {
  if (line.take("dismiss")) {
    s->kind = StepKind::DismissPopup;
    return;
  }
  s->kind = StepKind::Menu;
  s->target = Target::popup();
  line.need("item");
  s->menuItem = static_cast<USHORT>(line.id("the menu item id"));
}

// [at X Y]
void position(Line& line, Step* s) {
  if (!line.take("at")) return;
  LONG x = line.number("x");
  s->numbers = {x, line.number("y")};
}

void parseContextMenu(Line& line, Step* s) {
  s->kind = StepKind::ContextMenu;
  s->target = line.target();
  position(line, s);
  s->keyboard = line.take("keyboard");
}

void parseAnswer(Line& line, Step* s) {
  s->kind = StepKind::Answer;
  s->texts.push_back(line.text("the message box title"));
  s->texts.push_back(line.wordOrText("the button (Yes, No, OK, Cancel, ...)"));
}

template <StepKind K>
void parseFrameCommand(Line& line, Step* s) {
  s->kind = K;
  s->target = line.target();
}

template <StepKind K>
void parseMoveSize(Line& line, Step* s) {
  s->kind = K;
  s->target = line.target();
  line.need("to");
  LONG a = line.number(K == StepKind::Move ? "x" : "the width");
  s->numbers = {a, line.number(K == StepKind::Move ? "y" : "the height")};
}

void parseDrop(Line& line, Step* s) {
  s->target = line.target();
  if (line.take("files")) {
    s->kind = StepKind::DropFiles;
    while (!line.failed() && !line.atEnd()) s->texts.push_back(line.text("a file name"));
    if (!line.failed() && s->texts.empty()) line.fail("expected a file name, found the end of the line");
  } else if (line.take("color") || line.take("colour")) {
    s->kind = StepKind::DropColor;
    colour(line, s);
  } else if (line.take("font")) {
    s->kind = StepKind::DropFont;
    s->texts = {line.text("the font (\"8.Helv\")")};
  } else {
    line.fail("expected files, color or font after the window");
  }
}

void parsePoint(Line& line, Step* s) {
  s->kind = StepKind::Point;
  s->target = line.target();
  position(line, s);
}

void parseShutdown(Line&, Step* s) { s->kind = StepKind::Shutdown; }

void parseDrag(Line& line, Step* s) {
  if (line.take("start")) {
    s->kind = StepKind::DragStart;
    s->target = line.target();
    position(line, s);
  } else if (line.take("over")) {
    s->kind = StepKind::DragOver;
    s->target = line.target();
    if (line.take("accepted")) s->numbers = {1};
    else if (line.take("refused")) s->numbers = {0};
  } else if (line.take("drop")) {
    s->kind = StepKind::DragDrop;
    s->target = line.target();
  } else if (line.take("outside")) {
    s->kind = StepKind::DragOutside;
    s->numbers = {line.take("refused") ? 0 : 1};
  } else if (line.take("cancel")) {
    s->kind = StepKind::DragCancel;
  } else {
    line.fail("expected start, over, drop, outside or cancel after \"drag\"");
  }
}

void parseWait(Line& line, Step* s) {
  if (line.take("idle")) {
    s->kind = StepKind::WaitIdle;
  } else if (line.take("exit")) {
    s->kind = StepKind::WaitExit;
  } else if (line.take("gone")) {
    s->kind = StepKind::WaitGone;
    s->target = line.target();
  } else {
    s->kind = StepKind::Wait;
    s->target = line.target();
  }
}

// TARGET [menu N] for the state checks.
void stateCheck(Line& line, Step* s, StepKind plain, LONG value, MenuState menuState) {
  s->target = line.target();
  if (line.take("menu")) {
    s->kind = StepKind::ExpectMenuItem;
    s->menuItem = static_cast<USHORT>(line.id("the menu item id"));
    s->menuState = menuState;
    return;
  }
  if (plain == StepKind::ExpectMenuItem) return line.fail("expected \"menu\" and an item id");
  s->kind = plain;
  s->numbers = {value};
}

void parseExpectMessageBox(Line& line, Step* s) {
  if (!line.take("log")) {
    s->kind = StepKind::ExpectMessageBox;
    s->texts.push_back(line.text("the message box title"));
    s->texts.push_back(line.text("the message box text"));
    return;
  }
  s->kind = StepKind::ExpectBoxLog;
  s->match = matchWord(line);
  if (line.take("none")) return;
  while (!line.failed() && !line.atEnd()) {
    std::string title = line.text("a message box title");
    s->boxes.push_back({title, line.text("the message box text")});
  }
  if (!line.failed() && s->boxes.empty()) line.fail("expected a title and a text, or none");
}

void parseExpectBeeps(Line& line, Step* s) {
  s->kind = StepKind::ExpectBeeps;
  s->match = matchWord(line);
  if (line.take("none")) return;
  while (!line.failed() && !line.atEnd()) {
    std::string beep = line.word("a beep as HZ/MS");
    size_t slash = beep.find('/');
    LONG hz = 0, ms = 0;
    if (slash == std::string::npos || !Line::toNumber(beep.substr(0, slash), &hz) ||
        !Line::toNumber(beep.substr(slash + 1), &ms) || hz < 0 || ms < 0)
      return line.fail("\"" + beep + "\" is not a beep of the form 3700/150");
    s->beeps.push_back({static_cast<ULONG>(hz), static_cast<ULONG>(ms)});
  }
  if (!line.failed() && s->beeps.empty()) line.fail("expected beeps such as 3700/150, or none");
}

void parseExpectPrinter(Line& line, Step* s) {
  s->kind = StepKind::ExpectPrinter;
  s->match = matchWord(line);
  if (line.take("hex")) {
    std::string hex = line.text("hex bytes");
    if (!line.failed() && !fromHex(hex, &s->bytes)) line.fail(quote(hex) + " is not hex bytes");
    return;
  }
  s->bytes = line.text("the printed bytes");
}

void parseExpectFile(Line& line, Step* s) {
  s->kind = StepKind::ExpectFile;
  s->texts = {line.text("the file name")};
  if (line.take("size")) {
    s->fileCheck = FileCheck::Size;
    LONG size = line.number("the size");
    if (!line.failed() && size < 0) line.fail("a size is 0 or more");
    s->numbers = {size};
  } else if (line.take("exists")) {
    s->fileCheck = FileCheck::Exists;
  } else if (line.take("missing")) {
    s->fileCheck = FileCheck::Missing;
  } else if (line.take("contains")) {
    s->fileCheck = FileCheck::Contains;
    s->bytes = line.text("the text");
  } else if (line.take("at")) {
    s->fileCheck = FileCheck::BytesAt;
    LONG offset = line.number("the offset");
    if (!line.failed() && offset < 0) line.fail("an offset is 0 or more");
    s->numbers = {offset};
    contents(line, s);
  } else if (line.peek("text") || line.peek("hex") || line.peek("records")) {
    s->fileCheck = FileCheck::Bytes;
    contents(line, s);
  } else {
    line.fail("expected size, text, hex, records, at, contains, exists or missing after the file name");
  }
}

void parseExpectProfile(Line& line, Step* s) {
  s->kind = StepKind::ExpectProfile;
  std::string file = line.take("user") ? std::string() : line.text("the profile file, or user");
  std::string app = line.text("the application name");
  std::string key = line.text("the key");
  s->texts = {file, app, key, ""};
  if (line.take("size")) {
    s->fileCheck = FileCheck::Size;
    LONG size = line.number("the size");
    if (!line.failed() && size < 0) line.fail("a size is 0 or more");
    s->numbers = {size};
  } else if (line.take("text")) {
    s->fileCheck = FileCheck::Bytes;
    s->texts[3] = line.text("the text");
  } else if (line.take("missing")) {
    s->fileCheck = FileCheck::Missing;
  } else {
    line.fail("expected size, text or missing after the key");
  }
}

void parseShow(Line& line, Step* s) {
  s->kind = StepKind::Show;
  s->target = line.target();
}

void parseRemove(Line& line, Step* s) {
  s->kind = StepKind::RemoveFile;
  s->texts = {line.text("the file name")};
}

void parseRun(Line& line, Step* s) {
  s->kind = StepKind::RunCopy;
  line.need("copy");
  s->texts = {line.text("the script the other copy plays")};
}

void parseCommand(Line& line, Step* s) {
  s->kind = StepKind::Command;
  s->target = line.target();
  LONG id = line.number("the command id");
  if (!line.failed() && (id < 0 || id > 0xFFFF)) line.fail("a command id is 0 to 65535");
  s->numbers = {id};
}

void parseExpect(Line& line, Step* s) {
  if (line.take("failure")) {
    s->kind = StepKind::ExpectFailure;
    s->texts = {line.text("the text of the failure")};
  } else if (line.take("title")) {
    s->kind = StepKind::ExpectTitle;
    s->target = line.target();
    s->texts = {line.text("the title")};
  } else if (line.take("text")) {
    s->kind = StepKind::ExpectText;
    s->target = line.target();
    s->texts = {line.text("the text")};
  } else if (line.take("enabled")) {
    stateCheck(line, s, StepKind::ExpectEnabled, 1, MenuState::Enabled);
  } else if (line.take("disabled")) {
    stateCheck(line, s, StepKind::ExpectEnabled, 0, MenuState::Disabled);
  } else if (line.take("checked")) {
    stateCheck(line, s, StepKind::ExpectCheckState, 1, MenuState::Checked);
  } else if (line.take("unchecked")) {
    stateCheck(line, s, StepKind::ExpectCheckState, 0, MenuState::Unchecked);
  } else if (line.take("indeterminate")) {
    s->kind = StepKind::ExpectCheckState;
    s->target = line.target();
    s->numbers = {2};
  } else if (line.take("visible")) {
    s->kind = StepKind::ExpectVisible;
    s->target = line.target();
    s->numbers = {1};
  } else if (line.take("hidden")) {
    s->kind = StepKind::ExpectVisible;
    s->target = line.target();
    s->numbers = {0};
  } else if (line.take("items")) {
    s->kind = StepKind::ExpectItems;
    s->target = line.target();
    while (!line.failed() && !line.atEnd()) s->texts.push_back(line.text("an item"));
  } else if (line.take("count")) {
    s->kind = StepKind::ExpectCount;
    s->target = line.target();
    LONG count = line.number("the count");
    if (!line.failed() && count < 0) line.fail("a count is 0 or more");
    s->numbers = {count};
  } else if (line.take("selected")) {
    s->kind = StepKind::ExpectSelected;
    s->target = line.target();
    if (!line.take("none")) {
      while (!line.failed() && !line.atEnd()) s->items.push_back(itemRef(line));
      if (!line.failed() && s->items.empty()) line.fail("expected item positions or texts, or none");
    }
  } else if (line.take("selection")) {
    s->kind = StepKind::ExpectSelection;
    s->target = line.target();
    LONG anchor = line.number("the anchor");
    s->numbers = {anchor, line.number("the cursor")};
  } else if (line.take("value")) {
    s->kind = StepKind::ExpectValue;
    s->target = line.target();
    s->numbers = {line.number("the value")};
  } else if (line.take("focus")) {
    s->kind = StepKind::ExpectFocus;
    s->target = line.target();
  } else if (line.take("color") || line.take("colour")) {
    s->kind = StepKind::ExpectColor;
    s->target = line.target();
    colour(line, s);
  } else if (line.take("font")) {
    s->kind = StepKind::ExpectFont;
    s->target = line.target();
    s->texts = {line.text("the font")};
  } else if (line.take("no")) {
    s->kind = StepKind::ExpectNoMessageBox;
    line.need("messagebox");
  } else if (line.take("messagebox")) {
    parseExpectMessageBox(line, s);
  } else if (line.take("beeps")) {
    parseExpectBeeps(line, s);
  } else if (line.take("printer")) {
    parseExpectPrinter(line, s);
  } else if (line.take("file")) {
    parseExpectFile(line, s);
  } else if (line.take("windowlist")) {
    s->kind = StepKind::ExpectWindowList;
    s->match = matchWord(line);
    while (!line.failed() && !line.atEnd()) s->texts.push_back(line.text("a Window List title"));
  } else if (line.take("pointer")) {
    s->kind = StepKind::ExpectPointer;
    s->texts = {line.wordOrText("the pointer shape")};
  } else if (line.take("dragover")) {
    s->kind = StepKind::ExpectDragOver;
    if (line.take("accepted")) s->numbers = {1};
    else if (line.take("refused")) s->numbers = {0};
    else line.fail("expected accepted or refused after \"dragover\"");
  } else if (line.take("dragout")) {
    s->kind = StepKind::ExpectDragOut;
    if (!line.take("none")) {
      while (!line.failed() && !line.atEnd()) s->texts.push_back(line.text("a file name"));
      if (!line.failed() && s->texts.empty()) line.fail("expected file names, or none");
    }
  } else if (line.take("palette")) {
    s->kind = StepKind::ExpectPalette;
    if (line.take("color") || line.take("colour")) s->texts = {"color"};
    else if (line.take("font")) s->texts = {"font"};
    else if (line.take("none")) s->texts = {""};
    else line.fail("expected color, font or none after \"palette\"");
  } else if (line.take("exit")) {
    s->kind = StepKind::ExpectExit;
    s->numbers = {line.number("the exit status")};
  } else if (line.take("position")) {
    s->kind = StepKind::ExpectPosition;
    s->target = line.target();
    for (const char* what : {"x", "y", "the width", "the height"}) s->numbers.push_back(line.number(what));
  } else if (line.take("profile")) {
    parseExpectProfile(line, s);
  } else {
    std::string what = line.atEnd() ? "" : line.wordOrText("");
    line.fail(what.empty() ? std::string("expected what to check after \"expect\"")
                           : "unknown check \"expect " + what + "\"");
  }
}

const std::map<std::string, Parse>& parsers() {
  static const std::map<std::string, Parse> table = {
      {"file", parseFile},
      {"copy", parseCopy},
      {"mkdir", parseMkdir},
      {"env", parseEnv},
      {"args", parseArgs},
      {"clock", parseClock},
      {"timeout", parseTimeout},
      {"mark", parseMark},
      {"type", parseType},
      {"key", parseKey},
      {"click", parseClick},
      {"check", parseCheck},
      {"select", parseSelect},
      {"double-click", parseDoubleClick},
      {"spin", parseSpin},
      {"focus", parseFocus},
      {"menu", parseMenu},
      {"popup", parsePopup},
      {"context-menu", parseContextMenu},
      {"answer", parseAnswer},
      {"close", parseFrameCommand<StepKind::Close>},
      {"minimize", parseFrameCommand<StepKind::Minimize>},
      {"maximize", parseFrameCommand<StepKind::Maximize>},
      {"restore", parseFrameCommand<StepKind::Restore>},
      {"move", parseMoveSize<StepKind::Move>},
      {"size", parseMoveSize<StepKind::Size>},
      {"drop", parseDrop},
      {"point", parsePoint},
      {"shutdown", parseShutdown},
      {"remove", parseRemove},
      {"run", parseRun},
      {"show", parseShow},
      {"command", parseCommand},
      {"drag", parseDrag},
      {"wait", parseWait},
      {"expect", parseExpect},
  };
  return table;
}

}  // namespace

namespace internal {

const char* colorSlotName(ULONG id) {
  for (const ColorSlot& s : kColorSlots)
    if (s.id == id) return s.name;
  return "foreground";
}

}  // namespace internal

bool isSetup(StepKind kind) {
  switch (kind) {
    case StepKind::WriteFile:
    case StepKind::Copy:
    case StepKind::MakeDir:
    case StepKind::Env:
    case StepKind::Args:
    case StepKind::Clock:
      return true;
    default:
      return false;
  }
}

bool parseScript(const std::string& text, const ScriptContext& context, Script* script,
                 std::vector<std::string>* errors) {
  Script result;
  size_t errorsBefore = errors->size();
  bool stepsBegun = false;  // a step other than setup has been seen
  int number = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    std::string lineText = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    start = nl == std::string::npos ? text.size() + 1 : nl + 1;
    ++number;
    auto error = [&](const std::string& message) {
      errors->push_back("line " + std::to_string(number) + ": " + message);
    };
    std::vector<Token> tokens;
    Step step;
    step.line = number;
    std::string why;
    if (!Tokenizer(lineText, context).run(&tokens, &step.source, &why)) {
      error(why);
      continue;
    }
    if (tokens.empty()) continue;
    if (tokens[0].quoted) {
      error("a line starts with what to do, not with a string");
      continue;
    }
    std::string verb = tokens[0].text;
    for (char& c : verb) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto parser = parsers().find(verb);
    if (parser == parsers().end()) {
      error("unknown step \"" + tokens[0].text + "\"");
      continue;
    }
    Line line(std::vector<Token>(tokens.begin() + 1, tokens.end()));
    parser->second(line, &step);
    line.finish();
    if (line.failed()) {
      error(line.error());
      continue;
    }
    if (step.kind == StepKind::ExpectFailure) {
      if (!result.steps.empty() || result.expectedFailure)
        error("\"expect failure\" must be the first step of the script");
      else
        result.expectedFailure = step.texts[0];
      continue;
    }
    if (isSetup(step.kind) && stepsBegun) {
      error("setup lines (file, copy, mkdir, env, args, clock) come before the first step");
      continue;
    }
    if (!isSetup(step.kind) && step.kind != StepKind::Timeout) stepsBegun = true;
    result.steps.push_back(std::move(step));
  }
  if (errors->size() != errorsBefore) return false;
  *script = std::move(result);
  return true;
}

}  // namespace pm::robot
