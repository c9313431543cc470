// qnb repair: a sound new module from what can be read of a damaged one,
// which is never changed.
#include <cstring>
#include <string_view>

#include "qnb/commands.h"
#include "qnb/damage.h"
#include "qnb/image.h"
#include "store/journal.h"
#include "store/store_io.h"
#include "store/whole_file.h"

namespace qnbcli {

namespace {

int run(const Parsed& args) {
  const Command& me = repairCommand();
  int status = kOk;
  if (!wordCount(me, args, 2, 2, &status)) return status;
  const std::string& module = args.words[0];
  const std::string& out = args.words[1];
  if (storeIo().kind(out) != FileKind::None || storeIo().resolveLinks(out) != out)
    return fail(me.name, quoted(out) + " already exists; repair writes a new file and replaces none");
  if (hasJournal(out))
    return fail(me.name, "a journal " + quoted(journalPath(out)) +
                             " lies where the new module goes; the program would roll it into it");

  ModuleImage image;
  std::string error;
  if (readModuleImage(module, &image, &error) != ImageRead::Read)
    return fail(me.name, quoted(module) + ": " + error);
  Salvage saved = salvageModule(image);
  if (std::string why = writeNewFile(out, moduleBytes(saved)); !why.empty()) return fail(me.name, why);

  // The new module must pass the check itself.
  ModuleImage written;
  if (readModuleImage(out, &written, &error) != ImageRead::Read)
    return fail(me.name, quoted(out) + ": cannot read it back: " + error);
  if (std::vector<std::string> left = findProblems(written); !left.empty())
    return fail(me.name, quoted(out) + " fails its check: " + left.front());

  // The notes quote the names as stored.
  pm::TextEncoding encoding = encodingOfRecords(args, module, readRecords(image));
  std::string report;
  for (const std::string& note : saved.notes) report += module + ": " + pm::toUtf8(note, encoding) + "\n";
  report += out + ": saved " + std::to_string(saved.records.size()) + " of " + std::to_string(saved.named) +
            " records, " + std::to_string(saved.len) + " bytes each\n";
  writeOut(report);
  int flushed = finishOut(me.name);
  if (flushed != kOk) return flushed;
  return saved.lost > 0 ? kNothing : kOk;
}

}  // namespace

const Command& repairCommand() {
  static const Command command{
      "repair", "MODULE OUT", "write a sound copy of a damaged module",
      "Writes OUT as a new, sound module holding every record that can be read\n"
      "from MODULE: an interrupted change rolled back, records behind a hole in\n"
      "the index found by their slot headers, names made unique and texts\n"
      "ended inside their slots. MODULE itself is never changed, and OUT must\n"
      "not exist yet. Prints what it changed and what it could not save; exit\n"
      "status 1 when a record could not be saved.\n",
      {},
      run};
  return command;
}

}  // namespace qnbcli
