// File import as new records, checked on the module's bytes: a table of
// files cut as the import's rule cuts them once their line ends are CR LF
// (against a literal reading of the rule, whose empty record at a file's
// end is left out), every piece fitting the editor; files in every
// encoding into modules of each kind, with the characters a module cannot
// store named; names from UTF-8 file names; the module filling up on the
// way, names too long for their numbers, numbered names already taken,
// and files that cannot be read.
#include "records/file_import.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../store/module_builder.h"
#include "layer_test_support.h"
#include "modules/file_locator.h"
#include "modules/record_names.h"
#include "platform/display/input.h"
#include "platform/display/view.h"
#include "platform/pm_text.h"
#include "resources/resources.h"
#include "services/current_module.h"
#include "services/module_encoding.h"
#include "services/module_load.h"
#include "services/shell_globals.h"
#include "store/file_pieces.h"
#include "store/fixed_string.h"
#include "store/record_store.h"

using namespace testing_pm;

namespace {

constexpr unsigned L = 30000;

// The rule as written: a piece of L - 200 bytes, then up to 199 attempts
// to read one more byte while the last one read is no line feed; another
// piece always follows a full one, so a file that ends there gets an
// empty last piece.
std::vector<std::string> literalPieces(const std::string& file) {
  if (file.size() <= L - 1) return {file};
  std::vector<std::string> pieces;
  size_t consumed = 0;
  for (;;) {
    size_t remaining = file.size() - consumed;
    if (remaining >= L - 200) {
      std::string piece = file.substr(consumed, L - 200);
      consumed += piece.size();
      for (int tries = 0; piece.back() != '\n' && tries < 199; ++tries)
        if (consumed < file.size()) piece += file[consumed++];
      pieces.push_back(piece);
    } else {
      pieces.push_back(file.substr(consumed));
      return pieces;
    }
  }
}

std::string lines(size_t size, const char* end) {
  std::string out;
  for (int i = 0; out.size() < size; ++i) out += "Line " + std::to_string(i) + " of the letter." + end;
  out.resize(size);
  return out;
}

struct Slot {
  std::string name;  // the index entry's name
  std::string header;
  std::string text;
};

class FileImport : public ::testing::Test {
 protected:
  void SetUp() override {
    registerResources();
    FRAMECDATA fcd{sizeof(FRAMECDATA), 0, 0, 0};
    hwndMainDlg = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", WS_VISIBLE, 0, 0, 400, 400, 0, HWND_TOP, 256,
                                  &fcd, nullptr);
    list_ = WinCreateWindow(hwndMainDlg, WC_LISTBOX, "", WS_VISIBLE, 0, 0, 200, 200, hwndMainDlg, HWND_TOP,
                            1000, nullptr, nullptr);
    dir_ = std::filesystem::temp_directory_path() /
           ("quillet-import-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    fileP() = 0;
    pm::clearBeepLog();
  }
  void TearDown() override {
    WinDestroyWindow(hwndMainDlg);
    std::filesystem::remove_all(dir_);
    forgetModuleEncodings();
  }

  // What "Bytes left :" shows for the text in the editor of a record
  // window: the record's bytes less the editor's count of the text.
  long bytesLeftInEditor(const std::string& text) {
    HWND mle = WinCreateWindow(hwndMainDlg, WC_MLE, "", WS_VISIBLE, 0, 0, 300, 200, hwndMainDlg, HWND_TOP,
                               502, nullptr, nullptr);
    WinSendMsg(mle, MLM_SETTEXTLIMIT, MPFROMLONG(L), nullptr);
    WinSetWindowText(mle, text.c_str());
    long counted = static_cast<long>(
        LONGFROMMR(WinSendMsg(mle, MLM_QUERYFORMATTEXTLENGTH, MPFROMLONG(0), MPFROMLONG(-1))));
    WinDestroyWindow(mle);
    return static_cast<long>(L) - 1 - counted;
  }

  void openModule(const std::vector<fixture::Rec>& recs, unsigned len = L) {
    module_ = dir_ / "NOTES.QNB";
    fixture::writeFile(module_, fixture::buildModule(len, recs));
    currentModule().datFile = module_.string();
    ASSERT_EQ(initLoad_index(list_, currentModule().datFile.c_str(), currentModule()), 1);
  }

