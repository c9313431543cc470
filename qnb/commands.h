// The subcommands of qnb, each with its options, its help and its run.
#pragma once

#include <string>
#include <vector>

#include "platform/pm_text.h"
#include "qnb/cli.h"
#include "store/record_store.h"
#include "store/record_text.h"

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
const Command& historyCommand();
const Command& restoreCommand();
const Command& convertCommand();
const Command& mergeCommand();
const Command& diffCommand();

// --encoding NAME: the encoding a module's text is read in, for the
// commands that read or write text.
inline const OptionSpec kEncodingOption{"--encoding", OptionKind::Value};
// --raw: names and texts printed as the module stores them.
inline const OptionSpec kRawOption{"--raw", OptionKind::Flag};
// The bytes of the program's settings ./QUILLET.INI, read once ("" when
// there are none).
const std::string& programSettings();
// False, with *status set after telling, when --encoding names none.
bool encodingOption(const Command& me, const Parsed& args, int* status);
// The encoding of the module's text: --encoding when given, else the one
// the program keeps for the module in ./QUILLET.INI, else the one its
// bytes show (module_encoding.h). Safe on any thread.
pm::TextEncoding encodingOfModule(const Parsed& args, const std::string& module);
// A name given on the command line (UTF-8) as a module of `encoding`
// stores it; false, with *status set after telling, when it cannot.
bool nameInModule(const Command& me, const std::string& name, pm::TextEncoding encoding, std::string* out,
                  int* status);
// --from CODEPAGE: the code page of input files that are not UTF-8.
inline const OptionSpec kFromOption{"--from", OptionKind::Value};
// False, with *status set after telling, when --from names no code page.
bool fromOption(const Command& me, const Parsed& args, int* status);
// The bytes of `source` (a file, "-" for standard input) as record text of
// a module of `encoding` (record_text.h): how it was read, when it was not
// sound UTF-8, is told on standard error. False, with *status set after
// naming every character the module cannot store, when some are there.
bool textOfFile(const Command& me, const Parsed& args, const std::string& source, std::string_view bytes,
                FileBytes have, pm::TextEncoding encoding, ImportedText* out, int* status);

// Bytes of a module of `encoding` as qnb prints them: UTF-8, or as stored
// with --raw.
std::string shown(std::string_view bytes, pm::TextEncoding encoding, const Parsed& args);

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

// Writes `bytes` as the new file `path` whole: a temporary file beside it,
// fsynced, then given the name only if nothing has it, and the folder
// fsynced. Empty on success, else why not.
std::string writeNewFile(const std::string& path, const std::vector<char>& bytes);

// The command's usage line, for messages.
std::string usageLine(const Command& command);

// Fails with the usage line unless there are between min and max words.
bool wordCount(const Command& command, const Parsed& args, std::size_t min, std::size_t max, int* status);

}  // namespace qnbcli
