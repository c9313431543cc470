// qnb check: what is wrong with modules, as the store's readers and the
// invariants of every change see it. Changes nothing.
#include "qnb/commands.h"
#include "qnb/damage.h"
#include "qnb/image.h"
#include "store/history.h"

namespace qnbcli {

namespace {

// The lines of a history's check; *faulty when it has a fault.
std::string historyReport(const std::string& path, const std::vector<char>& bytes, bool* faulty) {
  std::vector<std::string> problems = historyProblems(bytes);
  std::string out;
  for (const std::string& p : problems) out += path + ": " + p + "\n";
  if (!problems.empty()) {
    *faulty = true;
    return out;
  }
  HistorySalvage kept = salvageHistory(bytes, 0);
  std::size_t n = kept.versions.size();
  return path + ": ok, " + std::to_string(n) + (n == 1 ? " version" : " versions") + " kept, at most " +
         std::to_string(kept.limits.keep) + " of each record in " + std::to_string(kept.limits.bytes >> 20) +
         " MB\n";
}

// A history given by itself: as the next open of its module leaves it
// when the module lies beside it, else as it lies.
std::vector<char> historyAsUsed(const std::string& path) {
  std::vector<char> bytes;
  std::string module = moduleOfHistory(path);
  ModuleImage image;
  std::string error;
  if (!module.empty() && readModuleImage(module, &image, &error) == ImageRead::Read && image.history)
    return rolledBack(image).historyBytes;
  readHistoryFile(path, &bytes);
  return bytes;
}

int run(const Parsed& args) {
  const Command& me = checkCommand();
  int status = kOk;
  if (!wordCount(me, args, 1, static_cast<std::size_t>(-1), &status)) return status;
  for (const std::string& module : args.words) {
    ModuleImage image;
    std::string error;
    if (readModuleImage(module, &image, &error) != ImageRead::Read) {
      fail(me.name, quoted(module) + ": " + error);
      status = kError;
      continue;
    }
    bool faulty = false;
    if (looksLikeHistory(image.bytes)) {
      writeOut(historyReport(module, historyAsUsed(module), &faulty));
      if (faulty && status == kOk) status = kNothing;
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
    if (image.history) out += historyReport(historyPath(module), rolledBack(image).historyBytes, &faulty);
    writeOut(out);
    if ((!problems.empty() || faulty) && status == kOk) status = kNothing;
  }
  int written = finishOut(me.name);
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
      "of an interrupted change left beside it; then the module's history\n"
      "(MODULE-history), when it has one: its header, each entry and each kept\n"
      "text against its checksum. A history file may be given as MODULE too.\n"
      "Prints one line for each fault (or that the module or history is ok);\n"
      "changes nothing. Exit status 1 when any of them has a fault.\n",
      {},
      run};
  return command;
}

}  // namespace qnbcli
