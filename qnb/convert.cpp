// qnb convert: a module's records in another encoding, written whole as a
// new module; the module itself is never changed.
#include <cstdio>
#include <memory>

#include "qnb/commands.h"
#include "qnb/damage.h"
#include "qnb/image.h"
#include "store/journal.h"
#include "store/module_convert.h"
#include "store/store_io.h"

namespace qnbcli {

namespace {

// Control runs one way here: arguments, then the path of OUT, then the loading of MODULE, then the
// conversion in memory, and only then the write. A return before writeNewFile therefore leaves no
// new module behind.
int run(const Parsed& args) {
  const Command& me = convertCommand();
  int status = kOk;
  // wordCount and encodingOption report their own errors and put the exit status in status, so it
  // is returned as it stands. The second runs only when the first succeeds. encodingOption has to
  // come before encodingOfModule, which passes over a name it cannot parse.
  if (!wordCount(me, args, 2, 2, &status) || !encodingOption(me, args, &status)) return status;
  if (!args.has("--to"))
    return fail(me.name, "--to names the encoding to convert to; usage: " + usageLine(me));
  std::optional<pm::TextEncoding> to = pm::parseTextEncoding(args.options.at("--to"));
  if (!to)
    return fail(me.name, "unknown encoding " + quoted(args.options.at("--to")) +
                             " (utf-8, cp850, cp1252 or iso-8859-15)");
  const std::string& module = args.words[0];
  const std::string& out = args.words[1];
  // This holds with --force too: that option accepts changes to records, never the replacing of a
  // file.
  if (storeIo().kind(out) != FileKind::None)
    return fail(me.name, quoted(out) + " already exists; convert writes a new file and replaces none");
  // Tested apart from OUT itself, since a journal can lie at that path while OUT does not exist.
  if (hasJournal(out))
    return fail(me.name, "a journal " + quoted(journalPath(out)) +
                             " lies where the new module goes; the program would roll it into it");
  auto m = std::make_unique<Module>();
  if ((status = loadModule(me, module, m.get())) != kOk) return status;
  // readAllRecords gets the address of len, so the conversion and the new file use the value that
  // call leaves in it.
  unsigned len = m->FIXEDLEN;
  pm::TextEncoding from = encodingOfModule(args, module);
  std::vector<StoredRecord> records;
  if (!readAllRecords(module, &len, &records))
    return fail(me.name, quoted(module) + ": a slot cannot be read whole (qnb check tells more)");

  // The plan sorts the trouble into two kinds: refusals, which stop the command whatever the
  // options, and changes, which --force accepts. Nothing on disk is touched while it is made.
  ModuleConversion plan = convertRecords(records, from, *to, len);
  std::string where = quoted(module) + ": ";
  // The result of fail is dropped on purpose here: every refusal and the count of records are
  // printed first, and one return below ends the command. A user thus sees all the obstacles in
  // one run.
  for (const ConversionFault& f : plan.refusals) fail(me.name, where + describeFault(f, *to, len));
  if (plan.tooMany)
    fail(me.name, where + "the texts that no longer fit would go on in " + std::to_string(plan.added) +
                      " new records, more than the " + std::to_string(MAXRECS) + " a module holds");
  if (!plan.possible()) return fail(me.name, "nothing was written");
  if (!plan.changes.empty() && !args.has("--force")) {
    for (const ConversionFault& f : plan.changes) fail(me.name, where + describeFault(f, *to, len));
    return fail(me.name, "nothing was written; --force writes " + quoted(out) + " with these changes");
  }

  // Salvage serves here only as the input of moduleBytes, which reads len and records and ignores
  // the counts and notes. The strings are moved out of plan.records, so that list must not be read
  // afterwards; plan.changes stays whole for the report.
  Salvage converted;
  converted.len = len;
  for (StoredRecord& r : plan.records) converted.records.push_back({std::move(r.name), std::move(r.text)});
  // An empty string means success; otherwise it holds the reason to print.
  if (std::string why = writeNewFile(out, moduleBytes(converted)); !why.empty()) return fail(me.name, why);
  // The check works on what is read back from OUT, not on the vector just written, so it covers
  // the write as well as the layout. A single finding is enough to fail.
  ModuleImage written;
  std::string error;
  if (readModuleImage(out, &written, &error) != ImageRead::Read)
    return fail(me.name, quoted(out) + ": cannot read it back: " + error);
  if (std::vector<std::string> left = findProblems(written); !left.empty())
    return fail(me.name, quoted(out) + " fails its check: " + left.front());

  std::string report;
  // With --force the accepted changes are listed on standard output, and only once the new file
  // has passed its check.
  for (const ConversionFault& f : plan.changes) report += module + ": " + describeFault(f, *to, len) + "\n";
  int n = static_cast<int>(converted.records.size());
  report += out + ": " + std::to_string(n) + (n == 1 ? " record" : " records") + " in " +
            pm::encodingLabel(*to) + ", " + std::to_string(len) + " bytes each\n";
  writeOut(report);
  // UTF-8 and the legacy code page are what detection without a setting can arrive at, so the
  // other encodings need this note. It goes to standard error to keep the report on standard
  // output free of it.
  if (*to != pm::TextEncoding::Utf8 && *to != pm::kLegacyEncoding)
    std::fprintf(stderr,
                 "qnb convert: note: the program reads a module that is not UTF-8 as %s until its encoding "
                 "is set to %s; qnb reads it so with --encoding %s\n",
                 pm::encodingLabel(pm::kLegacyEncoding), pm::encodingLabel(*to), pm::encodingKey(*to));
  return finishOut(me.name);
}

}  // namespace

// The static is built on the first call and lives until the program ends, so callers may keep the
// reference. run calls this function in turn for its name and usage line.
const Command& convertCommand() {
  static const Command command{"convert",
                               "[--encoding ENC] [--force] MODULE OUT --to ENC",
                               "write a module in another encoding",
                               "Writes OUT as a new module holding the records of MODULE with their\n"
                               "names and texts in the encoding --to names: utf-8, cp850, cp1252 or\n"
                               "iso-8859-15. MODULE is read in its own encoding (--encoding names it,\n"
                               "else as the program shows it) and is never changed; OUT must not exist\n"
                               "yet and is written to a temporary file, synced, and only then given its\n"
                               "name.\n"
                               "\n"
                               "Nothing is written when a character cannot be stored in the new\n"
                               "encoding (each is named, with its record, line and column), nor, unless\n"
                               "--force is given, when a record would no longer fit: a name that takes\n"
                               "more than 39 bytes (it is cut at a character) or a text longer than its\n"
                               "slot (its first piece stays, and the rest goes on in new records named\n"
                               "after it with a blank and a number from 2). Each is named.\n"
                               "\n"
                               "  --to ENC        the encoding of OUT\n"
                               "  --force         write OUT with the names cut and the texts continued\n"
                               "  --encoding ENC  read MODULE as utf-8, cp850, cp1252 or iso-8859-15\n",
                               {{"--to", OptionKind::Value}, {"--force", OptionKind::Flag}, kEncodingOption},
                               run};
  return command;
}

}  // namespace qnbcli
