// Type lists and rendering mechanism and format lists of drag items.
#include <cctype>

#include "platform/drag/drag_internal.h"

namespace pm::detail {

namespace {

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// rmf   := entry { "," entry }
// entry := "<" name "," name ">" | "(" names ")" "x" "(" names ")"
// names := name { "," name }
class RmfParser {
 public:
  explicit RmfParser(std::string_view text) : text_(text) {}

  bool parse(std::vector<RenderPair>* pairs) {
    do {
      if (!entry(pairs)) return false;
    } while (eat(','));
    skipBlanks();
    return pos_ == text_.size();
  }

 private:
  void skipBlanks() {
    while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
  }

  bool eat(char c) {
    skipBlanks();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  bool eatCross() { return eat('x') || eat('X'); }

  // A mechanism or format: everything up to the next delimiter.
  bool name(std::string* out) {
    size_t start = pos_;
    while (pos_ < text_.size() && std::string_view("<>(),").find(text_[pos_]) == std::string_view::npos)
      ++pos_;
    std::string_view n = trimmed(text_.substr(start, pos_ - start));
    if (n.empty()) return false;
    out->assign(n);
    return true;
  }

  bool names(std::vector<std::string>* out) {
    do {
      std::string n;
      if (!name(&n)) return false;
      out->push_back(std::move(n));
    } while (eat(','));
    return eat(')');
  }

  bool entry(std::vector<RenderPair>* pairs) {
    if (eat('<')) {
      RenderPair p;
      if (!name(&p.mechanism) || !eat(',') || !name(&p.format) || !eat('>')) return false;
      pairs->push_back(std::move(p));
      return true;
    }
    if (eat('(')) {
      std::vector<std::string> mechanisms, formats;
      if (!names(&mechanisms) || !eatCross() || !eat('(') || !names(&formats)) return false;
      for (const std::string& m : mechanisms)
        for (const std::string& f : formats) pairs->push_back(RenderPair{m, f});
      return true;
    }
    return false;
  }

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

bool parseRmf(std::string_view text, std::vector<RenderPair>* pairs) {
  std::vector<RenderPair> parsed;
  if (!RmfParser(text).parse(&parsed)) {
    pairs->clear();
    return false;
  }
  *pairs = std::move(parsed);
  return true;
}

std::vector<std::string> parseTypeList(std::string_view text) {
  std::vector<std::string> types;
  while (!text.empty()) {
    size_t comma = text.find(',');
    std::string_view type = trimmed(text.substr(0, comma));
    if (!type.empty()) types.emplace_back(type);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return types;
}

}  // namespace pm::detail
