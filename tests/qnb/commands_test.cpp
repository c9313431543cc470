// Every subcommand of qnb as a whole process: its output, its messages and
// its exit status, and what it leaves on disk, on small fixture modules.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>

#include "../store/module_builder.h"
#include "run_program.h"
#include "store/journal.h"

using namespace fixture;
using qnbtest::Ran;
using qnbtest::runProgram;

namespace {

const std::string kQnb = QNB_PROGRAM;

const std::vector<Rec> kA = {
    {"Shopping list", "Milk\nBread"},
    {"Meeting notes", "Tuesday: budget review."},
    {"Garden plan", "Tomatoes."},
    {"book: Dune", "Frank Herbert, 1965."},
};
const std::vector<Rec> kS = {{"Car service", "Due in May."}, {"Plumber", "Call on Monday.\r\nAt 9."}};

// The folder every case starts from.
void writeFixtures(const TempDir& dir) {
  writeFile(dir.file("A.QNB"), buildModule(30000, kA));
  writeFile(dir.file("S.QNB"), buildModule(1000, kS));
  writeFile(dir.file("FULL.QNB"), buildModule(1000, numberedRecs(1000)));
  writeFile(dir.file("BAD.QNB"), buildModule(30000, kA, 30001));
  writeFile(dir.file("EMPTY.QNB"), {});
  writeFile(dir.file("T.QNB"),
            buildModule(1000, {{"Zeta", "alpha beta"}, {"Alpha", "beta"}, {"Mu", "gamma"}}));
  Bytes h = buildModule(1000, {{"Index name", "the other text"}});
  std::memcpy(h.data() + slotOffset(1000, 0) + 2, "Header name", 12);
  writeFile(dir.file("H.QNB"), h);
  writeFile(dir.file("note.txt"), Bytes{'F', 'r', 'o', 'm', ' ', 'a', ' ', 'f', 'i', 'l', 'e', '\n'});
  writeFile(dir.file("ALMOST.QNB"), buildModule(1000, numberedRecs(999)));
  writeFile(dir.file("P.QNB"), buildModule(1000, {{"Letter 1", "Dear"}, {"Letter 2", "Yours"}}));
  Bytes lines;
  for (int i = 0; i < 30; ++i) {
    std::string line = "line " + std::to_string(10 + i) + std::string(42, '.') + "\n";  // 50 bytes
    lines.insert(lines.end(), line.begin(), line.end());
  }
  writeFile(dir.file("long.txt"), lines);
  writeFile(dir.file("empty.txt"), {});
  writeFile(dir.file(std::string(45, 'f')), Bytes{'x'});
  writeFile(dir.file("two\nlines.txt"), Bytes{'x'});
  std::filesystem::create_directory(dir.path() / "other");
  writeFile(dir.path() / "other" / "note.txt", Bytes{'t', 'w', 'o'});
  std::filesystem::create_directory(dir.path() / "folder");
  ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0644), 0);
  std::filesystem::create_symlink("pipe", dir.path() / "to-pipe");
  Bytes list(50 * 255, 0);
  std::memcpy(list.data(), "S.QNB", 5);
  std::memcpy(list.data() + 255, "A.QNB", 5);
  writeFile(dir.file("QUILLET.DAT"), list);
}

std::map<std::string, Bytes> snapshot(const TempDir& dir) {
  std::map<std::string, Bytes> files;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.is_regular_file()) files[e.path().filename().string()] = readFile(e.path());
  return files;
}

struct Case {
  const char* what;
  std::vector<std::string> args;
  std::string input;
  int status;
  std::string out;  // exactly this on stdout
  std::string err;  // stderr holds this ("" : stderr is empty)
  // When given: another run after it and its exact output (the effect).
  std::vector<std::string> thenArgs = {};
  std::string thenOut = {};
  // When given: a file the run wrote and its bytes.
  std::string file = {};
  std::string fileBytes = {};
};

std::string text(const char* s, std::size_t n) { return std::string(s, n); }

