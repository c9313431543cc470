// qnb list: the record names of a module in the order of the main list.
#include <cstdio>
#include <cstring>
#include <memory>

#include "qnb/commands.h"
#include "store/fixed_string.h"
#include "store/record_store.h"

namespace qnbcli {

namespace {

struct Row {
  // Also the record's index in the module's recIndex.
  int slot;
  std::string name;  // as printed
  // Stays -1 when neither option asks for it, and is not printed then.
  long length;       // bytes of its text, read for --slots and --json
};

// The names come from the module's index alone; the records themselves are read only when lengths
// are wanted. Output is collected and written at the end, so a slot that cannot be read leaves no
// partial list.
int run(const Parsed& args) {
  const Command& me = listCommand();
  int status = kOk;
  if (!wordCount(me, args, 1, 1, &status) || !encodingOption(me, args, &status)) return status;
  const std::string& module = args.words[0];
  auto m = std::make_unique<Module>();
  if ((status = loadModule(me, module, m.get())) != kOk) return status;
  unsigned len = m->FIXEDLEN;

  bool json = args.has("--json");
  bool lengths = json || args.has("--slots");
  pm::TextEncoding encoding = encodingOfModule(args, module);
  std::vector<Row> rows;
  // mainListOrder gives indexes into recIndex in display order, and the same number later serves
  // to read the slot.
  for (int k : mainListOrder(*m))
    rows.push_back({k, shown(fixedView(m->recIndex[k].recName), encoding, args), -1});
  if (lengths) {
    // One buffer serves all slots in turn, as only the length of each text is kept.
    auto rec = std::make_unique<DATA>();
    for (Row& r : rows) {
      if (!multiRead(module.c_str(), len, r.slot, rec.get()))
        return fail(me.name, quoted(module) + ": slot " + std::to_string(r.slot) + " (" + quoted(r.name) +
                                 ") cannot be read whole (qnb check tells more)");
      // Bounded by the record length, so a text without a zero byte in its first len bytes counts
      // as len and the scan goes no further.
      r.length = static_cast<long>(strnlen(rec->noteText, len));
    }
  }

  std::string out;
  // --json takes precedence: with --slots as well, the output is still the JSON object.
  if (json) {
    out = "{\"module\":" + jsonString(module) + ",\"recordLength\":" + std::to_string(len) + ",\"records\":[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // Separators come before the rows, so an empty module still gives a valid empty array.
      out += i ? ",\n" : "\n";
      out += "{\"name\":" + jsonString(rows[i].name) + ",\"slot\":" + std::to_string(rows[i].slot) +
             ",\"length\":" + std::to_string(rows[i].length) + "}";
    }
    out += "]}\n";
  } else {
    for (const Row& r : rows) {
      if (lengths) {
        char lead[32];
        // The widths are least widths that keep the names aligned: slot 7 with 1234 bytes gives
        // two blanks, 7, two blanks, 1234 and two blanks.
        std::snprintf(lead, sizeof lead, "%3d %5ld  ", r.slot, r.length);
        out += lead;
      }
      out += r.name;
      out += '\n';
    }
  }
  writeOut(out);
  return finishOut(me.name);
}

}  // namespace

const Command& listCommand() {
  static const Command command{
      "list",
      "[--slots] [--json] [--raw] [--encoding ENC] MODULE",
      "list the record names of a module",
      "Prints the names of the module's records as UTF-8, one a line, in the\n"
      "order of the program's main list.\n"
      "\n"
      "  --slots         put each record's slot number and text length (bytes,\n"
      "                  as stored) first\n"
      "  --json          print a JSON object: the module, its record length, and\n"
      "                  each record's name, slot and text length\n"
      "  --raw           print the names as the module stores them\n"
      "  --encoding ENC  read the module as utf-8, cp850, cp1252 or iso-8859-15\n",
      {{"--slots", OptionKind::Flag}, {"--json", OptionKind::Flag}, kRawOption, kEncodingOption},
      run};
  return command;
}

}  // namespace qnbcli
