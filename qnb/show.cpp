// qnb show: one record's text as it is stored.
#include <cstring>
#include <memory>

#include "qnb/commands.h"
#include "store/name_rules.h"
#include "store/record_store.h"

namespace qnbcli {

namespace {

std::string withoutCR(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

int run(const Parsed& args) {
  const Command& me = showCommand();
  int status = kOk;
  if (!wordCount(me, args, 2, 2, &status)) return status;
  const std::string& module = args.words[0];
  const std::string& name = args.words[1];
  auto m = std::make_unique<Module>();
  if ((status = loadModule(me, module, m.get())) != kOk) return status;
  unsigned len = m->FIXEDLEN;

  int k = findRecordName(m->recIndex, countRecords(m->recIndex), name);
  if (k < 0) {
    fail(me.name, quoted(module) + " has no record named " + quoted(name));
    return kNothing;
  }
  auto rec = std::make_unique<DATA>();
  if (!multiRead(module.c_str(), len, k, rec.get()))
    return fail(me.name, quoted(module) + ": the slot of " + quoted(name) +
                             " cannot be read whole (qnb check tells more)");
  std::string_view text(rec->noteText, strnlen(rec->noteText, len));
  writeOut(args.has("--lf") ? withoutCR(text) : std::string(text));
  return finishOut(me.name);
}

}  // namespace

const Command& showCommand() {
  static const Command command{
      "show", "[--lf] MODULE NAME", "print a record's text",
      "Prints the text of the record called NAME (in any letter case) as it is\n"
      "stored, without a line end added.\n"
      "\n"
      "  --lf      turn each CR LF into LF\n",
      {{"--lf", OptionKind::Flag}},
      run};
  return command;
}

}  // namespace qnbcli
