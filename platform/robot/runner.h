// Scripted runs: a program's main played by the scripted user from a
// script, and the command-line options that ask for one.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pm::robot {

using ProgramMain = int (*)(int argc, char** argv);

// The options of a program that the layer reads: --headless and
// --script FILE (or --script=FILE); "--" passes everything after it on.
struct CommandLine {
  bool headless = false;
  std::optional<std::string> script;
  std::vector<std::string> programArgs;  // argv[0], then every argument not ours
  std::string error;                     // set when an option is malformed
};
CommandLine parseCommandLine(int argc, char** argv);

// Reads and checks the script, makes its setup, installs the exit hook,
// starts the robot on a thread of its own and runs `programMain` on the
// calling thread with `programArgs` (argv[0] first) and the script's args.
// Every step is printed as it plays, then the verdict. When the program
// ends (main returns, or DosExit) the remaining steps are checked; the
// process then ends with 0 when everything passed and 1 otherwise. A
// script that cannot be read or has wrong lines returns 1 at once.
int runScripted(const std::string& scriptPath, ProgramMain programMain, std::vector<std::string> programArgs);
// The same for a script given as text; `name` is shown in messages and
// relative copy sources are taken from the current directory.
int runScriptText(const std::string& name, const std::string& text, ProgramMain programMain,
                  std::vector<std::string> programArgs);

}  // namespace pm::robot
