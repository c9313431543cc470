// qnb restore: a kept version of a record back in its module, by the rules
// of the program's windows, journalled like every change.
#include <cstring>
#include <memory>

#include "qnb/commands.h"
#include "qnb/versions.h"
#include "store/fixed_string.h"
#include "store/history.h"
#include "store/name_rules.h"
#include "store/record_changes.h"
#include "store/record_store.h"

namespace qnbcli {

namespace {

// What the command line asked for. It is filled in once by run and stays the same over all
// attempts, while the Plan is worked out anew for each.
struct Request {
  std::string module;
  std::string name;  // as the module stores it
  std::string as;    // a new record's name (so), empty for none
  // Counted from 1, the newest; plan subtracts one to index the list.
  int version = 1;
  bool removedOnly = false;
  pm::TextEncoding encoding = pm::TextEncoding::Utf8;
};

// Names are kept in the module's bytes and must be converted before they go into a message.
std::string shownName(std::string_view name, const Request& q) {
  return quoted(pm::toUtf8(name, q.encoding));
}

// What the restore will do, worked out from the module and its history as
// they are now: kOk, or the status after telling why not.
struct Plan {
  // `version` is one of the pointers in record.versions. These were found in the History given to
  // plan, so run keeps that History alive beside the Plan and uses both together.
  RecordVersions record;
  const KeptVersion* version = nullptr;
  std::string text;
  int slot = -1;        // the record written over; -1 for a new record
  std::string newName;  // the new record's name
  int n = 0;            // the module's records
};

// Words for a refused new name. None gives an empty string; the caller asks only when there is a
// fault.
std::string nameFault(NameFault fault, const Request& q, const std::string& name) {
  switch (fault) {
    case NameFault::TooShort:
      return "a record name needs at least " + std::to_string(MINNAMELEN) + " characters";
    case NameFault::TooLong:
      return "a record name holds at most " + std::to_string(MAXNAMELEN) + " characters";
    case NameFault::Control:
      return "a record name cannot hold control characters";
    case NameFault::Taken:
      return quoted(q.module) + " already has a record named " + shownName(name, q) +
             "; --as gives another name";
    case NameFault::None:
      break;
  }
  return {};
}

// Loads the module and its history and decides between writing over a record and adding one,
// without changing either file. *p is reset after loading, so that no slot or name of an earlier
// attempt remains.
int plan(const Command& me, const Request& q, Module* m, History* h, Plan* p) {
  int status = loadModule(me, q.module, m);
  if (status != kOk) return status;
  if ((status = loadHistory(me, q.module, h)) != kOk) return status;
  *p = Plan{};
  m->encoding = q.encoding;
  if (!findRecordVersions(*m, *h, q.name, q.encoding, q.removedOnly, &p->record) ||
      p->record.versions.empty()) {
    fail(me.name, quoted(q.module) + " keeps no version of a record named " + shownName(q.name, q));
    // Nothing to restore is a result and not an error, hence kNothing in place of the status fail
    // returns.
    return kNothing;
  }
  int count = static_cast<int>(p->record.versions.size());
  // With 3 kept versions, 3 picks index 2 and 4 is refused. The lower bound is held by run, which
  // does not let a number below 1 through.
  if (q.version > count)
    return fail(me.name, shownName(p->record.record, q) + " has " + std::to_string(count) +
                             (count == 1 ? " kept version" : " kept versions") + " (qnb history lists them)");
  p->version = p->record.versions[static_cast<std::size_t>(q.version - 1)];
  if (!readVersionText(q.module, *p->version, &p->text))
    return fail(me.name, quoted(historyPath(q.module)) +
                             ": the text of the version cannot be read (qnb check tells more)");
  // Kept before the module was converted: the same characters in its bytes.
  pm::TextEncoding from = versionEncoding(*p->version, q.encoding);
  std::string converted;
  pm::Unstorable bad;
  // Conversion comes before the length test because it can change the number of bytes: an accented
  // letter of one byte in cp1252 takes two in UTF-8.
  if (!pm::convertText(p->text, from, q.encoding, converted, &bad))
    return fail(me.name, "the version holds " + pm::describeChar(bad.ch) + ", which " + quoted(q.module) +
                             " cannot store in " + pm::encodingLabel(q.encoding));
  p->text = std::move(converted);
  // Equal is already too long, as one byte must remain to end the text: records of 30000 bytes
  // take 29999. makeRestore copies the text without a test of its own and relies on this one.
  if (p->text.size() >= m->FIXEDLEN)
    return fail(me.name, "the version holds " + std::to_string(p->text.size()) + " bytes; a record of " +
                             quoted(q.module) + " holds at most " + std::to_string(m->FIXEDLEN - 1));
  p->n = countRecords(m->recIndex);
  // The record still exists and no other name was asked for, so its text is replaced in its slot.
  // That needs neither a free slot nor a new name, which is why it returns before those checks.
  if (!p->record.removal && q.as.empty()) {
    p->slot = findRecordName(m->recIndex, p->n, p->record.record);
    return kOk;
  }
  p->newName = q.as;
  // Without --as, only a deleted record gets as far as the conversion below. Its name is read in
  // the encoding that goes with its removal, which may differ from that of the chosen version.
  const KeptVersion& named = p->record.removal ? *p->record.removal : *p->version;
  if (p->newName.empty() &&
      !pm::convertText(p->record.record, versionEncoding(named, q.encoding), q.encoding, p->newName))
    return fail(me.name, "the record's name cannot be stored in " +
                             std::string(pm::encodingLabel(q.encoding)) + "; --as gives another");
  // The record count is also the number of the new slot, so it must be below MAXRECS: 999 records
  // leave one slot, 1000 leave none.
  if (p->n >= MAXRECS)
    return fail(me.name, quoted(q.module) + " is full: a module holds at most " + std::to_string(MAXRECS) +
                             " records");
  // Applies to a name from --as and to a deleted record's old one alike; the latter may have been
  // taken by another record since.
  if (NameFault fault = newNameFault(m->recIndex, p->n, p->newName); fault != NameFault::None)
    return fail(me.name, nameFault(fault, q, p->newName));
  return kOk;
}

// Carries out a Plan that returned kOk. False means the change was refused, with the reason in
// m.refusal for run to act on.
int makeRestore(Module& m, const Plan& p) {
  auto rec = std::make_unique<DATA>();
  // Clearing the whole record puts zero bytes after the copied text, which is what ends it.
  std::memset(rec.get(), 0, sizeof(DATA));
  std::memcpy(rec->noteText, p.text.data(), p.text.size());
  if (p.slot >= 0) {
    rec->indx = static_cast<int16_t>(p.slot);
    // The name comes from the index entry of the slot, so a restore changes the text and not the
    // name.
    copyString(rec->noteName, fixedView(m.recIndex[p.slot].recName));
    return rewriteRecord(m, p.slot, *rec);
  }
  // The new record goes behind the existing ones: in a module of 12, slots 0 to 11 are taken and
  // it gets 12. The value fits 16 bits because plan has refused anything from MAXRECS up.
  rec->indx = static_cast<int16_t>(p.n);
  copyString(rec->noteName, p.newName);
  // A deleted record goes back together with its removal entry; a version brought back under
  // another name is an ordinary new record.
  if (p.record.removal) return restoreRemovedRecord(m, p.n, *p.record.removal, *rec);
  return appendRecord(m, p.n, static_cast<int16_t>(p.n), *rec);
}

int run(const Parsed& args) {
  const Command& me = restoreCommand();
  int status = kOk;
  if (!wordCount(me, args, 2, 2, &status) || !encodingOption(me, args, &status)) return status;
  Request q;
  q.module = args.words[0];
  q.removedOnly = args.has("--deleted");
  // The encoding is needed before the names are, because nameInModule turns what was typed into
  // the module's bytes.
  q.encoding = encodingOfModule(args, q.module);
  if (!nameInModule(me, args.words[1], q.encoding, &q.name, &status)) return status;
  if (args.has("--as") && !nameInModule(me, args.options.at("--as"), q.encoding, &q.as, &status))
    return status;
  if (args.has("--version")) {
    const std::string& v = args.options.at("--version");
    // The order matters: std::stoi is reached only with one to four digits, so it cannot throw,
    // and the largest number is 9999. "0" passes the digit test and is refused by the last one.
    if (v.empty() || v.size() > 4 || v.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(v) < 1)
      return fail(me.name, "--version takes the number qnb history shows (1 the newest)");
    q.version = std::stoi(v);
  }
  auto m = std::make_unique<Module>();
  History h;
  Plan p;
  // Each round loads and plans afresh, as another program may have changed the module since.
  // IndexChanged leads to another round, up to kChangeAttempts tries; other refusals end the
  // command at once.
  for (int attempt = 1;; ++attempt) {
    if ((status = plan(me, q, m.get(), &h, &p)) != kOk) return status;
    if (makeRestore(*m, p)) break;
    if (m->refusal != ChangeRefusal::IndexChanged)
      return fail(me.name, quoted(q.module) + ": could not restore " + shownName(p.record.record, q) + ": " +
                               whyNotChanged(q.module) + "; the module is as before");
    if (attempt == kChangeAttempts)
      return fail(me.name, quoted(q.module) + ": could not restore " + shownName(p.record.record, q) +
                               ": other programs kept changing the module; it is as they left it");
  }
  // Uses the history as loaded before the change, so the number and time are those the user asked
  // for, although the restore may itself have added a version.
  std::string what = "version " + std::to_string(q.version) + " of " + shownName(p.record.record, q) +
                     ", kept " + versionTime(p.version->time);
  std::string out = q.module + ": ";
  if (p.slot >= 0)
    out += shownName(p.record.record, q) + " has the text of " + what +
           ", again; the text it had is kept as its version 1";
  else
    out += what + ", is back as " + shownName(p.newName, q);
  // The module has been changed even when its history could not be, so this is a remark in the
  // output and does not affect the exit status.
  if (m->history == HistoryNote::NotKept) out += " (the history could not be written: qnb check tells more)";
  writeOut(out + "\n");
  return finishOut(me.name);
}

}  // namespace

// Built on the first call and kept; run asks it for the name that starts its messages.
const Command& restoreCommand() {
  static const Command command{"restore",
                               "[--version N] [--as NEWNAME] [--deleted] [--encoding ENC] MODULE NAME",
                               "bring back a kept version of a record",
                               "Brings back a version of the record called NAME that qnb history lists:\n"
                               "the newest unless --version says which. For a record of the module its\n"
                               "text becomes that version's, and the text it had is kept in turn; for a\n"
                               "deleted record (one the module no longer has) the version comes back as\n"
                               "a new record of its name. The rules of the program's windows apply: a\n"
                               "name of 3 to 39 characters that no other record has, at most 1000\n"
                               "records, a text that fits the module's record length. The change is\n"
                               "journalled like every change the program makes.\n"
                               "\n"
                               "  --version N   the version numbered N by qnb history (1 the newest)\n"
                               "  --as NEWNAME  bring it back as a new record called NEWNAME (the\n"
                               "                record of NAME, if any, stays as it is)\n"
                               "  --deleted     NAME is a deleted record even when the module has one\n"
                               "                of that name\n"
                               "  --encoding ENC  read the module as utf-8, cp850, cp1252 or iso-8859-15\n"
                               "                (else as the program shows it, see qnb(1))\n",
                               {{"--version", OptionKind::Value},
                                {"--as", OptionKind::Value},
                                {"--deleted", OptionKind::Flag},
                                kEncodingOption},
                               run};
  return command;
}

}  // namespace qnbcli
