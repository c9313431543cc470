// Scripted runs: setup, the program on the calling thread, the robot on a
// thread of its own, and the verdict that ends the process.
#include "platform/robot/runner.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>
#include <thread>

#include "platform/pm_dos.h"
#include "platform/robot/robot.h"
#include "platform/robot/script.h"
#include "platform/win/process_exit.h"

namespace pm::robot {

namespace {

namespace fs = std::filesystem;

void say(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void sayStep(const Step& step) {
  char number[16];
  std::snprintf(number, sizeof number, "%4d ", step.line);
  say(number + step.source);
}

std::string currentDirectory() {
  std::error_code ec;
  fs::path p = fs::current_path(ec);
  return ec ? std::string(".") : p.string();
}

// ------------------------------------------------------------------ run

struct Run {
  std::string name;
  ScriptContext context;
  Script script;
  Robot robot;
  std::vector<std::string> args;
  size_t next = 0;  // the first step the robot plays

  Run(std::string n, ScriptContext c, Script s)
      : name(std::move(n)), context(std::move(c)), script(std::move(s)), robot(Limits{}, context.runDir) {}
};

// A failure message for the verdict, or "" when the step passed.
std::string setupStep(Run& run, const Step& step) {
  SetupRun setup{run.context.scriptDir, &run.args};
  Outcome o = playStep(run.robot, step, &setup);
  return o ? "" : o.message();
}

// Prints the verdict and gives the process's exit status.
int verdict(const Run& run, const std::string& failure) {
  const std::optional<std::string>& expected = run.script.expectedFailure;
  if (!failure.empty()) say("FAILED " + failure);
  if (!expected) {
    say(failure.empty() ? "PASS " + run.name : "FAIL " + run.name);
    return failure.empty() ? 0 : 1;
  }
  if (failure.empty()) {
    say("FAIL " + run.name + ": expected the run to fail with " + quote(*expected) + ", but it passed");
    return 1;
  }
  if (failure.find(*expected) == std::string::npos) {
    say("FAIL " + run.name + ": expected the run to fail with " + quote(*expected) +
        ", but it failed otherwise");
    return 1;
  }
  say("PASS " + run.name + " (it failed as expected)");
  return 0;
}

[[noreturn]] void endRun(int status) {
  std::fflush(nullptr);
  std::_Exit(status);
}

// The robot's thread: plays the steps, then checks that the program has
// ended, and ends the process with the verdict.
void play(Run& run) {
  std::string failure;
  const std::vector<Step>& steps = run.script.steps;
  for (size_t i = run.next; i < steps.size() && failure.empty(); ++i) {
    sayStep(steps[i]);
    Outcome o = playStep(run.robot, steps[i]);
    if (!o) failure = "line " + std::to_string(steps[i].line) + ": " + o.message();
  }
  if (failure.empty() && !run.robot.programEnded()) {
    Outcome settled = run.robot.waitIdle();
    if (!run.robot.programEnded())
      failure = "the script ended, but the program still runs" +
                std::string(settled ? " (it waits for input)\n" + run.robot.openWindows()
                                    : ": " + settled.message());
  }
  endRun(verdict(run, failure));
}

int runParsed(std::unique_ptr<Run> owned, ProgramMain programMain, std::vector<std::string> programArgs) {
  // The run lives until the process ends: the exit hook and the robot's
  // thread use it.
  Run& run = *owned.release();
  run.args = std::move(programArgs);
  if (run.args.empty()) run.args.push_back("program");
  const std::vector<Step>& steps = run.script.steps;
  for (; run.next < steps.size(); ++run.next) {
    const Step& step = steps[run.next];
    if (!isSetup(step) && step.place() != StepPlace::Anywhere) break;
    sayStep(step);
    std::string failure = setupStep(run, step);
    if (!failure.empty()) return verdict(run, "line " + std::to_string(step.line) + ": " + failure);
  }

  std::vector<char*> argv;
  for (std::string& a : run.args) argv.push_back(a.data());
  argv.push_back(nullptr);

  detail::setProcessExitHook([&run](int status) { run.robot.noteProgramEnded(status); });
  // The program counts as running from here on, so the robot never takes
  // it for waiting before it has begun or while it ends.
  detail::programMainBegins();
  std::thread robot([&run] { play(run); });
  robot.detach();

  int status = programMain(static_cast<int>(argv.size() - 1), argv.data());
  run.robot.noteProgramEnded(status);
  detail::programMainEnded();
  // The robot checks what remains and ends the process; until then this
  // thread waits like one whose process is going away.
  detail::endProcess(status);
}

}  // namespace

CommandLine parseCommandLine(int argc, char** argv) {
  CommandLine c;
  c.programArgs.push_back(argc > 0 && argv[0] ? argv[0] : "program");
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i] ? argv[i] : "";
    if (a == "--") {
      for (++i; i < argc; ++i) c.programArgs.push_back(argv[i]);
      break;
    }
    if (a == "--headless") {
      c.headless = true;
    } else if (a == "--script") {
      if (i + 1 >= argc) {
        c.error = "--script needs a file name";
        break;
      }
      c.script = argv[++i];
    } else if (a.rfind("--script=", 0) == 0) {
      c.script = a.substr(9);
      if (c.script->empty()) c.error = "--script needs a file name";
    } else {
      c.programArgs.push_back(a);
    }
  }
  return c;
}

namespace {

int runText(const std::string& name, const std::string& text, const ScriptContext& context,
            ProgramMain programMain, std::vector<std::string> programArgs) {
  Script script;
  std::vector<std::string> errors;
  if (!parseScript(text, context, &script, &errors)) {
    for (const std::string& e : errors) say(name + ": " + e);
    say("FAIL " + name + ": the script has errors");
    return 1;
  }
  auto run = std::make_unique<Run>(name, context, std::move(script));
  return runParsed(std::move(run), programMain, std::move(programArgs));
}

std::string sourceDir() {
  const char* source = std::getenv("QUILLET_SOURCE_DIR");
  return source ? source : "";
}

std::string fixturesDir() {
  const char* fixtures = std::getenv("QUILLET_FIXTURES");
  return fixtures ? fixtures : "";
}

}  // namespace

int runScriptText(const std::string& name, const std::string& text, ProgramMain programMain,
                  std::vector<std::string> programArgs) {
  ScriptContext context{sourceDir(), currentDirectory(), currentDirectory(), fixturesDir()};
  return runText(name, text, context, programMain, std::move(programArgs));
}

int runScripted(const std::string& scriptPath, ProgramMain programMain,
                std::vector<std::string> programArgs) {
  std::string name = fs::path(scriptPath).filename().string();
  std::ifstream in(scriptPath, std::ios::binary);
  if (!in) {
    say("FAIL " + name + ": the script " + quote(scriptPath) + " cannot be read");
    return 1;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::error_code ec;
  fs::path dir = fs::absolute(fs::path(scriptPath), ec).parent_path();
  ScriptContext context{sourceDir(), currentDirectory(), dir.string(), fixturesDir()};
  return runText(name, text, context, programMain, std::move(programArgs));
}

}  // namespace pm::robot
