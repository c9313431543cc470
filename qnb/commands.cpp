/*
 * Gives the subcommands their common steps: loading a module's index, ordering its records,
 * writing a new file and wording what went wrong. mainListOrder reads the index that loadModule
 * fills, so the load must have returned kOk. Reasons for a failure are looked up in the file
 * system afterwards, so they tell its state at that later moment.
 */
#include "qnb/commands.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <numeric>

#include "store/fixed_string.h"
#include "store/journal.h"
#include "store/record_store.h"
#include "store/store_io.h"
#include "store/whole_file.h"

namespace qnbcli {

int loadModule(const Command& command, const std::string& module, Module* m) {
  std::string where = quoted(module) + ": ";
  FileKind kind = storeIo().kind(module);
  if (kind == FileKind::None) return fail(command.name, where + "no such module");
  if (kind != FileKind::Regular) return fail(command.name, where + "not a regular file");
  // Missing can still come back after the test above, if the file goes away between the two calls.
  switch (readModuleIndex(module.c_str(), m)) {
    case IndexRead::Loaded:
      return kOk;
    case IndexRead::Missing:
      return fail(command.name, where + "no such module");
    case IndexRead::Damaged:
      return fail(command.name, where + "damaged: its record length is above 30000 (qnb check tells more)");
    case IndexRead::Unreadable:
      break;
  }
  // Asked only after the read failed: first for read permission, then for a waiting journal, and
  // with neither the message gives no reason.
  if (::access(module.c_str(), R_OK) != 0)
    return fail(command.name, where + "cannot read it: " + errnoText());
  if (hasJournal(module))
    return fail(command.name, where +
                                  "an interrupted change waits to be rolled back, and the module "
                                  "or its folder is not writable");
  return fail(command.name, where + "cannot read it");
}

namespace {

unsigned char folded(char c) {
  auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

// Bytes compare as unsigned, so those from 0x80 up come after ASCII, and a name comes before a
// longer one that starts with it: Plan, plan b, Zoo.
bool listsBefore(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return folded(x) < folded(y); });
}

}  // namespace

std::vector<int> mainListOrder(const Module& m) {
  const DAT* recIndex = m.recIndex;
  std::vector<int> slots(static_cast<std::size_t>(countRecords(recIndex)));
  std::iota(slots.begin(), slots.end(), 0);
  std::stable_sort(slots.begin(), slots.end(), [recIndex](int a, int b) {
    return listsBefore(fixedView(recIndex[a].recName), fixedView(recIndex[b].recName));
  });
  return slots;
}

std::string whyNotChanged(const std::string& module) {
  // A module that does not exist is passed over here, so that a failed creation is put down to its
  // folder.
  if (storeIo().kind(module) != FileKind::None && ::access(module.c_str(), W_OK) != 0)
    return "the module is not writable: " + errnoText();
  std::string dir = directoryOf(module);
  if (::access(dir.c_str(), W_OK) != 0)
    return "its folder is not writable (a change keeps its journal there): " + errnoText();
  return "the file system refused the write";
}

std::string writeNewFile(const std::string& path, const std::vector<char>& bytes) {
  WholeFile out(path, Taken::Refuse);
  // The commit runs only if the append succeeded, so a partly written file is not given the name.
  if (out.valid() && out.append(std::string_view(bytes.data(), bytes.size())) && out.commit()) return "";
  if (out.refused()) return quoted(path) + " appeared meanwhile; it is left as it is";
  return "cannot write " + quoted(path) + ": " + std::strerror(out.error());
}

std::string usageLine(const Command& command) {
  return std::string("qnb ") + command.name + " " + command.synopsis;
}

// Both bounds are allowed: add, with 2 and 3, takes two or three words. *status is left alone on
// success.
bool wordCount(const Command& command, const Parsed& args, std::size_t min, std::size_t max, int* status) {
  std::size_t n = args.words.size();
  if (n >= min && n <= max) return true;
  *status = fail(command.name, std::string(n < min ? "too few arguments" : "too many arguments") +
                                   "; usage: " + usageLine(command));
  return false;
}

}  // namespace qnbcli
