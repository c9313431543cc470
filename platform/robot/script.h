// The script language of the scripted user: one step per line, read like
// what a person does ("click dialog 256 control 1003", "answer "Save
// File?" Yes"). README.md ("Scripted runs") describes it completely; the
// steps themselves are the rows of one table (steps.h).
#pragma once

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "platform/robot/robot.h"

namespace pm::robot {

// Where a step may stand in a script.
enum class StepPlace {
  Setup,     // made before the program starts; before every other step
  First,     // "expect failure": only as the first step
  Anywhere,  // "timeout": before the setup lines too
  Program,   // played while the program runs
};

struct StepType;  // a row of the table of steps

// What the setup lines prepare before the program starts.
struct SetupRun {
  std::string scriptDir;           // copy sources that are not full paths are taken from here
  std::vector<std::string>* args;  // the program's command line
};

struct Step {
  int line = 0;
  std::string source;  // the line as written, without its comment
  const StepType* type = nullptr;
  std::optional<Target> target;
  std::any payload;  // the step's own values, of the type its row reads

  StepPlace place() const;
};

// Values of $SOURCE and $RUN; copy sources that are not full paths are
// taken from `scriptDir`.
struct ScriptContext {
  std::string sourceDir;
  std::string runDir;
  std::string scriptDir;
  std::string fixturesDir;  // $FIXTURES: the QUILLET_FIXTURES environment variable
};

struct Script {
  std::vector<Step> steps;
  // Set by "expect failure TEXT": the run passes when it fails with a
  // message that contains the text.
  std::optional<std::string> expectedFailure;
};

// Reads a whole script. False when a line is wrong; every wrong line adds
// "line N: what is wrong" to *errors.
bool parseScript(const std::string& text, const ScriptContext& context, Script* script,
                 std::vector<std::string>* errors);

// The step in the canonical spelling of the language (parsing it again
// gives the same step).
std::string render(const Step& step);

// Setup steps run before the program; they come first in a script.
bool isSetup(const Step& step);

// Plays one step. Setup steps need the run they prepare and fail without
// it; "timeout" changes the robot's limits; "expect failure" is the
// runner's and passes here.
Outcome playStep(Robot& robot, const Step& step, SetupRun* setup = nullptr);

}  // namespace pm::robot
