// qnb export: the module export of the program's "Save ALL" command, the
// export block of every record in the order of the main list.
#include <cstring>
#include <memory>

#include "qnb/commands.h"
#include "store/export_block.h"
#include "store/fixed_string.h"
#include "store/record_store.h"
#include "store/store_io.h"

namespace qnbcli {

namespace {

int run(const Parsed& args) {
  const Command& me = exportCommand();
  int status = kOk;
  if (!wordCount(me, args, 1, 2, &status)) return status;
  const std::string& module = args.words[0];
  std::string target = args.words.size() > 1 ? args.words[1] : "-";
  auto m = std::make_unique<Module>();
  if ((status = loadModule(me, module, m.get())) != kOk) return status;
  unsigned len = m->FIXEDLEN;

  std::vector<int> order = mainListOrder(*m);
  if (order.empty()) {
    fail(me.name, quoted(module) + " has no records; nothing was exported");
    return kNothing;
  }
  // Every block is read before anything is written, so a slot that cannot
  // be read leaves no half export behind.
  std::string bytes;
  auto rec = std::make_unique<DATA>();
  for (int k : order) {
    std::memset(rec->noteText, 0, len);
    if (!multiRead(module.c_str(), len, k, rec.get()))
      return fail(me.name, quoted(module) + ": slot " + std::to_string(k) + " (" +
                               quoted(fixedView(m->recIndex[k].recName)) +
                               ") cannot be read whole (qnb check tells more); nothing was exported");
    bytes += exportBlock(fixedView(rec->noteName), fixedView(rec->noteText));
  }
  if (target == "-") {
    writeOut(bytes);
    return finishOut(me.name);
  }
  if (!replaceFile(target, bytes.data(), bytes.size()))
    return fail(me.name, "cannot write " + quoted(target) + ": " + errnoText());
  return kOk;
}

}  // namespace

const Command& exportCommand() {
  static const Command command{
      "export", "MODULE [FILE|-]", "export every record to a text file",
      "Writes the export block of every record of the module, in the order of\n"
      "the main list, as the program's \"Save ALL\" command does: CR, \"Record\n"
      "Name : \", the name, CR LF LF CR, the text, CR and six LF. FILE is\n"
      "replaced whole (standard output for - or none). A module without\n"
      "records exports nothing and gives exit status 1.\n",
      {},
      run};
  return command;
}

}  // namespace qnbcli
