// qnb new: an empty module.
#include "qnb/commands.h"
#include "store/record_store.h"
#include "store/store_io.h"

namespace qnbcli {

namespace {

// The record size in thousands of bytes, as the New dialog's spin button
// offers it; 0 when `text` is not one.
unsigned sizeValue(const std::string& text) {
  // The length and digit tests come first so that std::stoul can neither throw nor overflow. "07"
  // gives 7 and "30" gives 30, while "31", "0", "007" and "-5" all give 0.
  if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
  unsigned v = static_cast<unsigned>(std::stoul(text));
  return v >= 1 && v <= 30 ? v : 0;
}

int run(const Parsed& args) {
  const Command& me = newCommand();
  int status = kOk;
  if (!wordCount(me, args, 1, 1, &status)) return status;
  const std::string& module = args.words[0];
  unsigned size = 30;
  // The default of 30 is replaced only when the option is given; the assignment sits inside the
  // test because 0 is sizeValue's sign for a bad value.
  if (args.has("--size") && (size = sizeValue(args.options.at("--size"))) == 0)
    return fail(me.name, "the size is a number of thousands of bytes from 1 to 30, not " +
                             quoted(args.options.at("--size")));
  // Must come before the creation, which is meant for a path where nothing lies yet.
  if (storeIo().kind(module) != FileKind::None)
    return fail(me.name, quoted(module) + " already exists; a module is never made over a file");
  // Thousands are decimal here: --size 5 asks for records of 5000 bytes, whose texts take up to
  // 4999.
  if (!createNewModule(module.c_str(), size * 1000))
    return fail(me.name, quoted(module) + ": could not create it: " + whyNotChanged(module));
  return kOk;
}

}  // namespace

// Built once on the first call; run uses it for the name in its messages.
const Command& newCommand() {
  static const Command command{"new",
                               "MODULE [--size N]",
                               "create an empty module",
                               "Creates MODULE as a module without records: an index of 1000 free\n"
                               "entries (44000 bytes), whose records hold texts of N thousand bytes,\n"
                               "less one. An existing file is never replaced.\n"
                               "\n"
                               "  --size N  the record size in thousands of bytes, 1 to 30 (30 when not\n"
                               "            given)\n",
                               {{"--size", OptionKind::Value}},
                               run};
  return command;
}

}  // namespace qnbcli
