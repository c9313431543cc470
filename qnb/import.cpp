// qnb import: text files as new records, cut as the program's Import File
// cuts them, all of them in one journalled change of the module.
#include <cstring>
#include <memory>

#include "qnb/commands.h"
#include "store/file_pieces.h"
#include "store/fixed_string.h"
#include "store/name_rules.h"
#include "store/record_changes.h"
#include "store/record_store.h"
#include "store/store_io.h"
#include "store/text_file.h"

namespace qnbcli {

namespace {

// One file of the command line and the records it becomes.
struct Source {
  std::string path;
  std::string base;                // the import's name, in the module's encoding
  std::string bytes;               // the file's text, in the module's encoding
  // Each piece is an offset and a size in bytes, so bytes must not change once it is cut.
  std::vector<FilePiece> pieces;   // how it is cut
  std::vector<std::string> names;  // the records' names, one per piece
};

// The room told is that of the whole module before the first file, not what earlier files have
// left of it.
int fullModule(const Command& me, const std::string& module, int room) {
  return fail(me.name, quoted(module) + " has room for " + std::to_string(room) +
                           (room == 1 ? " more record" : " more records") + " (a module holds at most " +
                           std::to_string(MAXRECS) + "), and the files make more; nothing was imported");
}

// Reads the files and cuts them for records of length len, while they fit
// the room of the module. kOk, or kError after telling why.
int readSources(const Command& me, const Parsed& args, const std::string& module,
                const std::vector<std::string>& files, const std::string& givenName,
                pm::TextEncoding encoding, unsigned len, int room, std::vector<Source>* out) {
  // Counts down over all files, so they share the module's room; room itself is kept for the
  // message.
  int left = room;
  for (const std::string& path : files) {
    FileKind kind = storeIo().kind(path);
    if (kind == FileKind::None) return fail(me.name, "cannot read " + quoted(path) + ": no such file");
    if (kind != FileKind::Regular) return fail(me.name, quoted(path) + ": not a regular file");
    Source s;
    s.path = path;
    s.base = givenName;
    char32_t bad = 0;
    // A name from --name is used as it is. Otherwise the file's name must be storable in the
    // module's encoding, and bad receives the character that is not.
    if (givenName.empty() && !recordNameOfFile(path, encoding, &s.base, &bad))
      return fail(me.name, "the name of " + quoted(path) + " holds " + pm::describeChar(bad) + ", which " +
                               pm::encodingLabel(encoding) + " cannot store; give another with --name");
    if (s.base.empty())
      return fail(me.name, quoted(path) + " has no file name to name its records; give one with --name");
    if (hasControlCharacter(s.base))
      return fail(me.name, "the name " + quoted(pm::toUtf8(s.base, encoding)) +
                               " holds control characters; give another with --name");
    // A text longer than `left` records hold makes more than `left` pieces:
    // one byte past that is all it takes to know, once the file is read as
    // record text (in the module's encoding, line ends CR LF).
    std::size_t most = static_cast<std::size_t>(left) * (len - 1);
    std::string bytes;
    FileBytes have = FileBytes::Whole;
    if (!readFileStart(path.c_str(), fileBytesFor(most + 1), &bytes, &have))
      return fail(me.name, "cannot read " + quoted(path) + ": " + errnoText());
    ImportedText text;
    int status = kOk;
    // The text is converted before its size is judged, so a file that cannot be converted is told
    // as such even if it is too long as well.
    if (!textOfFile(me, args, path, bytes, have, encoding, &text, &status)) return status;
    s.bytes = std::move(text.bytes);
    // Start means that only the beginning of the file was read because it goes on beyond what
    // could fit.
    if (have == FileBytes::Start || s.bytes.size() > most) return fullModule(me, module, room);
    s.pieces = cutIntoPieces(s.bytes, len, encoding);
    // The test on bytes is not enough, as pieces are seldom full. With length 1000 a piece may end
    // after 800 bytes, so 1998 bytes can make 3 pieces of 800, 800 and 398 where 2 records are
    // left.
    if (s.pieces.size() > static_cast<std::size_t>(left)) return fullModule(me, module, room);
    left -= static_cast<int>(s.pieces.size());
    s.names = importNames(s.base, s.pieces.size(), encoding);
    out->push_back(std::move(s));
  }
  return kOk;
}

// Checks the names of every file against the module's n records and the
// records of the files before it, as the program checks an import's names.
int checkNames(const Command& me, const std::string& module, const Module& m, int n,
               const std::vector<Source>& sources, pm::TextEncoding encoding) {
  auto shownName = [encoding](std::string_view name) { return quoted(pm::toUtf8(name, encoding)); };
  std::vector<DAT> names(m.recIndex, m.recIndex + n);
  // Entry n + k of names comes from sources[from[k]], so both vectors must grow together.
  std::vector<std::size_t> from;  // the source of each entry past n
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const Source& s = sources[i];
    int taken = importNameTaken(names.data(), static_cast<int>(names.size()), s.base, s.names);
    // An index of n or more is a name added by an earlier file. With n = 5, a result of 7 means
    // from[2] tells which file.
    if (taken >= n)
      return fail(me.name, quoted(s.path) + " and " + quoted(sources[from[taken - n]].path) +
                               " would both make a record named " +
                               shownName(fixedView(names[taken].recName)) + "; nothing was imported");
    if (taken >= 0) {
      std::string_view name = fixedView(names[taken].recName);
      // The name found need not be the import's own: importing "letter" also clashes with a record
      // "letter 1". The message then gives both names, so that the refusal can be understood.
      std::string clash =
          sameRecordName(name, s.base) ? "" : ", which an import as " + shownName(s.base) + " clashes with";
      return fail(me.name, quoted(module) + " already has a record named " + shownName(name) + clash +
                               "; nothing was imported (--name gives another name)");
    }
    // The names are added only after their own file has passed, so a file's pieces are never held
    // against each other.
    for (const std::string& name : s.names) {
      DAT e{};
      copyString(e.recName, name);
      names.push_back(e);
      from.push_back(i);
    }
  }
  return kOk;
}

// Loads the module and applies the rules the import must meet: room for
// the records of all files and names free. kOk with *m and *n set, or kError.
int admit(const Command& me, const std::string& module, unsigned len, const std::vector<Source>& sources,
          pm::TextEncoding encoding, Module* m, int* n) {
  if (int status = loadModule(me, module, m); status != kOk) return status;
  // The pieces were cut for len, and under another record length they might not fit, so the import
  // stops rather than cut anew.
  if (m->FIXEDLEN != len)
    return fail(me.name, quoted(module) +
                             ": its record length changed while the files were read; nothing was imported");
  *n = countRecords(m->recIndex);
  std::size_t count = 0;
  for (const Source& s : sources) count += s.pieces.size();
  // The room is counted afresh, since other programs may have added records since the files were
  // read.
  if (count > static_cast<std::size_t>(MAXRECS - *n)) return fullModule(me, module, MAXRECS - *n);
  return checkNames(me, module, *m, *n, sources, encoding);
}

// Everything that can be refused is checked before the first write: options, room, files, then
// names. The records are built once, and appendRecords puts all of them into the module in one
// call, which is tried again when the index has changed meanwhile.
int run(const Parsed& args) {
  const Command& me = importCommand();
  int status = kOk;
  // The largest size_t stands for no upper limit: one module and at least one file.
  if (!wordCount(me, args, 2, static_cast<std::size_t>(-1), &status) || !encodingOption(me, args, &status) ||
      !fromOption(me, args, &status))
    return status;
  const std::string& module = args.words[0];
  std::vector<std::string> files(args.words.begin() + 1, args.words.end());
  pm::TextEncoding encoding = encodingOfModule(args, module);
  std::string givenName;
  if (args.has("--name")) {
    // Several files under one name would clash with each other, so the option is refused before
    // any file is read.
    if (files.size() != 1) return fail(me.name, "--name names the records of one FILE only");
    if (!nameInModule(me, args.options.at("--name"), encoding, &givenName, &status)) return status;
    if (givenName.empty()) return fail(me.name, "--name needs a name of at least 1 character");
    if (givenName.size() > static_cast<std::size_t>(MAXNAMELEN))
      return fail(me.name, "a record name holds at most " + std::to_string(MAXNAMELEN) + " bytes");
  }

  auto m = std::make_unique<Module>();
  if ((status = loadModule(me, module, m.get())) != kOk) return status;
  unsigned len = m->FIXEDLEN;
  int n = countRecords(m->recIndex);
  // A full module is refused before the files are read.
  if (n >= MAXRECS)
    return fail(me.name,
                quoted(module) + " is full: a module holds at most " + std::to_string(MAXRECS) + " records");
  std::vector<Source> sources;
  if ((status = readSources(me, args, module, files, givenName, encoding, len, MAXRECS - n, &sources)) != kOk)
    return status;
  if ((status = checkNames(me, module, *m, n, sources, encoding)) != kOk) return status;

  // The sum fits an int, because readSources let through no more pieces than the module had room
  // for.
  int count = 0;
  for (const Source& s : sources) count += static_cast<int>(s.pieces.size());
  auto recs = std::make_unique<DATA[]>(static_cast<std::size_t>(count));
  int r = 0;
  for (const Source& s : sources) {
    // i starts again for each file while r runs on: after a first file of 3 pieces, the second
    // file's first piece goes to recs[3].
    for (std::size_t i = 0; i < s.pieces.size(); ++i, ++r) {
      // memcpy adds no end mark, so the zeros behind the piece are what ends the record's text.
      std::memset(&recs[r], 0, sizeof(DATA));
      copyString(recs[r].noteName, s.names[i]);
      std::memcpy(recs[r].noteText, s.bytes.data() + s.pieces[i].offset, s.pieces[i].size);
    }
  }

  // Leaves by break once the records are in, or by a return. The same recs serve each attempt,
  // since neither the cut nor the names depend on n.
  for (int attempt = 1;; ++attempt) {
    if (appendRecords(*m, n, recs.get(), count)) break;
    // Only a changed index is worth another attempt; any other refusal ends the import.
    if (m->refusal != ChangeRefusal::IndexChanged)
      return fail(me.name, quoted(module) + ": could not import: " + whyNotChanged(module) +
                               "; the module is as before");
    if (attempt == kChangeAttempts)
      return fail(me.name, quoted(module) +
                               ": could not import: other programs kept changing the module; it is as "
                               "they left it");
    // Loads the module again into m and sets n, so the next attempt builds on the present index,
    // and repeats the checks that the change may have upset.
    if ((status = admit(me, module, len, sources, encoding, m.get(), &n)) != kOk) return status;
  }
  std::string out;
  // Names are printed only after the change has been made, in the order of the records, so a
  // refused import prints none.
  for (const Source& s : sources)
    for (const std::string& name : s.names) out += pm::toUtf8(name, encoding) + '\n';
  writeOut(out);
  return finishOut(me.name);
}

}  // namespace

