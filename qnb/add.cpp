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

std::string withCRLF(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

std::string nameFaultText(NameFault fault, const std::string& module, const Module& m, int taken) {
  switch (fault) {
    case NameFault::TooShort:
      return "a record name needs at least " + std::to_string(MINNAMELEN) + " characters";
    case NameFault::TooLong:
      return "a record name holds at most " + std::to_string(MAXNAMELEN) + " characters";
    case NameFault::Control:
      return "a record name cannot hold control characters";
    case NameFault::Taken:
      return quoted(module) + " already has a record named " + quoted(fixedView(m.recIndex[taken].recName));
    case NameFault::None:
      break;
  }
  return {};
}

// Loads the module and applies the rules a new record must meet before its
// text: room for it and a free name. kOk with *m and *n set, or kError.
int admit(const Command& me, const std::string& module, const std::string& name, Module* m, int* n) {
  if (int status = loadModule(me, module, m); status != kOk) return status;
  const DAT* recIndex = m->recIndex;
  *n = countRecords(recIndex);
  if (*n >= MAXRECS)
    return fail(me.name, quoted(module) + " is full: a module holds at most " + std::to_string(MAXRECS) +
                             " records");
  if (NameFault fault = newNameFault(recIndex, *n, name); fault != NameFault::None)
    return fail(me.name, nameFaultText(fault, module, *m, findRecordName(recIndex, *n, name)));
  return kOk;
}

int textTooLong(const Command& me, const std::string& module, std::size_t most) {
  return fail(me.name, "the text is longer than the " + std::to_string(most) + " bytes a record of " +
                           quoted(module) + " holds");
}

int run(const Parsed& args) {
  const Command& me = addCommand();
  int status = kOk;
  if (!wordCount(me, args, 2, 3, &status)) return status;
  const std::string& module = args.words[0];
  const std::string& name = args.words[1];
  std::string source = args.words.size() > 2 ? args.words[2] : "-";
  auto m = std::make_unique<Module>();
  int n = 0;
  if ((status = admit(me, module, name, m.get(), &n)) != kOk) return status;
  unsigned len = m->FIXEDLEN;

  std::string text, error;
  InputRead r = readInput(source, len - 1, &text, &error);
  if (r == InputRead::Failed) return fail(me.name, error);
  if (r == InputRead::TooLong) return textTooLong(me, module, len - 1);
  if (args.has("--crlf")) text = withCRLF(text);
  if (text.find('\0') != std::string::npos)
    return fail(me.name, "the text holds a NUL byte, which would end it there");

  auto rec = std::make_unique<DATA>();
  for (int attempt = 1;; ++attempt) {
    len = m->FIXEDLEN;
    if (text.size() > len - 1) return textTooLong(me, module, len - 1);
    std::memset(rec.get(), 0, sizeof(DATA));
    rec->indx = static_cast<int16_t>(n);
    copyString(rec->noteName, name);
    std::memcpy(rec->noteText, text.data(), text.size());
    if (appendRecord(*m, n, static_cast<int16_t>(n), *rec)) return kOk;
    if (m->refusal != ChangeRefusal::IndexChanged)
      return fail(me.name, quoted(module) + ": could not add " + quoted(name) + ": " + whyNotChanged(module) +
                               "; the module is as before");
    if (attempt == kChangeAttempts)
      return fail(me.name, quoted(module) + ": could not add " + quoted(name) +
                               ": other programs kept changing the module; it is as they left it");
    if ((status = admit(me, module, name, m.get(), &n)) != kOk) return status;
  }
}

}  // namespace

const Command& addCommand() {
  static const Command command{
      "add", "[--crlf] MODULE NAME [FILE|-]", "add a record",
      "Adds a record called NAME to the module, its text read from FILE (or\n"
      "from standard input when FILE is - or not given), by the rules of the\n"
      "program's Add window: a name of 3 to 39 characters that no record of the\n"
      "module has in any letter case, a text that fits the module's record\n"
      "length (one byte less than it), at most 1000 records. The text is stored\n"
      "as it is; the change is journalled like every change the program makes.\n"
      "\n"
      "  --crlf    turn each LF into CR LF, as the program's editor stores lines\n",
      {{"--crlf", OptionKind::Flag}},
      run};
  return command;
}

}  // namespace qnbcli
