// qnb check: what is wrong with modules, as the store's readers and the
// invariants of every change see it, and records that are not valid in
// their module's encoding. Changes nothing.
#include <cstdio>

#include "qnb/commands.h"
#include "qnb/damage.h"
#include "qnb/image.h"
#include "store/history.h"
#include "store/module_encoding.h"

namespace qnbcli {

namespace {

// The lines of a history's check; *faulty when it has a fault.
std::string historyReport(const std::string& path, const std::vector<char>& bytes, bool* faulty) {
  std::vector<std::string> problems = historyProblems(bytes);
  std::string out;
  for (const std::string& p : problems) out += path + ": " + p + "\n";
  // The flag is only raised here, never cleared, so the caller must start it at false.
  if (!problems.empty()) {
    *faulty = true;
    return out;
  }
  // Reached only when no fault was found; the salvage supplies the version count and the limits
  // for the ok line.
  HistorySalvage kept = salvageHistory(bytes, 0);
  std::size_t n = kept.versions.size();
  // The shift by 20 gives whole megabytes of 1048576 bytes, rounded down: 67108864 prints as 64
  // MB.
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
  // The module's image is used only when the name leads to a module, that module can be read and
  // it has a history; when one of these fails, the file itself is read below.
  if (!module.empty() && readModuleImage(module, &image, &error) == ImageRead::Read && image.history)
    return rolledBack(image).historyBytes;
  readHistoryFile(path, &bytes);
  return bytes;
}

// The first byte of a text that starts no UTF-8 character, as a message
// names it; "" when the text is valid UTF-8.
std::string firstStray(std::string_view text) {
  // Steps from one character to the next by its length, so only bytes where a character should
  // start are tested; a length of 0 ends the search.
  for (std::size_t at = 0; at < text.size();) {
    std::size_t n = pm::utf8SequenceLength(text, at);
    if (n == 0) {
      pm::LineColumn where = pm::lineColumnOf(pm::toUtf8(text.substr(0, at), pm::TextEncoding::Utf8), at);
      char byte[8];
      // The cast keeps a byte such as 0xE9 from being widened as a negative number where char is
      // signed, which would give 0xFFFFFFE9 and be cut short by the buffer.
      std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(text[at]));
      return std::string("byte ") + byte + " at line " + std::to_string(where.line) + ", column " +
             std::to_string(where.column);
    }
    at += n;
  }
  return {};
}

// The records a UTF-8 module holds that are not UTF-8 (a code page takes
// every byte as a character).
std::vector<std::string> encodingProblems(pm::TextEncoding encoding,
                                          const std::vector<SavedRecord>& records) {
  std::vector<std::string> out;
  if (encoding != pm::TextEncoding::Utf8) return out;
  // The place in the vector is printed as the slot, so `records` must come in slot order without
  // gaps. Name and text are tested apart, so one record can give two lines.
  for (std::size_t k = 0; k < records.size(); ++k) {
    const SavedRecord& r = records[k];
    std::string record = "record " + quoted(pm::toUtf8(r.name, pm::TextEncoding::Utf8)) + " (slot " +
                         std::to_string(k) + "): ";
    if (std::string at = firstStray(r.name); !at.empty())
      out.push_back(record + "its name is not valid UTF-8 (" + at + ")");
    if (std::string at = firstStray(r.text); !at.empty())
      out.push_back(record + "its text is not valid UTF-8 (" + at + ")");
  }
  return out;
}

// Modules are checked one by one, and a bad one does not stop the rest. The status only grows
// worse: kNothing replaces kOk alone and kError replaces either, so a faulty module followed by an
// unreadable one gives 2.
int run(const Parsed& args) {
  const Command& me = checkCommand();
  int status = kOk;
  // The cast of -1 is the largest size_t, so the number of modules has no upper bound.
  if (!wordCount(me, args, 1, static_cast<std::size_t>(-1), &status) || !encodingOption(me, args, &status))
    return status;
  for (const std::string& module : args.words) {
    ModuleImage image;
    std::string error;
    if (readModuleImage(module, &image, &error) != ImageRead::Read) {
      fail(me.name, quoted(module) + ": " + error);
      status = kError;
      continue;
    }
    bool faulty = false;
    // Decided by the content, not by the file name. A history gets its own check and skips those
    // for records.
    if (looksLikeHistory(image.bytes)) {
      writeOut(historyReport(module, historyAsUsed(module), &faulty));
      if (faulty && status == kOk) status = kNothing;
      continue;
    }
    std::vector<SavedRecord> records = readRecords(image);
    // The records are read first because their bytes can decide the encoding.
    pm::TextEncoding encoding = encodingOfRecords(args, module, records);
    // The faults quote the names as stored.
    std::vector<std::string> problems = findProblems(image);
    for (std::string& p : problems) p = pm::toUtf8(p, encoding);
    // These lines are built in UTF-8 already, so they join the list after the conversion above.
    for (std::string& p : encodingProblems(encoding, records)) problems.push_back(std::move(p));
    std::string out;
    for (const std::string& p : problems) out += module + ": " + p + "\n";
    if (problems.empty()) {
      bool stored = true;
      unsigned len = recordLength(image, &stored);
      int n = recordCount(image);
      out += module + ": ok, " + std::to_string(n) + (n == 1 ? " record" : " records") + " of " +
             std::to_string(len) + " bytes";
      if (encoding != pm::TextEncoding::Utf8)
        out += std::string(", ") + pm::encodingLabel(encoding) + " text";
      out += "\n";
    }
    // The module's own faults come from the image as it was read, while its history is judged as
    // it stands after a rollback.
    if (image.history) out += historyReport(historyPath(module), rolledBack(image).historyBytes, &faulty);
    writeOut(out);
    if ((!problems.empty() || faulty) && status == kOk) status = kNothing;
  }
  // Lost output counts as an error even when no module had a fault, as a script would otherwise
  // rely on an incomplete report.
  int written = finishOut(me.name);
  return written != kOk ? written : status;
}

}  // namespace

const Command& checkCommand() {
  static const Command command{"check",
                               "[--encoding ENC] MODULE...",
                               "check modules for damage",
                               "Checks each module against every bound the program's readers enforce\n"
                               "and every rule its changes keep: the index's record length, names with\n"
                               "their terminators, the index without holes and without two records of\n"
                               "one name, the file's length against the records, each slot's header\n"
                               "naming its record and each text ending inside its slot, no journal of\n"
                               "an interrupted change left beside it, and in a UTF-8 module each name\n"
                               "and text valid UTF-8; then the module's history (MODULE-history), when\n"
                               "it has one: its header, each entry and each kept text against its\n"
                               "checksum. A history file may be given as MODULE too. Prints one line\n"
                               "for each fault (or that the module or history is ok, with the module's\n"
                               "code page when it is not UTF-8); changes nothing. Exit status 1 when any\n"
                               "of them has a fault.\n"
                               "\n"
                               "  --encoding ENC  take the modules as utf-8, cp850, cp1252 or iso-8859-15\n"
                               "                  (else as the program shows them)\n",
                               {kEncodingOption},
                               run};
  return command;
}

}  // namespace qnbcli
