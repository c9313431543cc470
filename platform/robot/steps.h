// The table of the script language's steps: for each, the keywords that
// name it, where it may stand, how its line is read, how it is written
// back and what playing it does. A new step is one row of steps.cpp.
// Private to the scripted user.
#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "platform/robot/script.h"
#include "platform/robot/script_syntax.h"

namespace pm::robot {

struct StepType {
  // The keywords, lower case; "color|colour" accepts either spelling and
  // writes the first.
  std::vector<std::string> words;
  StepPlace place;
  // Reads the rest of the line into the step's target and payload.
  std::function<void(syntax::Line&, Step&)> parse;
  // The step in the canonical spelling.
  std::function<std::string(const Step&)> render;
  // Plays it; setup steps get the run they prepare.
  std::function<Outcome(Robot&, SetupRun*, const Step&)> play;
};

// Every step, in the order of the README.
const std::vector<StepType>& stepTypes();

// True when the keyword matches one of the row's spellings ("a|b").
bool keywordMatches(const std::string& spelling, const std::string& word);

// The text of an "expect failure" step.
const std::string& expectedFailureText(const Step& step);

}  // namespace pm::robot
