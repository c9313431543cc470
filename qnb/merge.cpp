// qnb merge and qnb diff: another module's records merged into a module
// record by record (as the program merges a sync tool's conflict copy),
// and what differs between two modules. The other module is never changed.
#include <unistd.h>

#include <memory>
#include <optional>

#include "qnb/commands.h"
#include "store/conflict_copies.h"
#include "store/journal.h"
#include "store/module_access.h"
#include "store/module_encoding.h"
#include "store/module_merge.h"
#include "store/name_rules.h"
#include "store/store_io.h"

namespace qnbcli {

namespace {

// Cuts after the last slash: "notes/a.dat" gives "a.dat", a path without a slash comes back whole,
// and one ending in a slash gives an empty string. otherEncodingOf compares these bare names, so
// the directories of the two files play no part in recognising a conflict copy.
std::string baseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// OTHER's encoding: --other-encoding, else the one the program keeps for
// it, else (a conflict copy of MODULE) MODULE's, else the one its bytes
// show.
bool otherEncodingOf(const Command& me, const Parsed& args, const std::string& other,
                     const std::string& module, pm::TextEncoding moduleEncoding, pm::TextEncoding* out,
                     int* status) {
  // The order of the branches is the precedence. A value that cannot be parsed ends the command
  // rather than falling through to the next source, since a guess would quietly override what was
  // asked for; *out is then left unset.
  if (args.has("--other-encoding")) {
    std::optional<pm::TextEncoding> given = pm::parseTextEncoding(args.options.at("--other-encoding"));
    if (!given) {
      *status = fail(me.name, "unknown encoding " + quoted(args.options.at("--other-encoding")) +
                                  " (utf-8, cp850, cp1252 or iso-8859-15)");
      return false;
    }
    *out = *given;
  } else if (std::optional<pm::TextEncoding> kept = keptEncodingIn(programSettings(), other.c_str())) {
    *out = *kept;
  } else if (conflictCopyOf(baseName(other), baseName(module))) {
    *out = moduleEncoding;
  } else {
    *out = detectModuleEncoding(other);
  }
  // *status is written on failure alone, so the caller's kOk still stands here.
  return true;
}

// Turns a refusal of planMerge into the text after the command's name. There is no default case,
// so a compiler that checks switches can point out a new MergeRead value that lacks its text.
// Planned yields an empty string; plan() does not ask for it in that case.
std::string whyNotPlanned(MergeRead read, const std::string& module, const std::string& other) {
  switch (read) {
    case MergeRead::ModuleUnreadable:
      return quoted(module) + ": cannot read it";
    case MergeRead::ModuleDamaged:
      return quoted(module) + ": damaged (qnb check tells more)";
    case MergeRead::OtherUnreadable:
      return quoted(other) + ": cannot read it";
    case MergeRead::OtherDamaged:
      return quoted(other) + ": damaged (qnb check tells more)";
    // The rollback would have to write to OTHER, which a merge may not do, so the user is sent to
    // something that may.
    case MergeRead::OtherHasJournal:
      return quoted(other) + ": an interrupted change of it waits to be rolled back (" +
             quoted(journalPath(other)) + "); open it with qnb check or the program first";
    case MergeRead::SameFile:
      return quoted(other) + " is " + quoted(module) + " itself";
    case MergeRead::Planned:
      break;
  }
  return {};
}

// Loads MODULE (in its encoding) and plans the merge of OTHER into it.
// kOk with *m and *plan set, or kError after telling why.
int plan(const Command& me, const Parsed& args, Module* m, MergePlan* plan) {
  const std::string& module = args.words[0];
  const std::string& other = args.words[1];
  int status = kOk;
  // A bad --encoding has to be reported here, because encodingOfModule hands back an encoding and
  // has no status to report through.
  if (!encodingOption(me, args, &status)) return status;
  // MODULE's encoding is settled first since a conflict copy takes it over. otherEncoding starts
  // without a value and may be read only after otherEncodingOf has returned true.
  pm::TextEncoding encoding = encodingOfModule(args, module), otherEncoding;
  if (!otherEncodingOf(me, args, other, module, encoding, &otherEncoding, &status)) return status;
  // Tells a missing file apart from one that exists but cannot be read, which planMerge would
  // report as OtherUnreadable.
  if (storeIo().kind(other) == FileKind::None) return fail(me.name, quoted(other) + ": no such module");
  // runMerge comes through here on each attempt, so the module is loaded anew and the plan does
  // not rest on an index read in an earlier round.
  if ((status = loadModule(me, module, m)) != kOk) return status;
  // planMerge is given OTHER's encoding as an argument but MODULE's only through *m, so this must
  // be set before the call.
  m->encoding = encoding;
  MergeRead read = planMerge(*m, other, otherEncoding, plan);
  if (read != MergeRead::Planned) return fail(me.name, whyNotPlanned(read, module, other));
  return kOk;
}

// Names the characters that stand in the way, with their records, and returns the failure status.
// At most ten are spelled out so that a module full of them still gives a readable message.
int refuseUnstorable(const Command& me, const MergePlan& plan, const std::string& module,
                     pm::TextEncoding to) {
  std::string text = quoted(module) + " keeps its text in " + pm::encodingLabel(to) + ", which cannot store";
  size_t shown = 0;
  for (const UnstorableCharacter& u : plan.unstorable) {
    // With 13 characters the first ten are named; the eleventh pass makes shown 11, adds " and 3
    // more" (13 - 10) and stops.
    if (++shown > 10) {
      text += " and " + std::to_string(plan.unstorable.size() - 10) + " more";
      break;
    }
    // The first entry follows "cannot store" after a space, later ones after "; ".
    text += (shown > 1 ? ";" : "") + std::string(" ") + pm::describeChar(u.ch) + " of " + quoted(u.name);
  }
  return fail(me.name, text + "; nothing was written");
}

// Gives one finished line, newline included, for a record the plan could not place. len is
// MODULE's record length, which only the TextTooLong case uses.
std::string leftOutLine(const LeftOutRecord& r, const std::string& module, unsigned len) {
  std::string line = "left out " + quoted(r.name) + ": ";
  switch (r.reason) {
    case LeftOutReason::NoSlot:
      return line + quoted(module) + " has no slot left (" + std::to_string(MAXRECS) + " records)\n";
    case LeftOutReason::TextTooLong:
      // A text may take one byte less than the record length, the last byte being needed to end
      // it: records of 30000 bytes hold 29999, and a text of 30009 has an excess of 10.
      return line + "its text is " + std::to_string(r.excess) + " bytes longer than a record of " +
             quoted(module) + " holds (" + std::to_string(len - 1) + ")\n";
    case LeftOutReason::NameTooLong:
      return line + "its name takes more than " + std::to_string(MAXNAMELEN) + " bytes in " + quoted(module) +
             "\n";
  }
  // Reached only by a reason outside the cases above; the line is still ended, so the next one
  // starts on its own.
  return line + "\n";
}

// Lists additions first, then what was left out. It serves both a finished merge and one refused
// for lack of --leave-out, so it says nothing about whether anything was written.
std::string report(const MergePlan& plan, const std::string& module, unsigned len,
                   pm::TextEncoding encoding) {
  std::string out;
  for (const MergeAddition& a : plan.added) {
    // The added name is held in MODULE's encoding; it must become UTF-8 before it is printed or
    // compared with otherName below.
    std::string name = pm::toUtf8(a.name, encoding);
    out += "added " + quoted(name);
    // The names differ when the record had to be renamed: Plan added as Plan (2) gets the extra
    // words, while a record that kept its name gets the short line.
    if (name != a.otherName) out += ": the other's " + quoted(a.otherName) + ", whose text differs";
    out += "\n";
  }
  for (const LeftOutRecord& r : plan.leftOut) out += leftOutLine(r, module, len);
  return out;
}

// `to` names the file that holds the result: OUT when one was given, else MODULE itself. The first
// two counts describe the files before the merge, the last one the result.
std::string summary(const MergePlan& plan, const std::string& module, const std::string& to) {
  return module + ": " + std::to_string(plan.moduleRecords) + " records, " + plan.other + ": " +
         std::to_string(plan.otherRecords) + " records; " + std::to_string(plan.count(Difference::Same)) +
         " the same in both, " + std::to_string(plan.added.size()) + " added, " +
         std::to_string(plan.leftOut.size()) + " left out; " + to + " holds " +
         std::to_string(plan.recordsAfter()) + " records\n";
}

// The whole of a module file, read under its shared lock; false when it
// cannot be read.
bool moduleBytes(const std::string& path, std::vector<char>* bytes) {
  // The handle lives until the return, so the size and the bytes are taken under one lock and
  // belong to the same state of the file. A failed open becomes size -1 and leaves by the same
  // path as a failed size query.
  FileHandle f = openModule(path, ModuleUse::Read);
  int64_t size = f.valid() ? storeIo().size(f.get()) : -1;
  if (size < 0) return false;
  bytes->resize(static_cast<size_t>(size));
  // A short read counts as a failure; a truncated copy must not pass for the module.
  return readFully(f.get(), bytes->data(), bytes->size(), 0) == size;
}

// The merge written to OUT, a new file: MODULE's bytes in a scratch file
// beside OUT, the plan applied to that (as one journalled change), and the
// result written whole as OUT.
std::string mergeIntoNewFile(const Module& m, const MergePlan& plan, const std::string& out) {
  // The result is an empty string on success, else the reason. MODULE is only read here; the
  // change is made to the scratch copy, and OUT appears once that copy is complete.
  std::vector<char> bytes;
  if (!moduleBytes(m.datFile, &bytes)) return quoted(m.datFile) + ": cannot read it";
  // The process id keeps two runs that aim at the same OUT apart: process 4242 writing new.dat
  // works in new.dat.merge-4242.
  std::string scratch = out + ".merge-" + std::to_string(::getpid());
  // From here on the scratch file exists. Later failures are therefore collected in `why` instead
  // of being returned at once, so that the unlink below is reached.
  if (std::string why = writeNewFile(scratch, bytes); !why.empty()) return why;
  auto t = std::make_unique<Module>();
  t->datFile = scratch;
  // The same encoding as in the first plan, or the texts and names of OTHER would be converted
  // differently this time.
  t->encoding = m.encoding;
  // The plan is made again against the copy, because MODULE may have changed between the caller's
  // planning and the copying.
  MergePlan again;
  std::string why;
  // The steps run in this order and stop at the first that fails. The number of additions must
  // match the caller's plan, since that is the one reported to the user. On success `bytes` no
  // longer holds MODULE's content but the merged file's.
  if (planMerge(*t, plan.other, plan.otherEncoding, &again) != MergeRead::Planned ||
      again.added.size() != plan.added.size() || !applyMerge(*t, again) || !moduleBytes(scratch, &bytes))
    why = "cannot write " + quoted(scratch) + ": " + whyNotChanged(scratch);
  // Removed on success and failure alike, and after whyNotChanged has been asked about it.
  storeIo().unlink(scratch);
  return why.empty() ? writeNewFile(out, bytes) : why;
}

// Plans, checks the plan, then applies it to MODULE or builds OUT, and reports last. The checks
// come before the first write, so a refused merge leaves the files as they were.
int runMerge(const Parsed& args) {
  const Command& me = mergeCommand();
  int status = kOk;
  if (!wordCount(me, args, 2, 3, &status)) return status;
  const std::string& module = args.words[0];
  // An empty `out` stands for merging into MODULE itself; the tests below rely on that.
  std::string out = args.words.size() > 2 ? args.words[2] : "";
  if (!out.empty() && storeIo().kind(out) != FileKind::None)
    return fail(me.name, quoted(out) + " already exists; merge writes a new file and replaces none");
  if (!out.empty() && hasJournal(out))
    return fail(me.name, "a journal " + quoted(journalPath(out)) +
                             " lies where the new module goes; the program would roll it into it");
  auto m = std::make_unique<Module>();
  auto p = std::make_unique<MergePlan>();
  // Another program may change MODULE between planning and applying. applyMerge then refuses with
  // IndexChanged, and the next round loads and plans from the new state, repeating the checks
  // because the outcome may differ.
  for (int attempt = 1;; ++attempt) {
    if ((status = plan(me, args, m.get(), p.get())) != kOk) return status;
    // Tested before leftOut and without regard to --leave-out: that option drops records that do
    // not fit, it does not permit losing characters.
    if (!p->unstorable.empty()) return refuseUnstorable(me, *p, module, m->encoding);
    if (!p->leftOut.empty() && !args.has("--leave-out")) {
      // The list goes out and is flushed before the message that refers to it; if the output
      // fails, that status is returned instead.
      writeOut(report(*p, module, m->FIXEDLEN, m->encoding));
      if (int flushed = finishOut(me.name); flushed != kOk) return flushed;
      fail(me.name, std::to_string(p->leftOut.size()) + " of the other's records do not fit " +
                        quoted(module) + "; nothing was written (--leave-out merges the rest)");
      // The status of fail is dropped on purpose: records that do not fit give exit status 1, not
      // the one for errors.
      return kNothing;
    }
    if (!out.empty()) {
      // No retry is needed on this path, as the change is made to a private copy that other
      // programs do not write to.
      if (std::string why = mergeIntoNewFile(*m, *p, out); !why.empty()) return fail(me.name, why);
      break;
    }
    if (applyMerge(*m, *p)) break;
    // Only a changed index is worth another round. Other refusals would not be cured by planning
    // again and end the command.
    if (m->refusal != ChangeRefusal::IndexChanged)
      return fail(me.name, quoted(module) + ": could not merge: " + whyNotChanged(module) +
                               "; the module is as before");
    // Attempts count from 1 and the test follows the try, so applyMerge is called at most
    // kChangeAttempts times.
    if (attempt == kChangeAttempts)
      return fail(me.name,
                  quoted(module) +
                      ": could not merge: other programs kept changing the module; it is as they left it");
  }
  // Reached by the breaks alone, that is after the merge has been written, so the "added" lines
  // describe what really happened.
  writeOut(report(*p, module, m->FIXEDLEN, m->encoding) + summary(*p, module, out.empty() ? module : out));
  return finishOut(me.name);
}

// Uses the same planning as a merge but reads just the list of differences and never applies
// anything. Unstorable characters and records that would not fit are not looked at, so they do not
// stop a diff.
int runDiff(const Parsed& args) {
  const Command& me = diffCommand();
  int status = kOk;
  if (!wordCount(me, args, 2, 2, &status)) return status;
  auto m = std::make_unique<Module>();
  auto p = std::make_unique<MergePlan>();
  if ((status = plan(me, args, m.get(), p.get())) != kOk) return status;
  std::string out;
  // Records that are the same in both get a null mark and are skipped; an empty `out` therefore
  // means that nothing differs.
  for (const DiffEntry& e : p->diff) {
    const char* mark = e.kind == Difference::OnlyInModule  ? "- "
                       : e.kind == Difference::OnlyInOther ? "+ "
                       : e.kind == Difference::TextsDiffer ? "~ "
                                                           : nullptr;
    if (mark) out += mark + e.name + "\n";
  }
  bool differ = !out.empty();
  writeOut(out);
  // A failed output outranks the result, otherwise a script could take a cut-off list for a
  // complete one.
  if (int flushed = finishOut(me.name); flushed != kOk) return flushed;
  return differ ? kNothing : kOk;
}

// Shared by both commands, so that plan() finds the same encoding options whichever of them called
// it.
const std::vector<OptionSpec> kEncodingOptions = {kEncodingOption, {"--other-encoding", OptionKind::Value}};

}  // namespace

// The command is built on the first call and kept, so the reference stays valid. runMerge calls
// back here for the name its messages begin with.
const Command& mergeCommand() {
  static const Command command{"merge",
                               "[--leave-out] [--encoding ENC] [--other-encoding ENC] MODULE OTHER [OUT]",
                               "merge another module's records into a module",
                               "Merges the records of OTHER (a sync tool's conflict copy, say) into\n"
                               "MODULE, record by record, as the program does: a record with the same\n"
                               "name and text in both is kept once; a record of either one alone is\n"
                               "kept; a name with different texts keeps both, the other's added as\n"
                               "\"NAME (2)\" (or \" (3)\" ...). The records added are written as one\n"
                               "journalled change; with OUT, MODULE stays as it is and OUT, which must\n"
                               "not exist yet, becomes the merged module. OTHER is never changed.\n"
                               "\n"
                               "Records of OTHER that do not fit MODULE (no slot left of the 1000, a\n"
                               "text longer than its records hold, a name longer than 39 bytes in its\n"
                               "encoding) are listed, and nothing is written unless --leave-out says to\n"
                               "merge the rest (exit status 1 then). Texts are converted from OTHER's\n"
                               "encoding into MODULE's; a character MODULE cannot store is named and\n"
                               "nothing is written.\n"
                               "\n"
                               "  --leave-out            merge what fits and leave out what is listed\n"
                               "  --encoding ENC         MODULE's text encoding (utf-8, cp850, cp1252,\n"
                               "                         iso-8859-15); by default the one the program\n"
                               "                         keeps for it in ./QUILLET.INI, else the one its\n"
                               "                         bytes show\n"
                               "  --other-encoding ENC   OTHER's, in the same way (a conflict copy's by\n"
                               "                         default its module's)\n",
                               [] {
                                 // Works on a copy: adding --leave-out to the shared list would
                                 // make diff accept it too.
                                 std::vector<OptionSpec> options = kEncodingOptions;
                                 options.push_back({"--leave-out", OptionKind::Flag});
                                 return options;
                               }(),
                               runMerge};
  return command;
}

// Takes the shared options unchanged; nothing is written by a diff, so there is nothing to leave
// out.
const Command& diffCommand() {
  static const Command command{"diff",
                               "[--encoding ENC] [--other-encoding ENC] MODULE OTHER",
                               "list what differs between two modules",
                               "Lists the record names whose records differ between MODULE and OTHER,\n"
                               "in the order of the main list, one a line:\n"
                               "\n"
                               "  - NAME    only in MODULE\n"
                               "  + NAME    only in OTHER\n"
                               "  ~ NAME    in both, with different texts\n"
                               "\n"
                               "Names compare as the program compares them (A to Z without regard to\n"
                               "case), texts byte for byte after OTHER's is converted into MODULE's\n"
                               "encoding (the options as for qnb merge). Exit status 0 when nothing\n"
                               "differs, 1 when something does. Changes nothing.\n",
                               kEncodingOptions,
                               runDiff};
  return command;
}

}  // namespace qnbcli
