// The words of the script language: a line read into words and strings,
// the values steps take from it, and the same values written back in the
// canonical spelling. Private to the scripted user.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/robot/robot.h"
#include "platform/robot/script.h"

namespace pm::robot::syntax {

struct Token {
  std::string text;
  bool quoted = false;
};

// Keywords are not case-sensitive.
bool sameWord(const std::string& a, const char* b);

// Splits a line into words and quoted strings, with $SOURCE, $RUN and
// $FIXTURES replaced and the escapes of strings read. *source gets the
// line without its comment. False with the reason in *error.
bool tokenize(const std::string& line, const ScriptContext& context, std::vector<Token>* tokens,
              std::string* source, std::string* error);

// The words of one line after its keywords, taken in order; the first
// mistake is kept and every later read gives an empty value.
class Line {
 public:
  Line(std::vector<Token> tokens, const ScriptContext& context)
      : tokens_(std::move(tokens)), context_(context) {}

  // Where the script runs and comes from.
  const ScriptContext& context() const { return context_; }

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  void fail(const std::string& message);
  bool atEnd() const { return pos_ >= tokens_.size(); }

  bool peek(const char* word, size_t ahead = 0) const;
  bool peekQuoted() const;
  // Takes the keyword when it comes next.
  bool take(const char* word);
  // The keyword must come next.
  void need(const char* word);

  std::string word(const char* what);        // an unquoted word
  std::string text(const char* what);        // a string
  std::string wordOrText(const char* what);  // either
  LONG number(const char* what);
  ULONG id(const char* what);  // 0 to 65535

  bool peekTarget() const;
  Target target();
  // [at X Y]
  std::optional<POINTL> position();
  // An item by position or, as a string, by text.
  ItemRef itemRef();
  // [contains|lacks]
  Match match();
  // SLOT RGB: a colour slot (PP_* id) and 0xRRGGBB.
  void colour(ULONG* slot, ULONG* rgb);
  // "text T", "hex H" or "records SIZE COUNT ...": bytes of a file.
  std::string contents();
  // A string of hex bytes: "1B 40".
  std::string hexBytes(const char* what);

  // Fails when words are left over.
  void finish();
  // ", found ..." for a message about the next word.
  std::string found() const;

  static bool toNumber(const std::string& s, LONG* value);

 private:
  std::string records();

  std::vector<Token> tokens_;
  const ScriptContext& context_;
  size_t pos_ = 0;
  std::string error_;
};

// A string as the script writes it: quote() with $SOURCE and $RUN kept
// literal.
std::string scriptQuote(const std::string& text);
// A word when it reads back as one, else a string.
std::string wordOrQuoted(const std::string& text);
std::string renderTarget(const Target& target);
std::string renderItem(const ItemRef& item);
// " item1 item2 ...", each as renderItem.
std::string renderItems(const std::vector<ItemRef>& items);
// "SLOT 0xRRGGBB".
std::string renderColour(ULONG slot, ULONG rgb);
// " at X Y", or nothing.
std::string renderPosition(const std::optional<POINTL>& at);
// "contains " / "lacks " / "".
std::string matchPrefix(Match match);
// " " and each text quoted.
std::string quotedAll(const std::vector<std::string>& texts);

}  // namespace pm::robot::syntax
