// qnb export: the module export of the program's "Save ALL" command, the
// export block of every record in the order of the main list.
#include <cerrno>
#include <cstring>
#include <memory>

#include "qnb/commands.h"
#include "store/export_block.h"
#include "store/fixed_string.h"
#include "store/record_store.h"
#include "store/whole_file.h"

namespace qnbcli {

namespace {

// Gathers the whole export in memory first and opens the target last, so an error in the module
// leaves an existing FILE as it was.
int run(const Parsed& args) {
  const Command& me = exportCommand();
  int status = kOk;
  if (!wordCount(me, args, 1, 2, &status) || !encodingOption(me, args, &status)) return status;
  const std::string& module = args.words[0];
  // A missing second word and "-" take the same path from here on.
  std::string target = args.words.size() > 1 ? args.words[1] : "-";
  auto m = std::make_unique<Module>();
  if ((status = loadModule(me, module, m.get())) != kOk) return status;
  unsigned len = m->FIXEDLEN;

  pm::TextEncoding encoding = encodingOfModule(args, module);
  // Holds slot numbers in the order of the list, which need not be the order of the slots in the
  // file.
  std::vector<int> order = mainListOrder(*m);
  // An empty module is told apart from an error by its own exit status, so the result of fail is
  // not used. The target is not touched.
  if (order.empty()) {
    fail(me.name, quoted(module) + " has no records; nothing was exported");
    return kNothing;
  }
  // Every block is read before anything is written, so a slot that cannot
  // be read leaves no half export behind.
  std::string bytes;
  auto rec = std::make_unique<DATA>();
  for (int k : order) {
    // One buffer serves every record. Clearing the text before each read keeps the end of a longer
    // text from showing behind a shorter one.
    std::memset(rec->noteText, 0, len);
    if (!multiRead(module.c_str(), len, k, rec.get()))
      return fail(me.name, quoted(module) + ": slot " + std::to_string(k) + " (" +
                               quoted(fixedView(m->recIndex[k].recName)) +
                               ") cannot be read whole (qnb check tells more); nothing was exported");
    // Name and text are taken from the slot just read, not from the index. fixedView ends them at
    // their terminator, and exportBlock is told the encoding they are in.
    bytes += exportBlock(fixedView(rec->noteName), fixedView(rec->noteText), encoding);
  }
  if (target == "-") {
    writeOut(bytes);
    return finishOut(me.name);
  }
  WholeFile out(target);
  // ELOOP is left to the general message below, where strerror describes it better than the text
  // about file types would.
  if (out.refused() && out.error() != ELOOP)
    return fail(me.name, "cannot write " + quoted(target) +
                             ": it is no regular file (a FIFO, a device, a socket or a folder), and only a "
                             "regular file is replaced; - writes to standard output");
  // commit runs only if append succeeded, so a target is not replaced by part of the export.
  // Either failure leaves its reason in out.error().
  if (!out.append(bytes) || !out.commit())
    return fail(me.name, "cannot write " + quoted(target) + ": " + std::strerror(out.error()));
  return kOk;
}

}  // namespace

// Built on the first call and never destroyed before the program ends. run fetches it again for
// the command name in its messages.
const Command& exportCommand() {
  static const Command command{"export",
                               "[--encoding ENC] MODULE [FILE|-]",
                               "export every record to a text file",
                               "Writes the export block of every record of the module, in the order of\n"
                               "the main list, as the program's \"Save ALL\" command does: \"Record\n"
                               "Name : \" and the name, an empty line, the text and five empty lines, in\n"
                               "UTF-8 with CR LF line ends. FILE is replaced whole (standard output for\n"
                               "- or none); only a regular file is replaced, or written where a\n"
                               "symbolic link to one leads. A module without records exports nothing\n"
                               "and gives exit status 1.\n"
                               "\n"
                               "  --encoding ENC  read the module as utf-8, cp850, cp1252 or iso-8859-15\n",
                               {kEncodingOption},
                               run};
  return command;
}

}  // namespace qnbcli
