// File import as new records, checked on the module's bytes: a table of
// files cut as the import's rule cuts them (against a literal reading of
// the rule, whose empty record at a file's end is left out), the module
// filling up on the way, names too long for their numbers, numbered names
// already taken, and files that cannot be read.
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
#include "records/file_import.h"
#include "resources/resources.h"
#include "services/current_module.h"
#include "services/shell_globals.h"
#include "store/file_pieces.h"
#include "store/fixed_string.h"
#include "services/module_load.h"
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
    hwndMainDlg = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", WS_VISIBLE, 0, 0, 400, 400, 0,
                                  HWND_TOP, 256, &fcd, nullptr);
    list_ = WinCreateWindow(hwndMainDlg, WC_LISTBOX, "", WS_VISIBLE, 0, 0, 200, 200, hwndMainDlg,
                            HWND_TOP, 1000, nullptr, nullptr);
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

TEST_F(FileImport, FilesAreCutAsTheRuleCutsThemWithoutAnEmptyLastRecord) {
  std::string boundary = lines(2 * (L - 200), "\r\n");
  boundary[L - 201] = '\n';  // the first piece ends at its first byte to spare
  boundary.back() = 'x';     // the second is all that is left, L - 200 bytes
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
      {"no line end", std::string(100 * 1024, 'c'), 4},
      {"ends at a piece's end", boundary, 2, true},
      {"ends looking for a line feed", searching, 2, true},
      {"empty", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openModule({{"Older", "kept"}});
    std::string path = putFile("letter.txt", c.bytes);
    std::vector<std::string> expected = literalPieces(c.bytes);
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
      EXPECT_EQ(got[i + 1].text, expected[i]) << name;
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
  // Not half a character of UTF-8; bytes of a single-byte set are kept.
  EXPECT_EQ(pieceName(std::string(36, 'a') + "\xC3\xA9", 1), std::string(36, 'a') + " 1");
  EXPECT_EQ(pieceName(std::string(36, 'a') + "\xE9\xE9", 1), std::string(36, 'a') + "\xE9 1");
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
  for (std::string path : {(dir_ / "missing.txt").string(), (dir_ / "folder").string() + "/",
                           (dir_ / "folder").string()}) {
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

}  // namespace
