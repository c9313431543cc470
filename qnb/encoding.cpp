// How qnb reads a module's text: the encoding named with --encoding, the
// one the program keeps for the module in ./QUILLET.INI, or the one its
// bytes show. qnb never writes the program's settings.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "qnb/commands.h"
#include "qnb/damage.h"
#include "store/module_encoding.h"

namespace qnbcli {

namespace {

// A relative path, so the settings come from the folder qnb is started in, not from the module's.
constexpr const char* kSettings = "QUILLET.INI";

}  // namespace

// Read once, on the first call, and kept for the rest of the run, so later changes to the file go
// unnoticed. If it cannot be opened the result is an empty string, not an error.
const std::string& programSettings() {
  static const std::string bytes = [] {
    std::ifstream in(kSettings, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  return bytes;
}

// Returns true without touching status when the option is absent or names a known encoding.
// Commands call it early so that a misspelt name is reported before a module is read.
bool encodingOption(const Command& me, const Parsed& args, int* status) {
  if (!args.has("--encoding") || pm::parseTextEncoding(args.options.at("--encoding"))) return true;
  *status = fail(me.name, "unknown encoding " + quoted(args.options.at("--encoding")) +
                              " (utf-8, cp850, cp1252 or iso-8859-15)");
  return false;
}

// The first source that answers wins: the option, then the program's settings, then detection on
// the module itself. An option that does not parse is passed over in silence here, so
// encodingOption must have refused it before.
pm::TextEncoding encodingOfModule(const Parsed& args, const std::string& module) {
  if (args.has("--encoding")) {
    if (std::optional<pm::TextEncoding> given = pm::parseTextEncoding(args.options.at("--encoding")))
      return *given;
  }
  if (std::optional<pm::TextEncoding> kept = keptEncodingIn(programSettings(), module.c_str())) return *kept;
  return detectModuleEncoding(module);
}

pm::TextEncoding encodingOfRecords(const Parsed& args, const std::string& module,
                                   const std::vector<SavedRecord>& records) {
  if (args.has("--encoding")) {
    if (std::optional<pm::TextEncoding> given = pm::parseTextEncoding(args.options.at("--encoding")))
      return *given;
  }
  if (std::optional<pm::TextEncoding> kept = keptEncodingIn(programSettings(), module.c_str())) return *kept;
  // Decides from the records already in memory. One name or text that is not valid UTF-8 turns the
  // whole module to the legacy code page; no records, or plain ASCII, give UTF-8.
  for (const SavedRecord& r : records)
    if (!pm::isValidUtf8(r.name) || !pm::isValidUtf8(r.text)) return pm::kLegacyEncoding;
  return pm::TextEncoding::Utf8;
}

// Turns a name in UTF-8 into the bytes the module would hold, for comparing or storing. Use *out
// only when the result is true; otherwise the message names the character that stopped it.
bool nameInModule(const Command& me, const std::string& name, pm::TextEncoding encoding, std::string* out,
                  int* status) {
  pm::Unstorable bad;
  if (pm::fromUtf8(name, encoding, *out, &bad)) return true;
  *status = fail(me.name, "the name " + quoted(name) + " holds " + pm::describeChar(bad.ch) + ", which " +
                              pm::encodingLabel(encoding) + " cannot store");
  return false;
}

// With --raw the module's bytes pass through unconverted, so the result need not be UTF-8.
std::string shown(std::string_view bytes, pm::TextEncoding encoding, const Parsed& args) {
  if (args.has("--raw")) return std::string(bytes);
  return pm::toUtf8(bytes, encoding);
}

}  // namespace qnbcli

namespace qnbcli {

// Must succeed before textOfFile runs, which takes the parsed --from without testing it. UTF-8 is
// refused because the option matters only for files that are not UTF-8.
bool fromOption(const Command& me, const Parsed& args, int* status) {
  if (!args.has("--from")) return true;
  std::optional<pm::TextEncoding> given = pm::parseTextEncoding(args.options.at("--from"));
  if (given && *given != pm::TextEncoding::Utf8) return true;
  *status = fail(me.name,
                 "--from names the code page of files that are not UTF-8: cp850, cp1252 or "
                 "iso-8859-15, not " +
                     quoted(args.options.at("--from")));
  return false;
}

bool textOfFile(const Command& me, const Parsed& args, const std::string& source, std::string_view bytes,
                FileBytes have, pm::TextEncoding encoding, ImportedText* out, int* status) {
  // Without --from, the code page for a file that is not UTF-8 follows from the module's encoding.
  pm::TextEncoding legacy = fileCodePage(encoding);
  if (args.has("--from")) legacy = *pm::parseTextEncoding(args.options.at("--from"));
  *out = importText(bytes, encoding, legacy, have);
  std::string what = source == "-" ? std::string("standard input") : quoted(source);
  // A text with even one character the module cannot store is refused whole. *out is filled by
  // then, so callers have to go by the result.
  if (!out->storable()) {
    *status = fail(me.name, what + " holds characters that " + pm::encodingLabel(encoding) +
                                " cannot store: " + describeUnstorable(out->unstorable, 20) +
                                "; nothing was written");
    return false;
  }
  if (std::string notice = importNotice(*out); !notice.empty()) {
    // Inserted before the notice's last character, so that its closing mark stays at the end. The
    // notice is not empty here, so size() - 1 cannot wrap. It goes to standard error and does not
    // fail the import.
    if (out->legacy() && !args.has("--from")) notice.insert(notice.size() - 1, " (--from names another)");
    std::fprintf(stderr, "qnb %s: %s: %s\n", me.name, what.c_str(), notice.c_str());
  }
  return true;
}

}  // namespace qnbcli