TEST(QnbCommands, OutputMessagesAndExitStatus) {
  std::string fits(999, 'x'), tooLong(1000, 'x');
  // clang-format off
  std::vector<Case> cases = {
      // list
      {"list in the main list's order", {"list", "A.QNB"}, "", 0,
       "book: Dune\nGarden plan\nMeeting notes\nShopping list\n", ""},
      {"list with slots and lengths", {"list", "--slots", "A.QNB"}, "", 0,
       "  3    20  book: Dune\n  2     9  Garden plan\n  1    23  Meeting notes\n  0    10  Shopping list\n", ""},
      {"list as JSON", {"list", "S.QNB", "--json"}, "", 0,
       "{\"module\":\"S.QNB\",\"recordLength\":1000,\"records\":[\n"
       "{\"name\":\"Car service\",\"slot\":0,\"length\":11},\n"
       "{\"name\":\"Plumber\",\"slot\":1,\"length\":22}]}\n", ""},
      {"list of a new module", {"list", "EMPTY.QNB"}, "", 0, "", ""},
      {"list of a missing module", {"list", "NONE.QNB"}, "", 2, "", "qnb list: 'NONE.QNB': no such module\n"},
      {"list of a damaged module", {"list", "BAD.QNB"}, "", 2, "", "damaged: its record length is above 30000"},
      {"list of a folder", {"list", "folder"}, "", 2, "", "'folder': not a regular file"},
      {"list without a module", {"list"}, "", 2, "", "too few arguments; usage: qnb list [--slots] [--json] [--raw] [--encoding ENC] MODULE"},
      {"list with an unknown option", {"list", "--long", "A.QNB"}, "", 2, "", "unknown option --long"},
      // show
      {"show in any letter case", {"show", "A.QNB", "SHOPPING list"}, "", 0, "Milk\nBread", ""},
      {"show as stored", {"show", "S.QNB", "Plumber"}, "", 0, "Call on Monday.\r\nAt 9.", ""},
      {"show with LF line ends", {"show", "--lf", "S.QNB", "Plumber"}, "", 0, "Call on Monday.\nAt 9.", ""},
      {"show of a name not there", {"show", "A.QNB", "Shopping"}, "", 1, "",
       "qnb show: 'A.QNB' has no record named 'Shopping'\n"},
      {"show in a missing module", {"show", "NONE.QNB", "Plumber"}, "", 2, "", "no such module"},
      {"show in a damaged module", {"show", "BAD.QNB", "Garden plan"}, "", 2, "", "'BAD.QNB': damaged"},
      // add
      {"add from standard input, its line end made CR LF", {"add", "S.QNB", "New note"}, "hello\n", 0, "", "",
       {"list", "--slots", "S.QNB"}, "  0    11  Car service\n  2     7  New note\n  1    22  Plumber\n"},
      {"add from a file", {"add", "S.QNB", "Filed", "note.txt"}, "", 0, "", "", {"show", "--lf", "S.QNB", "filed"},
       "From a file\n"},
      {"add with CR LF line ends", {"add", "--crlf", "S.QNB", "Lines", "-"}, "a\nb\r\nc\n", 0, "", "",
       {"show", "S.QNB", "Lines"}, "a\r\nb\r\nc\r\n"},
      {"add to a new module of 0 bytes", {"add", "EMPTY.QNB", "First"}, "one", 0, "", "", {"check", "EMPTY.QNB"},
       "EMPTY.QNB: ok, 1 record of 30000 bytes\n"},
      {"add of an empty text", {"add", "S.QNB", "Nothing yet"}, "", 0, "", "", {"list", "--slots", "S.QNB"},
       "  0    11  Car service\n  2     0  Nothing yet\n  1    22  Plumber\n"},
      {"add of a text that just fits", {"add", "S.QNB", "Full text"}, fits, 0, "", "", {"show", "S.QNB", "Full text"},
       fits},
      {"add of a text too long", {"add", "S.QNB", "Too long"}, tooLong, 2, "",
       "qnb add: the text is longer than the 999 bytes a record of 'S.QNB' holds\n"},
      {"add of a name taken in another case", {"add", "S.QNB", "car SERVICE"}, "x", 2, "",
       "qnb add: 'S.QNB' already has a record named 'Car service'\n"},
      {"add of a name of 2 characters", {"add", "S.QNB", "ab"}, "x", 2, "", "at least 3 characters"},
      {"add of a name of 3 characters", {"add", "S.QNB", "abc"}, "x", 0, "", "", {"show", "S.QNB", "ABC"}, "x"},
      {"add of a name of 40 characters", {"add", "S.QNB", std::string(40, 'n')}, "x", 2, "",
       "at most 39 bytes"},
      {"add of a name with a line end", {"add", "S.QNB", "two\nlines"}, "x", 2, "", "control characters"},
      {"add of a text with a NUL", {"add", "S.QNB", "Binary"}, text("a\0b", 3), 2, "", "NUL byte"},
      {"add to a full module", {"add", "FULL.QNB", "One more"}, "x", 2, "",
       "qnb add: 'FULL.QNB' is full: a module holds at most 1000 records\n"},
      {"add to a damaged module", {"add", "BAD.QNB", "One more"}, "x", 2, "", "damaged"},
      {"add to a missing module", {"add", "NONE.QNB", "One more"}, "x", 2, "", "no such module"},
      {"add from a missing file", {"add", "S.QNB", "Lost", "none.txt"}, "", 2, "",
       "qnb add: cannot read 'none.txt': No such file or directory\n"},
      // import
      {"import of a file that fits a record", {"import", "S.QNB", "note.txt"}, "", 0, "note.txt\n", "",
       {"show", "S.QNB", "NOTE.TXT"}, "From a file\r\n"},
      {"import of a long file in numbered pieces cut at line ends", {"import", "S.QNB", "long.txt"}, "", 0,
       "long.txt 1\nlong.txt 2\n", "", {"list", "--slots", "S.QNB"},
       "  0    11  Car service\n  2   816  long.txt 1\n  3   714  long.txt 2\n  1    22  Plumber\n"},
      {"import of several files under one name", {"import", "S.QNB", "note.txt", "empty.txt", "other/note.txt",
       "--name=x"}, "", 2, "", "--name names the records of one FILE only"},
      {"import of an empty file and another", {"import", "S.QNB", "empty.txt", "note.txt"}, "", 0,
       "empty.txt\nnote.txt\n", "", {"list", "--slots", "S.QNB"},
       "  0    11  Car service\n  2     0  empty.txt\n  3    13  note.txt\n  1    22  Plumber\n"},
      {"import under a name given", {"import", "--name", "Plan", "S.QNB", "long.txt"}, "", 0, "Plan 1\nPlan 2\n",
       ""},
      {"import of a file whose name is too long for a record", {"import", "S.QNB", std::string(45, 'f')}, "", 0,
       std::string(39, 'f') + "\n", ""},
      {"import of a name taken in another case", {"import", "--name", "car SERVICE", "S.QNB", "note.txt"}, "", 2,
       "", "qnb import: 'S.QNB' already has a record named 'Car service'; nothing was imported"},
      {"import of a name whose first piece is taken", {"import", "--name", "LETTER", "P.QNB", "note.txt"}, "", 2,
       "", "'P.QNB' already has a record named 'Letter 1', which an import as 'LETTER' clashes with"},
      {"import of a piece name taken", {"import", "--name", "Letter", "P.QNB", "long.txt"}, "", 2, "",
       "already has a record named 'Letter 1'"},
      {"import of two files of one name", {"import", "S.QNB", "note.txt", "other/note.txt"}, "", 2, "",
       "qnb import: 'other/note.txt' and 'note.txt' would both make a record named 'note.txt'; nothing was "
       "imported\n"},
      {"import into a full module", {"import", "FULL.QNB", "note.txt"}, "", 2, "",
       "qnb import: 'FULL.QNB' is full: a module holds at most 1000 records\n"},
      {"import of more pieces than the module has room for", {"import", "ALMOST.QNB", "long.txt"}, "", 2, "",
       "qnb import: 'ALMOST.QNB' has room for 1 more record (a module holds at most 1000), and the files make "
       "more; nothing was imported\n"},
      {"import of the last record a module holds", {"import", "ALMOST.QNB", "note.txt"}, "", 0, "note.txt\n", "",
       {"check", "ALMOST.QNB"}, "ALMOST.QNB: ok, 1000 records of 1000 bytes\n"},
      {"import into a damaged module", {"import", "BAD.QNB", "note.txt"}, "", 2, "", "damaged"},
      {"import into a missing module", {"import", "NONE.QNB", "note.txt"}, "", 2, "", "no such module"},
      {"import of a missing file", {"import", "S.QNB", "note.txt", "none.txt"}, "", 2, "",
       "qnb import: cannot read 'none.txt': no such file\n"},
      {"import of a folder", {"import", "S.QNB", "folder"}, "", 2, "", "'folder': not a regular file"},
      {"import without a file", {"import", "S.QNB"}, "", 2, "", "too few arguments"},
      {"import of a file whose name holds a line end", {"import", "S.QNB", "two\nlines.txt"}, "", 2, "",
       "qnb import: the name 'two\\x0Alines.txt' holds control characters; give another with --name\n"},
      {"import of it under a name given", {"import", "--name", "Two lines", "S.QNB", "two\nlines.txt"}, "", 0,
       "Two lines\n", ""},
      {"import under a name too long", {"import", "--name", std::string(40, 'n'), "S.QNB", "note.txt"}, "", 2, "",
       "at most 39 bytes"},
      // new
      {"new of 4000-byte records", {"new", "N.QNB", "--size", "4"}, "", 0, "", "", {"check", "N.QNB"},
       "N.QNB: ok, 0 records of 4000 bytes\n"},
      {"new of 30000-byte records by default", {"new", "N.QNB"}, "", 0, "", "", {"check", "N.QNB"},
       "N.QNB: ok, 0 records of 30000 bytes\n"},
      {"new over a file", {"new", "S.QNB", "--size=1"}, "", 2, "", "'S.QNB' already exists"},
      {"new of size 0", {"new", "N.QNB", "--size", "0"}, "", 2, "", "from 1 to 30, not '0'"},
      {"new of size 31", {"new", "N.QNB", "--size", "31"}, "", 2, "", "from 1 to 30, not '31'"},
      {"new without its size", {"new", "N.QNB", "--size"}, "", 2, "", "option --size needs a value"},
      {"new in a missing folder", {"new", "nowhere/N.QNB"}, "", 2, "", "could not create it"},
      // check
      {"check of sound modules", {"check", "A.QNB", "S.QNB", "EMPTY.QNB"}, "", 0,
       "A.QNB: ok, 4 records of 30000 bytes\nS.QNB: ok, 2 records of 1000 bytes\nEMPTY.QNB: ok, 0 records of "
       "30000 bytes\n",
       ""},
      {"check of a damaged module", {"check", "S.QNB", "BAD.QNB"}, "", 1,
       "S.QNB: ok, 2 records of 1000 bytes\nBAD.QNB: record length 30001 is above 30000 (the slots fit 30000)\n",
       ""},
      {"check of a missing module among others", {"check", "NONE.QNB", "S.QNB"}, "", 2,
       "S.QNB: ok, 2 records of 1000 bytes\n", "qnb check: 'NONE.QNB': no such module\n"},
      // repair
      {"repair of a sound module", {"repair", "S.QNB", "R.QNB"}, "", 0,
       "R.QNB: saved 2 of 2 records, 1000 bytes each\n", "", {"show", "R.QNB", "Plumber"},
       "Call on Monday.\r\nAt 9."},
      {"repair over a file", {"repair", "BAD.QNB", "S.QNB"}, "", 2, "", "'S.QNB' already exists"},
      {"repair of a missing module", {"repair", "NONE.QNB", "R.QNB"}, "", 2, "", "no such module"},
      // export
      {"export to standard output", {"export", "S.QNB"}, "", 0,
       "Record Name : Car service\r\n\r\nDue in May.\r\n\r\n\r\n\r\n\r\n\r\n"
       "Record Name : Plumber\r\n\r\nCall on Monday.\r\nAt 9.\r\n\r\n\r\n\r\n\r\n\r\n",
       ""},
      {"export to a file, in the main list's order", {"export", "A.QNB", "out.txt"}, "", 0, "", "", {}, {},
       "out.txt",
       "Record Name : book: Dune\r\n\r\nFrank Herbert, 1965.\r\n\r\n\r\n\r\n\r\n\r\n"
       "Record Name : Garden plan\r\n\r\nTomatoes.\r\n\r\n\r\n\r\n\r\n\r\n"
       "Record Name : Meeting notes\r\n\r\nTuesday: budget review.\r\n\r\n\r\n\r\n\r\n\r\n"
       "Record Name : Shopping list\r\n\r\nMilk\r\nBread\r\n\r\n\r\n\r\n\r\n\r\n"},
      {"export over a file replaces it", {"export", "S.QNB", "note.txt"}, "", 0, "", "", {}, {}, "note.txt",
       "Record Name : Car service\r\n\r\nDue in May.\r\n\r\n\r\n\r\n\r\n\r\n"
       "Record Name : Plumber\r\n\r\nCall on Monday.\r\nAt 9.\r\n\r\n\r\n\r\n\r\n\r\n"},
      {"export of a module without records", {"export", "EMPTY.QNB", "out.txt"}, "", 1, "",
       "qnb export: 'EMPTY.QNB' has no records; nothing was exported\n"},
      {"export of a missing module", {"export", "NONE.QNB"}, "", 2, "", "no such module"},
      {"export of a damaged module", {"export", "BAD.QNB", "out.txt"}, "", 2, "", "'BAD.QNB': damaged"},
      {"export onto a folder", {"export", "S.QNB", "folder"}, "", 2, "", "cannot write 'folder'"},
      {"export onto a FIFO", {"export", "S.QNB", "pipe"}, "", 2, "",
       "qnb export: cannot write 'pipe': it is no regular file (a FIFO, a device, a socket or a folder), and only "
       "a regular file is replaced; - writes to standard output\n"},
      {"export through a link to a FIFO", {"export", "S.QNB", "to-pipe"}, "", 2, "", "cannot write 'to-pipe': it is no"},
      // search
      {"search of texts, in slot order", {"search", "beta", "T.QNB"}, "", 0, "T.QNB: Zeta\nT.QNB: Alpha\n", ""},
      {"search over the modules given, in their order", {"search", "day", "A.QNB", "S.QNB"}, "", 0,
       "A.QNB: Meeting notes\nS.QNB: Plumber\n", ""},
      {"search without case", {"search", "-i", "MONDAY", "A.QNB", "S.QNB"}, "", 0, "S.QNB: Plumber\n", ""},
      {"search with case finds nothing", {"search", "MONDAY", "S.QNB"}, "", 1, "", ""},
      {"search of names", {"search", "--names", "-i", "PLAN", "S.QNB", "A.QNB"}, "", 0, "A.QNB: Garden plan\n",
       ""},
      {"search names a text by its slot header", {"search", "other", "H.QNB"}, "", 0, "H.QNB: Header name\n", ""},
      {"search of the modules of QUILLET.DAT in list order", {"search", "-i", "day"}, "", 0,
       "S.QNB: Plumber\nA.QNB: Meeting notes\n", ""},
      {"search with a missing module", {"search", "Call", "NONE.QNB", "S.QNB"}, "", 2, "S.QNB: Plumber\n",
       "qnb search: 'NONE.QNB': no such module\n"},
      {"search of a damaged module", {"search", "Milk", "BAD.QNB", "A.QNB"}, "", 2, "A.QNB: Shopping list\n",
       "'BAD.QNB': damaged"},
      {"search of 2 characters", {"search", "ay", "A.QNB"}, "", 2, "", "at least 3 characters"},
      {"search of 40 characters", {"search", std::string(40, 'x'), "A.QNB"}, "", 2, "", "at most 39 bytes"},
      // the tool itself
      {"no command", {}, "", 2, "", "Usage: qnb COMMAND"},
      {"an unknown command", {"lsit", "A.QNB"}, "", 2, "", "qnb: unknown command 'lsit' (qnb --help lists them)\n"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    writeFixtures(dir);
    auto before = snapshot(dir);
    Ran ran = runProgram(kQnb, c.args, dir.path().string(), c.input);
    EXPECT_EQ(ran.status, c.status);
    EXPECT_EQ(ran.out, c.out);
    if (c.err.empty()) {
      EXPECT_EQ(ran.err, "");
    } else {
      EXPECT_NE(ran.err.find(c.err), std::string::npos) << ran.err;
    }
    if (c.status != 0) {
      EXPECT_EQ(snapshot(dir), before) << "a refusal changed a file";
    }
    for (const auto& [name, bytes] : snapshot(dir)) {
      EXPECT_EQ(name.find("-journal"), std::string::npos) << name;
    }
    if (!c.file.empty()) {
      Bytes b = readFile(dir.file(c.file));
      EXPECT_EQ(std::string(b.begin(), b.end()), c.fileBytes);
    }
    if (!c.thenArgs.empty()) {
      Ran then = runProgram(kQnb, c.thenArgs, dir.path().string());
      EXPECT_EQ(then.status, 0) << then.err;
      EXPECT_EQ(then.out, c.thenOut);
    }
  }
}

TEST(QnbCommands, EveryCommandHasItsHelp) {
  TempDir dir;
  for (const char* name : {"list", "show", "add", "new", "check", "repair", "export", "import", "search"}) {
    SCOPED_TRACE(name);
    Ran ran = runProgram(kQnb, {name, "--help"}, dir.path().string());
    EXPECT_EQ(ran.status, 0);
    EXPECT_EQ(ran.out.rfind(std::string("Usage: qnb ") + name + " ", 0), 0u) << ran.out;
    EXPECT_EQ(ran.out.back(), '\n');
    Ran overview = runProgram(kQnb, {"--help"}, dir.path().string());
    EXPECT_NE(overview.out.find(std::string("  ") + name + " "), std::string::npos);
  }
}

// A module added to 999 times takes its 1000th record in slot 999 and then
// no more.
TEST(QnbCommands, TheThousandthRecordAndNoMore) {
  TempDir dir;
  writeFile(dir.file("M.QNB"), buildModule(1000, numberedRecs(999)));
  Ran last = runProgram(kQnb, {"add", "M.QNB", "Last one"}, dir.path().string(), "end");
  ASSERT_EQ(last.status, 0) << last.err;
  Bytes m = readFile(dir.file("M.QNB"));
  EXPECT_EQ(m.size(), static_cast<std::size_t>(slotOffset(1000, 1000)));
  EXPECT_STREQ(entryAt(m, 999).recName, "Last one");
  EXPECT_EQ(entryAt(m, 999).posIndex, 999);
  EXPECT_STREQ(headerAt(m, 1000, 999).noteName, "Last one");
  EXPECT_EQ(textAt(m, 1000, 999), "end");
  Ran more = runProgram(kQnb, {"add", "M.QNB", "Too many"}, dir.path().string(), "x");
  EXPECT_EQ(more.status, 2);
  EXPECT_NE(more.err.find("is full"), std::string::npos);
}

// A change whose journal cannot be written beside the module is refused
// and leaves the module as it was. Root writes every folder, so the tool
// then runs as an unprivileged user.
TEST(QnbCommands, UnwritableFolder) {
  qnbtest::RunAs as = qnbtest::canRunAsNobody() ? qnbtest::RunAs::Nobody : qnbtest::RunAs::Caller;
  TempDir dir;
  std::filesystem::path locked = dir.path() / "locked";
  std::filesystem::create_directory(locked);
  writeFile(locked / "S.QNB", buildModule(1000, kS));
  ::chmod(dir.path().c_str(), 0755);
  ::chmod((locked / "S.QNB").c_str(), 0666);
  ::chmod(locked.c_str(), 0555);
  if (as == qnbtest::RunAs::Caller && ::access(locked.c_str(), W_OK) == 0)
    GTEST_SKIP() << "this user writes read-only folders and cannot run as another";
  Bytes before = readFile(locked / "S.QNB");

  Ran add = runProgram(kQnb, {"add", "locked/S.QNB", "New note"}, dir.path().string(), "text", as);
  EXPECT_EQ(add.status, 2);
  EXPECT_NE(add.err.find("its folder is not writable"), std::string::npos) << add.err;
  EXPECT_EQ(readFile(locked / "S.QNB"), before);

  Ran made = runProgram(kQnb, {"new", "locked/N.QNB"}, dir.path().string(), "", as);
  EXPECT_EQ(made.status, 2);
  EXPECT_NE(made.err.find("its folder is not writable"), std::string::npos) << made.err;
  EXPECT_FALSE(std::filesystem::exists(locked / "N.QNB"));

  writeFile(dir.file("note.txt"), Bytes{'x'});
  ::chmod(dir.file("note.txt").c_str(), 0644);
  Ran imported = runProgram(kQnb, {"import", "locked/S.QNB", "note.txt"}, dir.path().string(), "", as);
  EXPECT_EQ(imported.status, 2);
  EXPECT_NE(imported.err.find("its folder is not writable"), std::string::npos) << imported.err;
  EXPECT_EQ(readFile(locked / "S.QNB"), before);

  Ran repaired = runProgram(kQnb, {"repair", "locked/S.QNB", "locked/R.QNB"}, dir.path().string(), "", as);
  EXPECT_EQ(repaired.status, 2);
  EXPECT_FALSE(std::filesystem::exists(locked / "R.QNB"));

  // Reading needs no writing.
  Ran list = runProgram(kQnb, {"list", "locked/S.QNB"}, dir.path().string(), "", as);
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out, "Car service\nPlumber\n");
  ::chmod(locked.c_str(), 0755);
}

}  // namespace

