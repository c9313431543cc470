// qnb repair: a sound new module from what can be read of a damaged one,
// which is never changed.
#include <cstring>
#include <string_view>

#include "qnb/commands.h"
#include "qnb/damage.h"
#include "qnb/image.h"
#include "store/history.h"
#include "store/journal.h"
#include "store/store_io.h"
#include "store/whole_file.h"

namespace qnbcli {

namespace {

// Writes OUT as a sound history holding what can be read from `bytes`;
// the lines it reports, or the status of the failure after telling it.
int repairHistory(const Command& me, const std::string& from, const std::vector<char>& bytes, unsigned len,
                  const std::string& out, std::string* report) {
  // The salvage works on bytes in memory and the result is encoded as a whole new file, so the
  // damaged history is not touched.
  HistorySalvage saved = salvageHistory(bytes, len);
  std::vector<char> sound = historyBytes(saved.limits, saved.textLength, saved.versions);
  // Written before the report is extended, so that a "saved" line stands only for a file that
  // exists.
  if (std::string why = writeNewFile(out, sound); !why.empty()) return fail(me.name, why);
  for (const std::string& note : saved.notes) *report += from + ": " + note + "\n";
  *report += out + ": saved " + std::to_string(saved.versions.size()) + " of " +
             std::to_string(saved.versions.size() + static_cast<std::size_t>(saved.lost)) + " versions\n";
  // Lost versions do not undo the repair: with 7 saved and 2 lost the file is written, the line
  // says 7 of 9, and the status is kNothing.
  return saved.lost > 0 ? kNothing : kOk;
}

int run(const Parsed& args) {
  const Command& me = repairCommand();
  int status = kOk;
  if (!wordCount(me, args, 2, 2, &status)) return status;
  const std::string& module = args.words[0];
  const std::string& out = args.words[1];
  // The second test refuses a path that resolves to another one, so a link is turned down even
  // when nothing lies at its end; writing through it would create a file somewhere else.
  if (storeIo().kind(out) != FileKind::None || storeIo().resolveLinks(out) != out)
    return fail(me.name, quoted(out) + " already exists; repair writes a new file and replaces none");
  if (hasJournal(out))
    return fail(me.name, "a journal " + quoted(journalPath(out)) +
                             " lies where the new module goes; the program would roll it into it");

  // The module is read once into this image, and the salvage below works from it rather than from
  // the file.
  ModuleImage image;
  std::string error;
  if (readModuleImage(module, &image, &error) != ImageRead::Read)
    return fail(me.name, quoted(module) + ": " + error);
  std::string report;
  // A history is recognised by its content, not by its name, and takes a path of its own that ends
  // in this block.
  if (looksLikeHistory(image.bytes)) {
    // A history given by itself: as its module's next open would leave it.
    std::vector<char> bytes;
    ModuleImage beside;
    std::string of = moduleOfHistory(module);
    // When the module it belongs to can be read, the history is taken with that module's
    // interrupted change rolled back. Without such a module the file's own bytes have to do.
    if (!of.empty() && readModuleImage(of, &beside, &error) == ImageRead::Read && beside.history)
      bytes = rolledBack(beside).historyBytes;
    else
      readHistoryFile(module, &bytes);
    // A record length that cannot be found becomes 0. Clamping before the cast matters: -1 turned
    // into unsigned would be an enormous length.
    unsigned len = of.empty() ? 0 : static_cast<unsigned>(std::max(getFLRecSize(of.c_str()), 0));
    int done = repairHistory(me, module, bytes, len, out, &report);
    // After an error there is no new file to report on. kNothing goes on, since its report tells
    // what was lost.
    if (done == kError) return done;
    writeOut(report);
    int flushed = finishOut(me.name);
    return flushed != kOk ? flushed : done;
  }
  // Checked before the module is written; found later, it would leave a new module without its
  // history.
  if (image.history && storeIo().kind(historyPath(out)) != FileKind::None)
    return fail(me.name,
                quoted(historyPath(out)) + " already exists; repair writes a new file and replaces none");
  Salvage saved = salvageModule(image);
  if (std::string why = writeNewFile(out, moduleBytes(saved)); !why.empty()) return fail(me.name, why);

  // The new module must pass the check itself.
  ModuleImage written;
  // The file is read back from disk, so the check covers what was really stored and not just the
  // salvage in memory.
  if (readModuleImage(out, &written, &error) != ImageRead::Read)
    return fail(me.name, quoted(out) + ": cannot read it back: " + error);
  if (std::vector<std::string> left = findProblems(written); !left.empty())
    return fail(me.name, quoted(out) + " fails its check: " + left.front());

  // The notes quote the names as stored.
  pm::TextEncoding encoding = encodingOfRecords(args, module, readRecords(image));
  for (const std::string& note : saved.notes) report += module + ": " + pm::toUtf8(note, encoding) + "\n";
  // `named` is the number the saved records are measured against: 12 saved of 14 named prints
  // "saved 12 of 14 records".
  report += out + ": saved " + std::to_string(saved.records.size()) + " of " + std::to_string(saved.named) +
            " records, " + std::to_string(saved.len) + " bytes each\n";
  int history = kOk;
  if (image.history) {
    // The history follows once the module has passed its check. It is given saved.len, the record
    // length of the new module, so that the two files agree.
    history = repairHistory(me, historyPath(module), rolledBack(image).historyBytes, saved.len,
                            historyPath(out), &report);
    if (history == kError) return history;
  }
  writeOut(report);
  int flushed = finishOut(me.name);
  if (flushed != kOk) return flushed;
  // A loss in either file is enough for exit status 1; kOk needs both the module and its history,
  // if there is one, to be complete.
  return saved.lost > 0 || history != kOk ? kNothing : kOk;
}

}  // namespace

// The option list is empty, so a repair takes nothing but its two words.
const Command& repairCommand() {
  static const Command command{"repair",
                               "MODULE OUT",
                               "write a sound copy of a damaged module",
                               "Writes OUT as a new, sound module holding every record that can be read\n"
                               "from MODULE: an interrupted change rolled back, records behind a hole in\n"
                               "the index found by their slot headers, names made unique and texts\n"
                               "ended inside their slots; and, when MODULE has a history, OUT-history\n"
                               "holding every version whose entry and text pass their checks. Given a\n"
                               "history file as MODULE, writes OUT as a sound copy of that history\n"
                               "alone (move it into place to mend the history). MODULE itself is never\n"
                               "changed, and OUT must not exist yet. Prints what it changed and what\n"
                               "it could not save; exit status 1 when a record or version could not be\n"
                               "saved.\n",
                               {},
                               run};
  return command;
}

}  // namespace qnbcli