  std::string putFile(const std::string& name, const std::string& bytes) {
    std::filesystem::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }

  // Imports the file as a drop on the main list does.
  int dropImport(const std::string& path) {
    copyString(fullFileName, path);
    int slot = importFile(2);
    pump();
    return slot;
  }

  std::vector<Slot> slots() {
    std::ifstream in(module_, std::ios::binary);
    fixture::Bytes bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<Slot> out;
    for (int k = 0; k < MAXRECS; ++k) {
      DAT e = fixture::entryAt(bytes, k);
      if (!e.recName[0]) break;
      Samp h = fixture::headerAt(bytes, L, k);
      out.push_back({std::string(fixedView(e.recName)), std::string(fixedView(h.noteName)),
                     fixture::textAt(bytes, L, k)});
    }
    return out;
  }

  std::vector<std::string> listItems() {
    pm::WindowView v;
    pm::queryWindowView(list_, &v);
    return v.items;
  }

  QueueScope queue_;
  HWND list_ = 0;
  std::filesystem::path dir_, module_;
};

TEST_F(FileImport, FilesAreCutAsTheRuleCutsThemOnceTheirLineEndsAreCrLfAndEveryPieceFitsTheEditor) {
  std::string boundary(2 * (L - 200), 'b');
  boundary[L - 202] = '\r';  // the first piece ends at its first byte to spare
  boundary[L - 201] = '\n';
  boundary.back() = 'x';  // the second is all that is left, L - 200 bytes
  // The second piece reaches the end while it looks for a line feed.
  std::string searching = std::string(L - 201, 's') + "\n" + std::string(L - 100, 'z');
  struct Case {
    const char* what;
    std::string bytes;
    size_t pieces;
    bool emptyEnd = false;  // the literal rule adds an empty record
  };
  const Case cases[] = {
      {"fits", std::string(L - 1, 'a'), 1},
      {"just too long", std::string(L, 'b'), 2},
      {"100 KB, CR LF", lines(100 * 1024, "\r\n"), 4},
      {"100 KB, LF", lines(100 * 1024, "\n"), 4},
      {"43 KB, LF: a piece cut before its line ends were counted overflowed the editor",
       lines(43 * 1024, "\n"), 2},
      {"60 KB, lone CR", lines(60 * 1024, "\r"), 3},
      {"mixed line ends", lines(20 * 1024, "\n") + lines(20 * 1024, "\r\n") + lines(20 * 1024, "\r"), 3},
      {"no line end", std::string(100 * 1024, 'c'), 4},
      {"ends at a piece's end", boundary, 2, true},
      {"ends looking for a line feed", searching, 2, true},
      {"empty", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openModule({{"Older", "kept"}});
    std::string path = putFile("letter.txt", c.bytes);
    std::vector<std::string> expected = literalPieces(pm::crlfLineEnds(c.bytes));
    EXPECT_EQ(expected.size() > 1 && expected.back().empty(), c.emptyEnd);
    if (c.emptyEnd) expected.pop_back();
    ASSERT_EQ(expected.size(), c.pieces);

    EXPECT_EQ(dropImport(path), static_cast<int>(expected.size()));
    std::vector<Slot> got = slots();
    ASSERT_EQ(got.size(), expected.size() + 1);
    EXPECT_EQ(got[0].text, "kept");
    for (size_t i = 0; i < expected.size(); ++i) {
      std::string name = expected.size() == 1 ? "letter.txt" : "letter.txt " + std::to_string(i + 1);
      EXPECT_EQ(got[i + 1].name, name);
      EXPECT_EQ(got[i + 1].header, name);
      EXPECT_TRUE(got[i + 1].text == expected[i])
          << name << ": " << got[i + 1].text.size() << " bytes, " << expected[i].size() << " expected";
      EXPECT_GE(bytesLeftInEditor(got[i + 1].text), 0) << name;
    }
    std::vector<std::string> items = listItems();
    EXPECT_EQ(items.size(), expected.size() + 1);
    std::string last = expected.size() == 1 ? "letter.txt" : "letter.txt " + std::to_string(expected.size());
    pm::WindowView v;
    pm::queryWindowView(list_, &v);
    ASSERT_EQ(v.selected.size(), 1u);
    EXPECT_EQ(items[static_cast<size_t>(v.selected[0])], last);
  }
}

TEST_F(FileImport, APieceNameTooLongForItsNumberIsCutAndKeepsTheNumber) {
  openModule({});
  std::string base(39, 'n');
  std::string path = putFile(base, std::string(12 * (L - 1) + 5, 'x'));
  EXPECT_GT(dropImport(path), 0);
  std::vector<Slot> got = slots();
  ASSERT_EQ(got.size(), 13u);
  EXPECT_EQ(got[0].name, std::string(37, 'n') + " 1");
  EXPECT_EQ(got[8].name, std::string(37, 'n') + " 9");
  EXPECT_EQ(got[9].name, std::string(36, 'n') + " 10");
  EXPECT_EQ(got[12].name, std::string(36, 'n') + " 13");
  EXPECT_EQ(pieceName("Report   ", 1), "Report    1");  // a base that fits is kept as it is
  EXPECT_EQ(pieceName(std::string(35, 'a') + "  bb", 12), std::string(35, 'a') + " 12");
  // Not half a character of UTF-8; every byte of a code page is one.
  EXPECT_EQ(pieceName(std::string(36, 'a') + "\xC3\xA9", 1), std::string(36, 'a') + " 1");
  EXPECT_EQ(pieceName(std::string(36, 'a') + "\x82\x82", 1, pm::TextEncoding::Cp850),
            std::string(36, 'a') + "\x82 1");
}

TEST_F(FileImport, AFullModuleKeepsAndListsThePiecesThatFit) {
  std::vector<fixture::Rec> recs = fixture::numberedRecs(998);
  openModule(recs);
  std::string path = putFile("Letter", lines(3 * (L - 100), "\n"));
  Person person([] {
    auto log = pm::messageBoxLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().title, "Data File Is Full...");
    EXPECT_EQ(log.back().text, "Please start another data file!");
    EXPECT_TRUE(pm::inputKey(0, pm::keyChar(13), pm::virtualKey(VK_NEWLINE)));
  });
  EXPECT_EQ(dropImport(path), 0);
  std::vector<Slot> got = slots();
  ASSERT_EQ(got.size(), 1000u);
  EXPECT_EQ(got[998].name, "Letter 1");
  EXPECT_EQ(got[999].name, "Letter 2");
  EXPECT_EQ(listItems().size(), 1000u);
  pm::WindowView v;
  pm::queryWindowView(list_, &v);
  ASSERT_EQ(v.selected.size(), 1u);
  EXPECT_EQ(listItems()[static_cast<size_t>(v.selected[0])], "Letter 2");
}

TEST_F(FileImport, ANumberedNameAlreadyTakenAsksForAnotherName) {
  openModule({{"Letter 2", "from an earlier import"}});
  std::string path = putFile("Letter", std::string(L + 10, 'q'));
  Person person([] {
    HWND dlg = 0;
    for (HWND top : pm::queryChildren(HWND_DESKTOP)) {
      pm::WindowView v;
      if (pm::queryWindowView(top, &v) && v.dialogId == 9 && v.visible) dlg = top;
    }
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(pm::inputText(WinWindowFromID(dlg, 665), "Answer"));
    EXPECT_TRUE(pm::inputClick(WinWindowFromID(dlg, 1)));
  });
  EXPECT_GT(dropImport(path), 0);
  std::vector<Slot> got = slots();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[1].name, "Answer 1");
  EXPECT_EQ(got[2].name, "Answer 2");
}

