// qnb add: a new record, by the rules of the Add window, journalled like
// every change the program makes.
#include <cstring>
#include <memory>

#include "qnb/commands.h"
#include "store/fixed_string.h"
#include "store/name_rules.h"
#include "store/record_changes.h"
#include "store/record_store.h"

namespace qnbcli {

namespace {

// `taken` is the slot of the record that already holds the name and is read only for Taken. The
// stored spelling is shown, converted from the module's encoding, since it can differ from the
// typed name in letter case.
std::string nameFaultText(NameFault fault, const std::string& module, const Module& m, int taken,
                          pm::TextEncoding encoding) {
  switch (fault) {
    case NameFault::TooShort:
      return "a record name needs at least " + std::to_string(MINNAMELEN) + " characters";
    case NameFault::TooLong:
      return "a record name holds at most " + std::to_string(MAXNAMELEN) + " bytes";
    case NameFault::Control:
      return "a record name cannot hold control characters";
    case NameFault::Taken:
      return quoted(module) + " already has a record named " +
             quoted(pm::toUtf8(fixedView(m.recIndex[taken].recName), encoding));
    case NameFault::None:
      break;
  }
  return {};
}

// Loads the module and applies the rules a new record must meet before its
// text: room for it and a free name. kOk with *m and *n set, or kError.
int admit(const Command& me, const std::string& module, const std::string& name, pm::TextEncoding encoding,
          Module* m, int* n) {
  if (int status = loadModule(me, module, m); status != kOk) return status;
  const DAT* recIndex = m->recIndex;
  *n = countRecords(recIndex);
  // The count is also the slot the new record gets, so it must stay below MAXRECS: with 999
  // records slot 999 is still free, with 1000 there is none.
  if (*n >= MAXRECS)
    return fail(me.name,
                quoted(module) + " is full: a module holds at most " + std::to_string(MAXRECS) + " records");
  // The slot lookup runs for every fault, but its result matters only when the name is taken.
  if (NameFault fault = newNameFault(recIndex, *n, name); fault != NameFault::None)
    return fail(me.name, nameFaultText(fault, module, *m, findRecordName(recIndex, *n, name), encoding));
  return kOk;
}

// `most` is the record length less one, the last byte being kept for the NUL that ends the text: a
// length of 4096 takes 4095 bytes of text.
int textTooLong(const Command& me, const std::string& module, std::size_t most) {
  return fail(me.name, "the text is longer than the " + std::to_string(most) + " bytes a record of " +
                           quoted(module) + " holds");
}

// Checks what it can before it reads the text, so that a full module or a taken name is told
// without waiting for standard input. Name and text are converted once, then put in a cleared
// record on each attempt to append it.
int run(const Parsed& args) {
  const Command& me = addCommand();
  int status = kOk;
  if (!wordCount(me, args, 2, 3, &status) || !encodingOption(me, args, &status) ||
      !fromOption(me, args, &status))
    return status;
  const std::string& module = args.words[0];
  const std::string& given = args.words[1];
  std::string source = args.words.size() > 2 ? args.words[2] : "-";
  pm::TextEncoding encoding = encodingOfModule(args, module);
  std::string name;
  if (!nameInModule(me, given, encoding, &name, &status)) return status;
  auto m = std::make_unique<Module>();
  int n = 0;
  if ((status = admit(me, module, name, encoding, m.get(), &n)) != kOk) return status;
  unsigned len = m->FIXEDLEN;

  // The text is measured once it is in the module's encoding with CR LF
  // line ends, as the program's editor keeps it.
  std::string bytes, error;
  // The limit here is for the file's bytes, whose number can differ from that of the converted
  // text, so passing it does not prove that the text fits; the loop below makes the exact test.
  InputRead r = readInput(source, fileBytesFor(len - 1), &bytes, &error);
  if (r == InputRead::Failed) return fail(me.name, error);
  if (r == InputRead::TooLong) return textTooLong(me, module, len - 1);
  ImportedText taken;
  if (!textOfFile(me, args, source, bytes, FileBytes::Whole, encoding, &taken, &status)) return status;
  std::string text = std::move(taken.bytes);
  // Searched after the conversion, because a UTF-16 file has zero bytes in ordinary letters.
  if (text.find('\0') != std::string::npos)
    return fail(me.name, "the text holds a NUL byte, which would end it there");

  auto rec = std::make_unique<DATA>();
  for (int attempt = 1;; ++attempt) {
    // A later attempt may find another record length, as admit has loaded the module again, so the
    // text is measured each time.
    len = m->FIXEDLEN;
    if (text.size() > len - 1) return textTooLong(me, module, len - 1);
    // Clearing the whole record gives the text its ending NUL, which memcpy does not add, and
    // removes what the attempt before left.
    std::memset(rec.get(), 0, sizeof(DATA));
    rec->indx = static_cast<int16_t>(n);
    copyString(rec->noteName, name);
    std::memcpy(rec->noteText, text.data(), text.size());
    if (appendRecord(*m, n, static_cast<int16_t>(n), *rec)) return kOk;
    if (m->refusal != ChangeRefusal::IndexChanged)
      return fail(me.name, quoted(module) + ": could not add " + quoted(given) + ": " +
                               whyNotChanged(module) + "; the module is as before");
    // Tested after the append, so a kChangeAttempts of 100 means at most 100 appends and 99
    // reloads.
    if (attempt == kChangeAttempts)
      return fail(me.name, quoted(module) + ": could not add " + quoted(given) +
                               ": other programs kept changing the module; it is as they left it");
    // Takes the index and count anew: if another program added a record, n goes from 12 to 13; if
    // it took the name or the last slot, the command ends here.
    if ((status = admit(me, module, name, encoding, m.get(), &n)) != kOk) return status;
  }
}

}  // namespace

// Built on the first call and kept, so run can call this for its own name in messages. The parser
// accepts --crlf, but run does not look it up.
const Command& addCommand() {
  static const Command command{"add",
                               "[--from CODEPAGE] [--encoding ENC] MODULE NAME [FILE|-]",
                               "add a record",
                               "Adds a record called NAME to the module, its text read from FILE (or\n"
                               "from standard input when FILE is - or not given), by the rules of the\n"
                               "program's Add window: a name of 3 to 39 bytes that no record of the\n"
                               "module has in any letter case of A to Z, a text that fits the module's\n"
                               "record length (one byte less than it), at most 1000 records. The text\n"
                               "is read as UTF-8 (with or without a byte order mark), UTF-16 with one,\n"
                               "or else in a code page; its LF and lone CR line ends become CR LF, as\n"
                               "the program's editor keeps them, and it is stored in the module's\n"
                               "encoding, which must hold each of its characters. The name is given in\n"
                               "UTF-8. The change is journalled like every change the program makes.\n"
                               "\n"
                               "  --from CODEPAGE  read a text that is not UTF-8 as cp850, cp1252 or\n"
                               "                   iso-8859-15 (else the module's code page, or cp850)\n"
                               "  --encoding ENC   take the module as utf-8, cp850, cp1252 or iso-8859-15\n"
                               "  --crlf           (line ends always become CR LF; kept for scripts)\n",
                               {{"--crlf", OptionKind::Flag}, kFromOption, kEncodingOption},
                               run};
  return command;
}

}  // namespace qnbcli
