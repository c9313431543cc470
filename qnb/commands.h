// The subcommands of qnb, each with its options, its help and its run.
#pragma once

#include <string>
#include <vector>

#include "qnb/cli.h"
#include "store/record_store.h"

namespace qnbcli {

struct Command {
  const char* name;
  const char* synopsis;  // the usage line after "qnb NAME "
  const char* summary;   // one line for the list of commands
  const char* help;      // what --help prints after the usage line
  std::vector<OptionSpec> options;
  int (*run)(const Parsed& args);
};

const Command& listCommand();
const Command& showCommand();
const Command& addCommand();
const Command& newCommand();
const Command& checkCommand();
const Command& repairCommand();
const Command& exportCommand();
const Command& importCommand();
const Command& searchCommand();
const Command& mergeCommand();
const Command& diffCommand();

// Another program's change between reading the index and writing makes the
// store refuse ours; the index is read again and the rules applied anew, as
// often as this.
inline constexpr int kChangeAttempts = 100;

// Reads `module` into *m (its index and record length), the way the
// program loads it. kOk, or kError after telling why.
int loadModule(const Command& command, const std::string& module, Module* m);

// The slots of the records of m in the order of the program's main list:
// by name, byte by byte with A to Z taken as a to z; names that compare
// equal keep their index order.
std::vector<int> mainListOrder(const Module& m);

// Why a change of `module` (or its creation) could not be made, as far as
// the file system tells.
std::string whyNotChanged(const std::string& module);

// Writes `bytes` as the new file `path` whole: a temporary file beside it
// ("<path>.<tag>-<pid>"), fsynced, then given the name only if nothing has
// it (a hard link; a rename where the file system has no links), and the
// folder fsynced. Empty on success, else why not.
std::string writeNewFile(const std::string& path, const std::vector<char>& bytes, const char* tag);
// Gives the written and fsynced file `temp` the name `path` in the same
// way, and removes the name `temp`. Empty on success, else why not.
std::string publishNewFile(const std::string& temp, const std::string& path);

// The command's usage line, for messages.
std::string usageLine(const Command& command);

// Fails with the usage line unless there are between min and max words.
bool wordCount(const Command& command, const Parsed& args, std::size_t min, std::size_t max, int* status);

}  // namespace qnbcli
