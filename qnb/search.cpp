// qnb search: the records whose text (or name) holds a string, found by the
// program's own scanner, module after module in the order of its list.
#include <algorithm>
#include <thread>

#include "engine/scan_pool.h"
#include "qnb/commands.h"
#include "store/module_list.h"
#include "store/store_io.h"

namespace qnbcli {

namespace {

constexpr std::size_t kMinNeedle = 3;  // as the search dialog asks
constexpr std::size_t kMaxNeedle = 39;

// The modules of ./QUILLET.DAT in list order; false when there is none.
bool listedModules(std::vector<std::string>* out) {
  DATAMOD list[MAXMODS];
  if (!readQNBFile(QNBFILENAME, list)) return false;
  for (const auto& e : list)
    if (e.noteText[0]) out->emplace_back(e.noteText);
  return true;
}

// A record name as printed: UTF-8 (the module's encoding is asked only for
// a name that is not plain ASCII), or as stored with --raw.
std::string shownName(const std::string& module, std::string_view name, const Parsed& args) {
  for (char c : name)
    if (static_cast<unsigned char>(c) >= 0x80) return shown(name, encodingOfModule(args, module), args);
  return std::string(name);
}

std::string scanFailure(ScanResult result) {
  switch (result) {
    case ScanResult::Damaged:
      return "damaged: its record length is above 30000 (qnb check tells more)";
    case ScanResult::Unreadable:
      return "cannot read it";
    default:
      return "the search was stopped";
  }
}

int run(const Parsed& args) {
  const Command& me = searchCommand();
  int status = kOk;
  if (!wordCount(me, args, 1, static_cast<std::size_t>(-1), &status) || !encodingOption(me, args, &status))
    return status;
  const std::string& text = args.words[0];
  if (text.size() < kMinNeedle)
    return fail(me.name, "a search string needs at least " + std::to_string(kMinNeedle) + " characters");
  if (text.size() > kMaxNeedle)
    return fail(me.name, "a search string holds at most " + std::to_string(kMaxNeedle) + " bytes");
  if (text.find('\0') != std::string::npos) return fail(me.name, "a search string cannot hold a NUL byte");

  std::vector<std::string> named(args.words.begin() + 1, args.words.end());
  if (named.empty() && !listedModules(&named))
    return fail(me.name, "no module named, and no module list QUILLET.DAT in this folder");

  // Modules that are not files are told at once; the others are scanned,
  // ahead on other cores, and answered in list order.
  bool failed = false;
  std::vector<std::string> modules;
  std::vector<int> position;  // of each scanned module in `named`
  std::vector<std::string> refused(named.size());
  for (std::size_t i = 0; i < named.size(); ++i) {
    FileKind kind = storeIo().kind(named[i]);
    if (kind == FileKind::Regular) {
      position.push_back(static_cast<int>(modules.size()));
      modules.push_back(named[i]);
    } else {
      position.push_back(-1);
      refused[i] = kind == FileKind::None ? "no such module" : "not a regular file";
    }
  }
  // The main thread only waits for the answers, so every core scans; each
  // module with the string as its encoding holds it.
  EncodingOf encodingOf = [&args](const std::string& module) { return encodingOfModule(args, module); };
  ScanPool pool(modules, EncodedNeedles(text, args.has("-i") ? CaseRule::Fold : CaseRule::Exact),
                args.has("--names") ? ScanWhat::Names : ScanWhat::Text,
                static_cast<int>(std::max(1u, std::thread::hardware_concurrency())), encodingOf);
  bool found = false;
  for (std::size_t i = 0; i < named.size(); ++i) {
    if (position[i] < 0) {
      fail(me.name, quoted(named[i]) + ": " + refused[i]);
      failed = true;
      continue;
    }
    ModuleScan scan = pool.take(position[i]);
    std::string out;
    for (const ScanHit& hit : scan.hits) out += named[i] + ": " + shownName(named[i], hit.name, args) + "\n";
    if (!writeOut(out)) break;
    found = found || !scan.hits.empty();
    if (scan.result != ScanResult::Done) {
      fail(me.name, quoted(named[i]) + ": " + scanFailure(scan.result));
      failed = true;
    }
  }
  if (int flushed = finishOut(me.name); flushed != kOk) return flushed;
  return failed ? kError : found ? kOk : kNothing;
}

}  // namespace

const Command& searchCommand() {
  static const Command command{
      "search",
      "[-i] [--names] [--raw] [--encoding ENC] NEEDLE [MODULE...]",
      "find the records that hold a string",
      "Prints \"module: record name\" for each record whose text holds NEEDLE,\n"
      "in the order the program's search finds them: the modules in the order\n"
      "given (without any, those of ./QUILLET.DAT in list order), each\n"
      "module's records in slot order. A text's record is named as its slot\n"
      "header names it. NEEDLE (UTF-8, 3 to 39 bytes) is looked for as each\n"
      "module's encoding holds it and matches wherever it occurs. Exit status 1\n"
      "when no record holds it.\n"
      "\n"
      "  -i              take the letters a to z and A to Z alike (no other\n"
      "                  letter folds)\n"
      "  --names         search the record names instead of the texts\n"
      "  --raw           print the names as the modules store them\n"
      "  --encoding ENC  read every module as utf-8, cp850, cp1252 or\n"
      "                  iso-8859-15\n",
      {{"-i", OptionKind::Flag}, {"--names", OptionKind::Flag}, kRawOption, kEncodingOption},
      run};
  return command;
}

}  // namespace qnbcli