const Command& importCommand() {
  static const Command command{"import",
                               "[--name NAME] [--from CODEPAGE] [--encoding ENC] MODULE FILE...",
                               "import text files as new records",
                               "Makes records of the files, as the program's Import File does. A file is\n"
                               "read as UTF-8 (with or without a byte order mark), UTF-16 with one, or\n"
                               "else in a code page (said on standard error); its LF and lone CR line\n"
                               "ends become CR LF and its text goes into the module's encoding, which\n"
                               "must hold each of its characters (those it cannot are named with their\n"
                               "line and column). A text that fits a record (one byte less than the\n"
                               "module's record length) becomes one record named after the file (its\n"
                               "name after the last /, at most 39 bytes, never half a character); a\n"
                               "longer one is cut into pieces of the record length less 200 bytes, each\n"
                               "going on to the next line feed by at most 199 bytes, named after the\n"
                               "file with a blank and the piece's number from 1. A name is refused when\n"
                               "a record has it in any letter case, or has it followed by \" 1\", or has\n"
                               "the name of one of its pieces.\n"
                               "\n"
                               "All files are imported in one journalled change, or none is: a name\n"
                               "taken, a file that cannot be read, or more records than the module's\n"
                               "1000 hold leave the module as it was. Prints the name of each record\n"
                               "made, one a line.\n"
                               "\n"
                               "  --name NAME      name the records NAME instead of after the file (one\n"
                               "                   FILE only)\n"
                               "  --from CODEPAGE  read files that are not UTF-8 as cp850, cp1252 or\n"
                               "                   iso-8859-15 (else the module's code page, or cp850)\n"
                               "  --encoding ENC   take the module as utf-8, cp850, cp1252 or iso-8859-15\n",
                               {{"--name", OptionKind::Value}, kFromOption, kEncodingOption},
                               run};
  return command;
}

}  // namespace qnbcli
