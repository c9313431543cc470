// qnb show: one record's text, as UTF-8 or as it is stored.
#include <unistd.h>

#include <cstring>
#include <memory>

#include "qnb/commands.h"
#include "store/name_rules.h"
#include "store/record_store.h"

namespace qnbcli {

namespace {

// Each step that fails has already told why and returns its own status, so nothing is printed
// before the module is loaded, the name found and the slot read whole.
int run(const Parsed& args) {
  const Command& me = showCommand();
  int status = kOk;
  if (!wordCount(me, args, 2, 2, &status) || !encodingOption(me, args, &status)) return status;
  if (args.has("--lf") && args.has("--crlf")) return fail(me.name, "--lf and --crlf exclude each other");
  const std::string& module = args.words[0];
  const std::string& given = args.words[1];
  auto m = std::make_unique<Module>();
  if ((status = loadModule(me, module, m.get())) != kOk) return status;
  unsigned len = m->FIXEDLEN;
  pm::TextEncoding encoding = encodingOfModule(args, module);
  std::string name;
  // The name typed is turned into the module's encoding first, as the index is searched with the
  // module's own bytes.
  if (!nameInModule(me, given, encoding, &name, &status)) return status;

  int k = findRecordName(m->recIndex, countRecords(m->recIndex), name);
  // fail only tells the user here; its result is dropped so that a missing name ends in kNothing,
  // apart from the real errors.
  if (k < 0) {
    fail(me.name, quoted(module) + " has no record named " + quoted(given));
    return kNothing;
  }
  auto rec = std::make_unique<DATA>();
  if (!multiRead(module.c_str(), len, k, rec.get()))
    return fail(me.name, quoted(module) + ": the slot of " + quoted(given) +
                             " cannot be read whole (qnb check tells more)");
  // The bound len matters for a text that fills its slot without a NUL: strnlen then stops at the
  // record length.
  std::string text = shown(std::string_view(rec->noteText, strnlen(rec->noteText, len)), encoding, args);
  // A terminal takes LF line ends, a file the CR LF ones the record keeps.
  bool lf = args.has("--lf") || (!args.has("--crlf") && !args.has("--raw") && ::isatty(STDOUT_FILENO));
  // Without --lf or --crlf, --raw keeps CR LF even on a terminal; --raw with --lf still converts.
  // The exit status comes from finishOut, not from this write.
  writeOut(lf ? pm::lfLineEnds(text) : text);
  return finishOut(me.name);
}

}  // namespace

const Command& showCommand() {
  // Built at the first call and shared afterwards; run reads its name from here for messages.
  static const Command command{
      "show",
      "[--lf|--crlf] [--raw] [--encoding ENC] MODULE NAME",
      "print a record's text",
      "Prints the text of the record called NAME (in any letter case of A to Z)\n"
      "as UTF-8, without a line end added. Its line ends are LF on a terminal\n"
      "and CR LF, as the record keeps them, otherwise.\n"
      "\n"
      "  --lf            turn each CR LF (and lone CR) into LF\n"
      "  --crlf          keep the CR LF line ends on a terminal too\n"
      "  --raw           print the bytes as the module stores them\n"
      "  --encoding ENC  read the module as utf-8, cp850, cp1252 or iso-8859-15\n"
      "                  (else as the program shows it, see qnb(1))\n",
      {{"--lf", OptionKind::Flag}, {"--crlf", OptionKind::Flag}, kRawOption, kEncodingOption},
      run};
  return command;
}

}  // namespace qnbcli
