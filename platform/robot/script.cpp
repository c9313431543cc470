// Reading scripts: each line into words, its keywords into a row of the
// table of steps, the rest of it into that step; and the order the steps
// must come in.
#include "platform/robot/script.h"

#include "platform/robot/steps.h"

namespace pm::robot {

namespace {

using syntax::Token;

// The row whose keywords open the line, the longest that fits.
const StepType* rowOf(const std::vector<Token>& tokens) {
  const StepType* best = nullptr;
  for (const StepType& type : stepTypes()) {
    if (type.words.size() > tokens.size() || (best && type.words.size() <= best->words.size())) continue;
    bool fits = true;
    for (size_t i = 0; i < type.words.size() && fits; ++i)
      fits = !tokens[i].quoted && keywordMatches(type.words[i], tokens[i].text);
    if (fits) best = &type;
  }
  return best;
}

// Why no row fits a line that opens with a known keyword or none.
std::string noRow(const std::vector<Token>& tokens) {
  const std::string& verb = tokens[0].text;
  std::vector<std::string> next;
  for (const StepType& type : stepTypes())
    if (keywordMatches(type.words[0], verb) && type.words.size() > 1) next.push_back(type.words[1]);
  if (next.empty()) return "unknown step \"" + verb + "\"";
  if (syntax::sameWord(verb, "expect")) {
    return tokens.size() < 2 ? std::string("expected what to check after \"expect\"")
                             : "unknown check \"expect " + tokens[1].text + "\"";
  }
  std::string list;
  for (size_t i = 0; i < next.size(); ++i)
    list += (i == 0 ? "" : i + 1 == next.size() ? " or " : ", ") + next[i];
  return "expected " + list + " after \"" + verb + "\"";
}

}  // namespace

StepPlace Step::place() const { return type ? type->place : StepPlace::Program; }

bool isSetup(const Step& step) { return step.place() == StepPlace::Setup; }

std::string render(const Step& step) { return step.type ? step.type->render(step) : step.source; }

Outcome playStep(Robot& robot, const Step& step, SetupRun* setup) {
  if (!step.type) return Outcome::fail("a step of an unknown kind");
  return step.type->play(robot, setup, step);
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
    if (!syntax::tokenize(lineText, context, &tokens, &step.source, &why)) {
      error(why);
      continue;
    }
    if (tokens.empty()) continue;
    if (tokens[0].quoted) {
      error("a line starts with what to do, not with a string");
      continue;
    }
    step.type = rowOf(tokens);
    if (!step.type) {
      error(noRow(tokens));
      continue;
    }
    syntax::Line line(std::vector<Token>(tokens.begin() + step.type->words.size(), tokens.end()), context);
    step.type->parse(line, step);
    line.finish();
    if (line.failed()) {
      error(line.error());
      continue;
    }
    switch (step.place()) {
      case StepPlace::First:
        if (!result.steps.empty() || result.expectedFailure)
          error("\"expect failure\" must be the first step of the script");
        else
          result.expectedFailure = expectedFailureText(step);
        continue;
      case StepPlace::Setup:
        if (stepsBegun) {
          error("setup lines (file, copy, mkdir, env, args, clock) come before the first step");
          continue;
        }
        break;
      case StepPlace::Anywhere:
        break;
      case StepPlace::Program:
        stepsBegun = true;
        break;
    }
    result.steps.push_back(std::move(step));
  }
  if (errors->size() != errorsBefore) return false;
  *script = std::move(result);
  return true;
}

}  // namespace pm::robot