TEST_F(FileImport, AFileThatCannotBeReadIsReportedAndNothingIsImported) {
  openModule({{"Older", "kept"}});
  std::filesystem::create_directories(dir_ / "folder");
  for (std::string path :
       {(dir_ / "missing.txt").string(), (dir_ / "folder").string() + "/", (dir_ / "folder").string()}) {
    SCOPED_TRACE(path);
    Person person([] {
      auto log = pm::messageBoxLog();
      ASSERT_FALSE(log.empty());
      EXPECT_EQ(log.back().title, "Error ...");
      EXPECT_EQ(log.back().text, "The file could NOT be read! Nothing was imported.");
      EXPECT_TRUE(pm::inputKey(0, pm::keyChar(13), pm::virtualKey(VK_NEWLINE)));
    });
    EXPECT_EQ(dropImport(path), 0);
    EXPECT_EQ(slots().size(), 1u);
  }
}

// The text of a file in UTF-16 little-endian with its byte order mark.
std::string utf16le(const std::u16string& text) {
  std::string out = "\xFF\xFE";
  for (char16_t c : text) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  return out;
}

// The message boxes a person answers in turn: title, text and the key.
struct Answer {
  const char* title;
  std::string text;
  char key;
};

Person answering(std::vector<Answer> answers) {
  return Person([answers] {
    for (const Answer& a : answers) {
      Person::waitForInput();
      auto log = pm::messageBoxLog();
      ASSERT_FALSE(log.empty());
      EXPECT_EQ(log.back().title, a.title);
      EXPECT_EQ(log.back().text, a.text);
      if (a.key == '\r')
        EXPECT_TRUE(pm::inputKey(0, pm::keyChar(13), pm::virtualKey(VK_NEWLINE)));
      else
        EXPECT_TRUE(pm::inputKey(0, pm::keyChar(a.key)));
    }
  });
}

