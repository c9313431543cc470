// qnb check: what is wrong with modules, as the store's readers and the
// invariants of every change see it. Changes nothing.
#include "qnb/commands.h"
#include "qnb/damage.h"
#include "qnb/image.h"

namespace qnbcli {

namespace {

// Exit status gathers over the modules and never improves: a fault raises kOk to kNothing, an
// unreadable module sets kError, and the loop goes on either way. For example, a faulty module
// followed by an unreadable one gives 1, then 2.
int run(const Parsed& args) {
  const Command& me = checkCommand();
  int status = kOk;
  // The cast of -1 is the largest size_t, so the number of modules has no upper bound; at least
  // one is required.
  if (!wordCount(me, args, 1, static_cast<std::size_t>(-1), &status)) return status;
  for (const std::string& module : args.words) {
    ModuleImage image;
    std::string error;
    if (readModuleImage(module, &image, &error) != ImageRead::Read) {
      fail(me.name, quoted(module) + ": " + error);
      status = kError;
      continue;
    }
    std::vector<std::string> problems = findProblems(image);
    std::string out;
    for (const std::string& p : problems) out += module + ": " + p + "\n";
    if (problems.empty()) {
      bool stored = true;
      unsigned len = recordLength(image, &stored);
      int n = recordCount(image);
      out += module + ": ok, " + std::to_string(n) + (n == 1 ? " record" : " records") + " of " +
             std::to_string(len) + " bytes\n";
    }
    writeOut(out);
    // The test for kOk keeps an earlier kError from being lowered to kNothing by a module that is
    // merely faulty.
    if (!problems.empty() && status == kOk) status = kNothing;
  }
  int written = finishOut(me.name);
  // Lost output outranks the findings, since a caller could not trust a report that was cut short.
  return written != kOk ? written : status;
}

}  // namespace

const Command& checkCommand() {
  static const Command command{
      "check", "MODULE...", "check modules for damage",
      "Checks each module against every bound the program's readers enforce\n"
      "and every rule its changes keep: the index's record length, names with\n"
      "their terminators, the index without holes and without two records of\n"
      "one name, the file's length against the records, each slot's header\n"
      "naming its record and each text ending inside its slot, and no journal\n"
      "of an interrupted change left beside it. Prints one line for each fault\n"
      "(or that the module is ok); changes nothing. Exit status 1 when any\n"
      "module has a fault.\n",
      {},
      run};
  return command;
}

}  // namespace qnbcli
