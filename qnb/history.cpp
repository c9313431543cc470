// qnb history: the kept versions of a module's records, and the history's
// limits.
#include "store/history.h"

#include <cstdio>
#include <memory>

#include "qnb/commands.h"
#include "qnb/versions.h"
#include "store/record_store.h"

namespace qnbcli {

namespace {

// A limit given on the command line: a whole number from low to high.
bool limitValue(const std::string& text, long long low, long long high, long long* out) {
  // Only digits pass, so an empty text, a sign or a blank is refused, and at most 12 of them, so
  // the stoll below can neither throw nor overflow.
  if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  *out = std::stoll(text);
  // The number is stored even when it lies outside the range, so callers may use it only after
  // true.
  return *out >= low && *out <= high;
}

// The limit is held in bytes and shown in whole megabytes of 1048576 bytes, rounded down: 67108864
// >> 20 reads as 64 MB.
std::string limitsText(const HistoryLimits& l) {
  return "keeps " + std::to_string(l.keep) + (l.keep == 1 ? " version" : " versions") +
         " of each record, in at most " + std::to_string(l.bytes >> 20) + " MB";
}

// Reads the history, changes the limits that were given and writes both back in one call. Both
// options are checked before that call, so a bad --limit leaves a good --keep unapplied too.
int setLimits(const Command& me, const Parsed& args, const std::string& module) {
  History h;
  int status = loadHistory(me, module, &h);
  if (status != kOk) return status;
  // A sound history gives its present limits, so an option left out keeps its value. In any other
  // state the defaults of HistoryLimits stand in for it.
  HistoryLimits limits = h.state == HistoryState::Sound ? h.limits : HistoryLimits{};
  long long value = 0;
  if (args.has("--keep")) {
    if (!limitValue(args.options.at("--keep"), 0, MAXKEEP, &value))
      return fail(me.name, "--keep takes a number of versions from 0 to " + std::to_string(MAXKEEP));
    limits.keep = static_cast<int>(value);
  }
  if (args.has("--limit")) {
    // The bounds are constants in bytes, shifted down here to compare with a number of megabytes.
    if (!limitValue(args.options.at("--limit"), MINHISTORYBYTES >> 20, MAXHISTORYBYTES >> 20, &value))
      return fail(me.name, "--limit takes a size in MB from " + std::to_string(MINHISTORYBYTES >> 20) +
                               " to " + std::to_string(MAXHISTORYBYTES >> 20));
    // Back from megabytes to bytes: 64 becomes 67108864. The range check above keeps the shift
    // from overflowing.
    limits.bytes = value << 20;
  }
  if (!setHistoryLimits(module, limits))
    return fail(me.name,
                quoted(historyPath(module)) + ": could not write the history: " + whyNotChanged(module));
  writeOut(module + ": the history " + limitsText(limits) + "\n");
  return finishOut(me.name);
}

// One line of the output. The record pointer leads into run's vector of RecordVersions, which must
// neither grow nor go away while rows are in use, and the version is borrowed as well.
struct Row {
  const RecordVersions* record;
  int number;  // the version's number in its record's list, 1 the newest
  const KeptVersion* v;
  std::string name;   // the version's name, as shown
  std::string first;  // its first line, as shown
};

// Rows that stand under a record's heading are indented by four blanks; those of a single named
// record are not.
std::string textRow(const Row& r, bool withRecord) {
  char lead[96];
  // Only the columns of limited width go through the fixed buffer. The name and first line may be
  // of any length, so they are appended to the string instead.
  std::snprintf(lead, sizeof lead, "%3d  %s  %-8s %6u  ", r.number, versionTime(r.v->time).c_str(),
                versionHow(*r.v), static_cast<unsigned>(r.v->length));
  std::string out = withRecord ? "    " : "";
  out += lead;
  out += r.name;
  out += "  ";
  out += r.first;
  return out + "\n";
}

// A record counts as in the module when it has no removal. The word from versionHow goes between
// its quotes as it is, so it must need no escaping, while names, times and texts pass through
// jsonString.
std::string jsonRow(const Row& r, const std::string& record) {
  return "{\"record\":" + jsonString(record) + ",\"inModule\":" + (r.record->removal ? "false" : "true") +
         ",\"version\":" + std::to_string(r.number) +
         ",\"time\":" + jsonString(versionTime(r.v->time, true)) + ",\"how\":\"" + versionHow(*r.v) +
         "\",\"name\":" + jsonString(r.name) + ",\"length\":" + std::to_string(r.v->length) +
         ",\"firstLine\":" + jsonString(r.first) + "}";
}

// The heading of a record's versions in the list of all.
std::string heading(const RecordVersions& r, const std::string& record) {
  // A record without a removal is still in the module and needs no more than its name; a removed
  // one also tells how it ended and when.
  if (!r.removal) return record + "\n";
  return record + " (" + versionHow(*r.removal) + " " + versionTime(r.removal->time) + ")\n";
}

int run(const Parsed& args) {
  const Command& me = historyCommand();
  int status = kOk;
  // The checks run from left to right and stop at the first that fails, which leaves the exit
  // status in status.
  if (!wordCount(me, args, 1, 2, &status) || !encodingOption(me, args, &status)) return status;
  const std::string& module = args.words[0];
  auto m = std::make_unique<Module>();
  // The module is loaded even when only limits are to be set, so a path that does not load as a
  // module is refused before its history is written.
  if ((status = loadModule(me, module, m.get())) != kOk) return status;
  if (args.has("--keep") || args.has("--limit")) {
    if (args.words.size() > 1)
      return fail(me.name, "--keep and --limit take the module alone; usage: " + usageLine(me));
    return setLimits(me, args, module);
  }
  History h;
  if ((status = loadHistory(me, module, &h)) != kOk) return status;
  pm::TextEncoding encoding = encodingOfModule(args, module);
  // A version's bytes in its own encoding, a name of the module in the
  // module's.
  auto show = [&](std::string_view bytes, const KeptVersion* v = nullptr) {
    // A version may have been kept in another encoding than the module has now, so its own one is
    // used whenever v is given.
    return shown(bytes, v ? versionEncoding(*v, encoding) : encoding, args);
  };

  std::vector<RecordVersions> records;
  bool one = args.words.size() > 1;
  if (one) {
    RecordVersions r;
    std::string name;
    if (!nameInModule(me, args.words[1], encoding, &name, &status)) return status;
    // With --deleted the search is told to look among deleted records, even when the module has a
    // record of that name.
    if (!findRecordVersions(*m, h, name, encoding, args.has("--deleted"), &r)) {
      // The result of fail is dropped on purpose of the exit status: a name not found ends with
      // kNothing, not with the status of an error.
      fail(me.name,
           quoted(module) + " has no record named " + quoted(args.words[1]) +
               (args.has("--deleted") ? " among its deleted records" : ", nor had one that was deleted"));
      return kNothing;
    }
    records.push_back(std::move(r));
  } else {
    records = allRecordVersions(*m, h, encoding);
  }
  std::vector<Row> rows;
  // From here on records must stay as it is, since each row keeps the address of its element. The
  // number starts again at 1 for each record, so records with 2 and 3 versions give 1, 2, 1, 2, 3.
  for (const RecordVersions& r : records) {
    int number = 0;
    for (const KeptVersion* v : r.versions) {
      std::string text;
      // One text that cannot be read ends the whole listing. Nothing has been printed by then,
      // because the output is written in one go at the end.
      if (!readVersionText(module, *v, &text))
        return fail(me.name, quoted(historyPath(module)) + ": the text of a version of " +
                                 quoted(show(v->name, v)) + " cannot be read (qnb check tells more)");
      rows.push_back({&r, ++number, v, show(v->name, v), firstLine(show(text, v))});
    }
  }

  std::string out;
  if (args.has("--json")) {
    // The limit is given in bytes here, not in megabytes as --limit takes it.
    out = "{\"module\":" + jsonString(module) + ",\"history\":" + jsonString(historyPath(module)) +
          ",\"keep\":" + std::to_string(h.limits.keep) + ",\"limit\":" + std::to_string(h.limits.bytes) +
          ",\"versions\":[";
    // The comma goes before each row but the first, so the array stays valid JSON with no rows at
    // all.
    for (std::size_t i = 0; i < rows.size(); ++i)
      out += (i ? ",\n" : "\n") + jsonRow(rows[i], show(rows[i].record->record, rows[i].record->removal));
    out += "]}\n";
  } else {
    const RecordVersions* previous = nullptr;
    for (const Row& r : rows) {
      // Rows of one record follow each other, so a change of pointer marks the next record. A
      // record without versions has no row and thus gets no heading.
      if (!one && r.record != previous) out += heading(*r.record, show(r.record->record, r.record->removal));
      previous = r.record;
      out += textRow(r, !one);
    }
  }
  writeOut(out);
  // Failed output outranks the count of rows. With --json an empty list is still printed in full,
  // and the status then is kNothing.
  int written = finishOut(me.name);
  if (written != kOk) return written;
  return rows.empty() ? kNothing : kOk;
}

}  // namespace

const Command& historyCommand() {
  static const Command command{
      "history",
      "[--json] [--deleted] [--raw] [--encoding ENC] [--keep N] [--limit MB] MODULE [NAME]",
      "list the kept versions of records",
      "Lists the versions of records the program keeps beside the module in\n"
      "MODULE-history when a record is saved over, renamed, deleted or moved\n"
      "to another module: of the record called NAME (in any letter case), or\n"
      "of every record, newest first, each with its number (1 the newest),\n"
      "when it was kept, how it ended, its length in bytes, its name and the\n"
      "first line of its text. A NAME the module has no record of names a\n"
      "deleted one. qnb restore brings a version back. Exit status 1 when no\n"
      "version is kept.\n"
      "\n"
      "  --json     print a JSON object: the module, its history, the limits,\n"
      "             and each version's record, number, time, how, name,\n"
      "             length and first line\n"
      "  --deleted  NAME is a deleted record even when the module has one of\n"
      "             that name\n"
      "  --raw      print names and first lines as the module stores them\n"
      "  --encoding ENC  read the module as utf-8, cp850, cp1252 or\n"
      "             iso-8859-15 (else as the program shows it, see qnb(1))\n"
      "  --keep N   keep at most N versions of each record (0 to 1000; 0\n"
      "             keeps none); the oldest beyond go now\n"
      "  --limit MB let the history take at most MB megabytes (1 to 1024);\n"
      "             the oldest versions beyond go now\n",
      {{"--json", OptionKind::Flag},
       {"--deleted", OptionKind::Flag},
       kRawOption,
       kEncodingOption,
       {"--keep", OptionKind::Value},
       {"--limit", OptionKind::Value}},
      run};
  return command;
}

}  // namespace qnbcli
