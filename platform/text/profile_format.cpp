/*
 * Turns a profile held in memory into lines of text and back. Going in, the file is cut at line
 * feeds, and each line either opens an application, adds a key to the one open, or is passed over;
 * the open application is a pointer that lives across lines, so their order matters. Going out,
 * the maps are walked in their own order, and names and values are escaped so that the reader's
 * trimming and its split at "=" cannot change them. Single lookups parse the whole file first.
 */
#include "platform/text/profile_format.h"

#include <optional>

#include "platform/pm_text.h"

namespace pm {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// Takes both cases, though kHex writes only small letters; -1 marks a character that is no digit.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

enum class Escape { Text, Name };

// The name a=b becomes a\x3db, so the first raw "=" on a line is the separator.
void appendEscaped(std::string* out, std::string_view raw, Escape kind) {
  for (size_t i = 0; i < raw.size(); ++i) {
    auto c = static_cast<unsigned char>(raw[i]);
    // Only the outer spaces are at risk from trim: " a b " becomes \x20a b\x20, with the inner
    // space left alone.
    bool edgeSpace = c == ' ' && (i == 0 || i + 1 == raw.size());
    bool nameSpecial = kind == Escape::Name && (c == '=' || c == '[' || c == ']');
    if (c == '\\') {
      *out += "\\\\";
    } else if (c == '\n') {
      *out += "\\n";
    } else if (c < 0x20 || c == 0x7F || edgeSpace || nameSpecial) {
      *out += "\\x";
      *out += kHex[c >> 4];
      *out += kHex[c & 0xF];
    } else {
      *out += static_cast<char>(c);
    }
  }
}

std::optional<std::string> unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 && c != '\t') return std::nullopt;  // raw control bytes are damage
    if (c != '\\') {
      out += static_cast<char>(c);
      continue;
    }
    // A backslash at the very end has nothing to escape.
    if (i + 1 >= text.size()) return std::nullopt;
    char kind = text[++i];
    if (kind == '\\') {
      out += '\\';
    } else if (kind == 'n') {
      out += '\n';
    } else if (kind == 'x' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
               hexDigit(text[i + 2]) >= 0) {
      // \x3d gives 3 * 16 + 13 = 61, the "=".
      out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
      i += 2;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// No digits at all is sound and gives an empty value, so "x:" reads back as zero bytes.
std::optional<std::string> unhex(std::string_view digits) {
  if (digits.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(digits.size() / 2);
  for (size_t i = 0; i < digits.size(); i += 2) {
    int high = hexDigit(digits[i]);
    int low = hexDigit(digits[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
  }
  return out;
}

// The result is a view into the same storage; blanks alone give an empty view.
std::string_view trim(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::optional<ProfileValue> parseValue(std::string_view text) {
  if (text.size() < 2 || text[1] != ':') return std::nullopt;
  std::string_view body = text.substr(2);
  if (text[0] == 's') {
    std::optional<std::string> decoded = unescape(body);
    if (!decoded) return std::nullopt;
    // The terminator is not in the file, so it is added here; "s:" alone becomes a single NUL.
    return ProfileValue{*decoded + '\0', true};
  }
  if (text[0] == 'x') {
    std::optional<std::string> decoded = unhex(body);
    if (!decoded) return std::nullopt;
    return ProfileValue{*decoded, false};
  }
  return std::nullopt;
}

// One line, without its line end; false when it cannot be read.
bool parseLine(std::string_view line, ProfileData* data, ProfileKeys** section) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  line = trim(line);
  if (line.empty()) return true;
  if (line.front() == '[') {
    // The keys under a damaged heading belong to no known application.
    *section = nullptr;
    if (line.size() < 2 || line.back() != ']') return false;
    // A heading that appears twice goes on filling the same map entry. The pointer kept to it
    // stays valid because std::map does not move its elements when others are added.
    std::optional<std::string> name = unescape(trim(line.substr(1, line.size() - 2)));
    if (!name || name->empty()) return false;
    *section = &(*data)[*name];
    return true;
  }
  // Only the first "=" divides the line, so a = s:b=c gives key a and text b=c.
  size_t equals = line.find('=');
  if (*section == nullptr || equals == std::string_view::npos) return false;
  std::optional<std::string> key = unescape(trim(line.substr(0, equals)));
  std::optional<ProfileValue> value = parseValue(trim(line.substr(equals + 1)));
  if (!key || key->empty() || !value) return false;
  (**section)[*key] = std::move(*value);
  return true;
}

// A text without its terminator goes out as hex, because parseValue would add a NUL that the value
// did not have.
bool writableAsText(const ProfileValue& value) {
  return value.text && !value.bytes.empty() && value.bytes.back() == '\0';
}

}  // namespace

ProfileData parseProfile(std::string_view file) {
  ProfileData data;
  ProfileKeys* section = nullptr;
  size_t start = 0;
  while (start < file.size()) {
    size_t end = file.find('\n', start);
    if (end == std::string_view::npos) break;  // cut off
    // The result is ignored on purpose: one damaged line must not cost the rest of the file.
    parseLine(file.substr(start, end - start), &data, &section);
    start = end + 1;
  }
  // An application whose every line was damaged holds nothing.
  std::erase_if(data, [](const auto& entry) { return entry.second.empty(); });
  return data;
}

std::string formatProfile(const ProfileData& data) {
  std::string out;
  for (const auto& [application, keys] : data) {
    if (keys.empty()) continue;
    // The blank line is for the reader's eye; parseLine accepts it without effect.
    if (!out.empty()) out += '\n';
    out += '[';
    appendEscaped(&out, application, Escape::Name);
    out += "]\n";
    for (const auto& [key, value] : keys) {
      appendEscaped(&out, key, Escape::Name);
      if (writableAsText(value)) {
        out += " = s:";
        appendEscaped(&out, std::string_view(value.bytes).substr(0, value.bytes.size() - 1), Escape::Text);
      } else {
        out += " = x:";
        // Unsigned, so that bytes from 0x80 give an index of 0 to 15 into kHex instead of a
        // negative one.
        for (unsigned char c : value.bytes) {
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        }
      }
      out += '\n';
    }
  }
  return out;
}

}  // namespace pm

namespace pm {

// Answers nothing for a missing application or key, and also for a value stored as hex.
std::optional<std::string> profileText(std::string_view file, std::string_view app, std::string_view key) {
  ProfileData data = parseProfile(file);
  auto a = data.find(std::string(app));
  if (a == data.end()) return std::nullopt;
  auto k = a->second.find(std::string(key));
  if (k == a->second.end() || !k->second.text) return std::nullopt;
  const std::string& bytes = k->second.bytes;
  // Cuts at the first NUL, so a text with an escaped \x00 inside ends there.
  return bytes.substr(0, bytes.find('\0'));
}

}  // namespace pm
