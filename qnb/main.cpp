// qnb: Quillet's modules from the command line, on the program's own store.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "build_info.h"
#include "qnb/commands.h"
#include "store/store_io.h"

namespace {

using namespace qnbcli;

// Both the help and the lookup in main go through this table, so a command left out of it can be
// neither listed nor run. The order here is the order of the help.
const std::vector<const Command*>& commands() {
  static const std::vector<const Command*> all = {
      &listCommand(),   &showCommand(),   &addCommand(),     &newCommand(),    &checkCommand(),
      &repairCommand(), &exportCommand(), &importCommand(),  &searchCommand(), &convertCommand(),
      &mergeCommand(),  &diffCommand(),   &historyCommand(), &restoreCommand()};
  return all;
}

void usage(std::FILE* to) {
  std::string text =
      "Usage: qnb COMMAND [OPTION]... [ARGUMENT]...\n"
      "Works on Quillet's module files: lists, shows, adds, exports, imports and\n"
      "searches records, brings back kept versions, creates modules, checks,\n"
      "repairs and converts them, with the same store, journal and locks as the\n"
      "program. Names and texts are printed and given in UTF-8, whatever\n"
      "encoding a module keeps them in.\n"
      "\n"
      "Commands:\n";
  for (const Command* c : commands()) {
    char line[128];
    // A line beyond 127 bytes would be cut and lose its line end. With a name of up to 8 bytes
    // that leaves 115 for the summary.
    std::snprintf(line, sizeof line, "  %-8s %s\n", c->name, c->summary);
    text += line;
  }
  text +=
      "\n"
      "qnb COMMAND --help tells more of each. Exit status: 0 done, 1 nothing\n"
      "found (or a fault found), 2 an error.\n";
  std::fputs(text.c_str(), to);
}

void help(const Command& c) { std::printf("Usage: %s\n%s", usageLine(c).c_str(), c.help); }

}  // namespace

int main(int argc, char** argv) {
  // Comes before anything else, so that every command finds the store started.
  storeStartUp();
  // Without a command the usage is an error and goes to standard error; when asked for, it goes to
  // standard output with status kOk.
  if (argc < 2) {
    usage(stderr);
    return kError;
  }
  std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    usage(stdout);
    return kOk;
  }
  if (name == "--version") {
    std::puts("qnb " QUILLET_VERSION);
    return kOk;
  }
  for (const Command* c : commands()) {
    if (name != c->name) continue;
    Parsed args;
    std::string error;
    // At least two arguments are present here, so argv + 2 is at most the end and a command
    // without arguments gets an empty list.
    if (!parseArgs(std::vector<std::string>(argv + 2, argv + argc), c->options, &args, &error))
      return fail(c->name, error + "; usage: " + usageLine(*c));
    // Looked at before run, so help needs no MODULE, though a faulty option is refused first.
    if (args.has("--help")) {
      help(*c);
      return finishOut(c->name);
    }
    return c->run(args);
  }
  return fail("", "unknown command " + quoted(name) + " (qnb --help lists them)");
}