TEST_F(FileImport, FilesOfEveryEncodingBecomeTheModulesTextOrAreRefusedWithTheCharactersNamed) {
  const std::string utf8 = "Caf\xC3\xA9 na\xC3\xAFve\n\xE2\x82\xAC 5";  // "Café naïve", "€ 5"
  const std::string inUtf8Module = "Caf\xC3\xA9 na\xC3\xAFve\r\n\xE2\x82\xAC 5";
  const std::string cp1252 = "Caf\xE9 na\xEFve\n\x80 5";
  const std::string legacy = "The file is not UTF-8 text: it is read as Code page 850. Import it so?";
  enum class Kind { Utf8, Cp850, Cp1252 };
  struct Case {
    const char* what;
    std::string file;
    Kind module;
    std::vector<Answer> answers;
    std::string text;  // the record's bytes; none imported when empty
  };
  const Case cases[] = {
      {"UTF-8", utf8, Kind::Utf8, {}, inUtf8Module},
      {"UTF-8 with its byte order mark", "\xEF\xBB\xBF" + utf8, Kind::Utf8, {}, inUtf8Module},
      {"UTF-16LE with its byte order mark",
       utf16le(u"Caf\u00E9 na\u00EFve\n\u20AC 5"),
       Kind::Utf8,
       {},
       inUtf8Module},
      // Taken as code page 850 once the user agrees, each byte a character.
      {"Windows-1252 into a UTF-8 module",
       cp1252,
       Kind::Utf8,
       {{"Attention!", legacy, 'y'}},
       pm::crlfLineEnds(pm::toUtf8(cp1252, pm::TextEncoding::Cp850))},
      {"Windows-1252 not wanted so", cp1252, Kind::Utf8, {{"Attention!", legacy, 'n'}}, ""},
      {"Windows-1252 into a Windows-1252 module",
       cp1252,
       Kind::Cp1252,
       {{"Attention!", "The file is not UTF-8 text: it is read as Windows-1252. Import it so?", 'y'}},
       "Caf\xE9 na\xEFve\r\n\x80 5"},
      {"code page 850 into a code page 850 module",
       "Caf\x82\rna\x8Bve\n",
       Kind::Cp850,
       {{"Attention!", legacy, 'y'}},
       "Caf\x82\r\nna\x8Bve\r\n"},
      {"UTF-8 into a code page 850 module",
       "Caf\xC3\xA9\nna\xC3\xAFve",
       Kind::Cp850,
       {},
       "Caf\x82\r\nna\x8Bve"},
      {"a character code page 850 cannot store",
       utf8 + "\n\xE6\x9D\xB1",
       Kind::Cp850,
       {{"Error ...",
         "The file cannot be imported: the data file keeps its text in Code page 850, which cannot store "
         "\"\xE2\x82\xAC\" (U+20AC) at line 2, column 1, \"\xE6\x9D\xB1\" (U+6771) at line 3, column 1. "
         "Nothing was imported.",
         '\r'}},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<fixture::Rec> recs;
    if (c.module == Kind::Cp850) recs.push_back({"Older", "ol\x82"});  // é in code page 850
    openModule(recs);
    forgetModuleEncodings();
    if (c.module == Kind::Cp1252)
      setModuleEncoding(currentModule().datFile.c_str(), pm::TextEncoding::Cp1252);
    std::string path = putFile("note.txt", c.file);
    if (c.answers.empty()) {
      dropImport(path);
    } else {
      Person person = answering(c.answers);
      dropImport(path);
    }
    std::vector<Slot> got = slots();
    ASSERT_EQ(got.size(), recs.size() + (c.text.empty() ? 0 : 1));
    if (!c.text.empty()) EXPECT_EQ(got.back().text, c.text);
  }
}

TEST_F(FileImport, NamesComeFromUtf8FileNamesInTheModulesEncodingNeverCutInsideACharacter) {
  struct Case {
    const char* what;
    std::string file;
    bool codePage;     // into a module of code page 850
    std::string name;  // the record's name as stored
  };
  const Case cases[] = {
      {"into a UTF-8 module", "Caf\xC3\xA9 meeting.txt", false, "Caf\xC3\xA9 meeting.txt"},
      {"into a code page 850 module", "Caf\xC3\xA9 meeting.txt", true, "Caf\x82 meeting.txt"},
      {"a two-byte character over the 39th byte", std::string(38, 'n') + "\xC3\xA9", false,
       std::string(38, 'n')},
      {"the same in a code page, one byte", std::string(38, 'n') + "\xC3\xA9", true,
       std::string(38, 'n') + "\x82"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<fixture::Rec> recs;
    if (c.codePage) recs.push_back({"Older", "ol\x82"});
    openModule(recs);
    forgetModuleEncodings();
    EXPECT_GT(dropImport(putFile(c.file, "text")), -1);
    std::vector<Slot> got = slots();
    ASSERT_EQ(got.size(), recs.size() + 1);
    EXPECT_EQ(got.back().name, c.name);
    EXPECT_EQ(got.back().header, c.name);
  }

  // A name the module cannot store: the user is told and names the record.
  openModule({{"Older", "ol\x82"}});
  forgetModuleEncodings();
  std::string path = putFile("\xE6\x9D\xB1\xE4\xBA\xAC.txt", "text");
  Person person([] {
    Person::waitForInput();
    auto log = pm::messageBoxLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().text,
              "The file's name holds \"\xE6\x9D\xB1\" (U+6771), which the data file's Code page 850 cannot "
              "store: please give the record a name.");
    EXPECT_TRUE(pm::inputKey(0, pm::keyChar(13), pm::virtualKey(VK_NEWLINE)));
    Person::waitForInput();
    HWND dlg = 0;
    for (HWND top : pm::queryChildren(HWND_DESKTOP)) {
      pm::WindowView v;
      if (pm::queryWindowView(top, &v) && v.dialogId == 80 && v.visible) dlg = top;
    }
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(pm::inputText(WinWindowFromID(dlg, 81), "Tokyo"));
    EXPECT_TRUE(pm::inputClick(WinWindowFromID(dlg, 82)));
  });
  EXPECT_GT(dropImport(path), 0);
  EXPECT_EQ(slots().back().name, "Tokyo");
}

TEST_F(FileImport, APieceOfMultiByteTextWithoutLineEndsEndsAtACharacter) {
  openModule({});
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "\xC3\xA9";  // 40000 bytes, no line end
  EXPECT_GT(dropImport(putFile("accents.txt", text)), 0);
  std::vector<Slot> got = slots();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].text.size(), L - 2);  // the last byte would halve a character
  std::string joined;
  for (const Slot& s : got) {
    EXPECT_TRUE(pm::isValidUtf8(s.text));
    EXPECT_GE(bytesLeftInEditor(s.text), 0);
    joined += s.text;
  }
  EXPECT_TRUE(joined == text);
}

}  // namespace