namespace {

// Adds from many processes at once all land, each in a slot of its own,
// and of adds of one name exactly one does.
TEST(QnbCommands, AddsFromManyProcessesAtOnce) {
  TempDir dir;
  writeFile(dir.file("S.QNB"), buildModule(1000, kS));
  const char* script =
      "for i in $(seq 1 12); do echo \"text $i\" | \"$0\" add S.QNB \"Note $i\" & done; "
      "for i in $(seq 1 6); do echo same | \"$0\" add S.QNB Same 2>>same.err & done; wait";
  Ran ran = runProgram("/bin/sh", {"-c", script, kQnb}, dir.path().string());
  ASSERT_EQ(ran.status, 0) << ran.err;
  Ran check = runProgram(kQnb, {"check", "S.QNB"}, dir.path().string());
  EXPECT_EQ(check.out, "S.QNB: ok, 15 records of 1000 bytes\n");
  for (int i = 1; i <= 12; ++i) {
    std::string name = "Note " + std::to_string(i);
    EXPECT_EQ(runProgram(kQnb, {"show", "--lf", "S.QNB", name}, dir.path().string()).out,
              "text " + std::to_string(i) + "\n");
  }
  Bytes err = readFile(dir.file("same.err"));
  std::string refusals(err.begin(), err.end());
  std::size_t count = 0;
  for (std::size_t at = 0; (at = refusals.find("already has a record named 'Same'", at)) != std::string::npos;
       ++at)
    ++count;
  EXPECT_EQ(count, 5u) << refusals;
}

}  // namespace
