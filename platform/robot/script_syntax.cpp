// Reading the words of a script line and writing values back.
#include "platform/robot/script_syntax.h"

#include <strings.h>

#include <cctype>
#include <charconv>
#include <cstdio>

#include "platform/pm_win.h"
#include "platform/robot/robot_internal.h"

namespace pm::robot {

namespace syntax {

namespace {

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
        case '"':
          t->text += '"';
          break;
        case '\\':
          t->text += '\\';
          break;
        case 'n':
          t->text += '\n';
          break;
        case 't':
          t->text += '\t';
          break;
        case 'r':
          t->text += '\r';
          break;
        case 'f':
          t->text += '\f';
          break;
        case '0':
          t->text += '\0';
          break;
        case '$':
          t->text += '$';
          break;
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

}  // namespace

bool sameWord(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

bool tokenize(const std::string& line, const ScriptContext& context, std::vector<Token>* tokens,
              std::string* source, std::string* error) {
  return Tokenizer(line, context).run(tokens, source, error);
}

// ---------------------------------------------------------------- Line

void Line::fail(const std::string& message) {
  if (error_.empty()) error_ = message;
}

bool Line::peek(const char* w, size_t ahead) const {
  size_t at = pos_ + ahead;
  return at < tokens_.size() && !tokens_[at].quoted && sameWord(tokens_[at].text, w);
}

bool Line::peekQuoted() const { return !atEnd() && tokens_[pos_].quoted; }

bool Line::take(const char* w) {
  if (!peek(w)) return false;
  ++pos_;
  return true;
}

void Line::need(const char* w) {
  if (failed() || take(w)) return;
  fail(std::string("expected \"") + w + "\"" + found());
}

std::string Line::word(const char* what) {
  if (failed()) return {};
  if (atEnd() || tokens_[pos_].quoted) {
    fail(std::string("expected ") + what + found());
    return {};
  }
  return tokens_[pos_++].text;
}

std::string Line::text(const char* what) {
  if (failed()) return {};
  if (atEnd() || !tokens_[pos_].quoted) {
    fail(std::string("expected ") + what + " in double quotes" + found());
    return {};
  }
  return tokens_[pos_++].text;
}

std::string Line::wordOrText(const char* what) {
  if (failed()) return {};
  if (atEnd()) {
    fail(std::string("expected ") + what + found());
    return {};
  }
  return tokens_[pos_++].text;
}

LONG Line::number(const char* what) {
  if (failed()) return 0;
  LONG v = 0;
  if (atEnd() || tokens_[pos_].quoted || !toNumber(tokens_[pos_].text, &v)) {
    fail(std::string("expected a number for ") + what + found());
    return 0;
  }
  ++pos_;
  return v;
}

ULONG Line::id(const char* what) {
  LONG v = number(what);
  if (!failed() && (v < 0 || v > 0xFFFF)) fail(std::string(what) + " must be 0 to 65535");
  return static_cast<ULONG>(v);
}

bool Line::peekTarget() const {
  return peek("dialog") || peek("frame") || peek("messagebox") || peek("popup") || peek("focus");
}

Target Line::target() {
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

std::optional<POINTL> Line::position() {
  if (!take("at")) return std::nullopt;
  LONG x = number("x");
  return POINTL{x, number("y")};
}

ItemRef Line::itemRef() {
  if (peekQuoted()) return ItemRef::named(text("the item"));
  LONG index = number("the item position");
  if (!failed() && index < 0) fail("an item position is 0 or more");
  return ItemRef::at(index);
}

Match Line::match() {
  if (take("contains")) return Match::Contains;
  if (take("lacks")) return Match::Lacks;
  return Match::Exact;
}

void Line::colour(ULONG* slotId, ULONG* rgbValue) {
  std::string slot = word("a colour slot (foreground, background, ...)");
  if (failed()) return;
  const ColorSlot* found = nullptr;
  for (const ColorSlot& s : kColorSlots)
    if (sameWord(slot, s.name)) found = &s;
  if (!found) return fail("\"" + slot + "\" is not a colour slot");
  std::string rgb = word("a colour as 0xRRGGBB");
  if (failed()) return;
  std::string digits =
      rgb.size() == 8 && rgb[0] == '0' && (rgb[1] == 'x' || rgb[1] == 'X') ? rgb.substr(2) : rgb;
  ULONG value = 0;
  bool ok = digits.size() == 6;
  for (char c : digits) {
    int d = hexDigit(c);
    ok = ok && d >= 0;
    value = value * 16 + static_cast<ULONG>(d < 0 ? 0 : d);
  }
  if (!ok) return fail("\"" + rgb + "\" is not a colour of the form 0xRRGGBB");
  *slotId = found->id;
  *rgbValue = value;
}

std::string Line::hexBytes(const char* what) {
  std::string hex = text(what);
  std::string bytes;
  if (!failed() && !fromHex(hex, &bytes)) fail(quote(hex) + " is not hex bytes");
  return bytes;
}

// Fixed-size records: each string padded with NUL bytes to SIZE, then
// empty records up to COUNT.
std::string Line::records() {
  LONG size = number("the record size");
  LONG count = number("the record count");
  if (failed()) return {};
  if (size <= 0 || count < 0 || size * count > (1 << 24)) {
    fail("expected a record size above 0 and a count of 0 or more");
    return {};
  }
  std::vector<std::string> texts;
  while (!failed() && !atEnd()) texts.push_back(text("a record"));
  if (failed()) return {};
  if (static_cast<LONG>(texts.size()) > count) {
    fail("more records than the count");
    return {};
  }
  for (const std::string& t : texts) {
    if (static_cast<LONG>(t.size()) >= size) {
      fail(quote(t) + " does not fit a record of " + std::to_string(size) + " bytes");
      return {};
    }
  }
  std::string bytes(static_cast<size_t>(size * count), '\0');
  for (size_t i = 0; i < texts.size(); ++i) bytes.replace(i * size, texts[i].size(), texts[i]);
  return bytes;
}

std::string Line::contents() {
  if (take("records")) return records();
  if (take("hex")) return hexBytes("hex bytes");
  need("text");
  return text("the text");
}

void Line::finish() {
  if (!failed() && !atEnd()) fail("unexpected " + quote(tokens_[pos_].text) + " at the end of the line");
}

std::string Line::found() const {
  if (atEnd()) return ", found the end of the line";
  const Token& t = tokens_[pos_];
  return t.quoted ? ", found the string " + quote(t.text) : ", found \"" + t.text + "\"";
}

bool Line::toNumber(const std::string& s, LONG* value) {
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

// ------------------------------------------------------- writing back

std::string scriptQuote(const std::string& text) {
  std::string q = quote(text), out;
  for (size_t i = 0; i < q.size(); ++i) {
    if (q[i] == '$' && (q.compare(i + 1, 6, "SOURCE") == 0 || q.compare(i + 1, 3, "RUN") == 0)) out += '\\';
    out += q[i];
  }
  return out;
}

std::string wordOrQuoted(const std::string& text) {
  bool plain = !text.empty() && text[0] != '#';
  for (char c : text) plain = plain && c > ' ' && c < 0x7F && c != '"' && c != '$';
  return plain ? text : scriptQuote(text);
}

std::string renderTarget(const Target& t) {
  std::string s;
  switch (t.kind) {
    case Target::Kind::Dialog:
      s = "dialog " + std::to_string(t.id);
      break;
    case Target::Kind::Frame:
      s = "frame " + std::to_string(t.id);
      break;
    case Target::Kind::MessageBox:
      s = "messagebox " + scriptQuote(t.title);
      break;
    case Target::Kind::Popup:
      s = "popup";
      break;
    case Target::Kind::Focus:
      s = "focus";
      break;
    case Target::Kind::Window:
      s = t.describe();
      break;
  }
  if (t.control) s += " control " + std::to_string(*t.control);
  return s;
}

std::string renderItem(const ItemRef& i) { return i.byText ? scriptQuote(i.text) : std::to_string(i.index); }

std::string renderItems(const std::vector<ItemRef>& items) {
  std::string s;
  for (const ItemRef& i : items) s += " " + renderItem(i);
  return s;
}

std::string renderColour(ULONG slot, ULONG rgb) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%06X", static_cast<unsigned>(rgb));
  return std::string(internal::colorSlotName(slot)) + " " + hex;
}

std::string renderPosition(const std::optional<POINTL>& at) {
  return at ? " at " + std::to_string(at->x) + " " + std::to_string(at->y) : "";
}

std::string matchPrefix(Match m) {
  return m == Match::Contains ? "contains " : m == Match::Lacks ? "lacks " : "";
}

std::string quotedAll(const std::vector<std::string>& texts) {
  std::string s;
  for (const std::string& t : texts) s += " " + scriptQuote(t);
  return s;
}

}  // namespace syntax

namespace internal {

const char* colorSlotName(ULONG id) {
  for (const syntax::ColorSlot& s : syntax::kColorSlots)
    if (s.id == id) return s.name;
  return "foreground";
}

}  // namespace internal

}  // namespace pm::robot
