// The record windows as a person uses them, checked on the bytes of the
// whole module: Add and Edit change their slot and index entry and nothing
// else, a write the store refuses keeps the window and its text, a copy
// from the View window carries CR LF, and a window's Force Default option
// keeps the saved look off it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../store/module_builder.h"
#include "layer_test_support.h"
#include "modules/record_names.h"
#include "platform/display/headless/headless_driver.h"
#include "platform/display/input.h"
#include "platform/display/view.h"
#include "records/add_record.h"
#include "records/edit_record.h"
#include "records/view_record.h"
#include "resources/resources.h"
#include "services/colors.h"
#include "services/current_module.h"
#include "services/module_load.h"
#include "services/shell_globals.h"
#include "store/fixed_string.h"
#include "store/history.h"
#include "store/record_store.h"
#include "tests/support/sim_io.h"

using namespace testing_pm;

namespace {

constexpr unsigned kLen = 1000;

const std::vector<fixture::Rec> kRecords = {
    {"Shopping list", "Milk\r\nBread"},
    {"Garden plan", "Beans by the shed."},
    {"Book: Dune", "Re-read chapter 3."},
};

// The main window as the record windows see it: list box 1000 in a
// client of the main frame, reloading the list on command 470.
MRESULT mainProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == 470) {
    initLoad_index(WinWindowFromID(hwnd, 1000), currentModule().datFile.c_str(), currentModule());
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void command(HWND dlg, USHORT id) {
  WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

class RecordWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    registerResources();
    scrWid = 1024;
    scrLen = 768;
    defaultPgmData(pgmData, scrWid, scrLen);
    defaultPValue(pValue);
    WW() = 0;
    ASSERT_TRUE(WinRegisterClass(0, "RecordWindowsMain", mainProc, 0, 0));
    FRAMECDATA fcd{sizeof(FRAMECDATA), FCF_TITLEBAR, 0, 256};
    hwndFrame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", WS_VISIBLE, 0, 0, 460, 640, 0, HWND_TOP, 256,
                                &fcd, nullptr);
    hwndMainDlg = WinCreateWindow(hwndFrame, "RecordWindowsMain", "", WS_VISIBLE, 0, 0, 450, 600, hwndFrame,
                                  HWND_TOP, FID_CLIENT, nullptr, nullptr);
    list_ = WinCreateWindow(hwndMainDlg, WC_LISTBOX, "", WS_VISIBLE, 0, 0, 200, 200, hwndMainDlg, HWND_TOP,
                            1000, nullptr, nullptr);
    dir_ = std::filesystem::temp_directory_path() /
           ("quillet-records-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    open((dir_ / "A.QNB").string());
    std::memset(&dataRecs, 0, sizeof dataRecs);
    pm::headlessDriver().clearRecords();
  }

  void TearDown() override {
    setStoreIo(nullptr);
    WinDestroyWindow(hwndFrame);
    std::filesystem::remove_all(dir_);
  }

  // Makes `path` the current module, holding kRecords, loaded in the list.
  void open(const std::string& path, bool write = true) {
    path_ = path;
    if (write) {
      fixture::Bytes bytes = fixture::buildModule(kLen, kRecords);
      std::ofstream(path_, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }
    currentModule().datFile = path_;
    ASSERT_EQ(initLoad_index(list_, currentModule().datFile.c_str(), currentModule()), 1);
  }

  fixture::Bytes fileBytes() const {
    if (sim_) return sim_->file(path_).value_or(fixture::Bytes{});
    std::ifstream in(path_, std::ios::binary);
    return fixture::Bytes(std::istreambuf_iterator<char>(in), {});
  }

  // The module on a simulated disk whose change number `failing` fails.
  void openOnSimulatedDisk() {
    sim_ = std::make_unique<SimIo>(DiskImage{{"/sim/A.QNB", fixture::buildModule(kLen, kRecords)}});
    setStoreIo(sim_.get());
    open("/sim/A.QNB", false);
  }

  // Selects the item and reads its record as the main window's Edit and
  // View do.
  void readRecord(const char* name) {
    choice = static_cast<SHORT>(matchName(hwndMainDlg, name));
    ASSERT_GE(choice, 0);
    WinSendMsg(list_, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(choice)), MPFROMSHORT(TRUE));
    zeroDataRecs(dataRecs.noteText, currentModule().FIXEDLEN);
    nCho = compName(hwndMainDlg, choice);
    ASSERT_EQ(multiRead(currentModule().datFile.c_str(), currentModule().FIXEDLEN, nCho, &dataRecs), 1);
  }

  // The module's bytes with slot k and entry k holding a record.
  fixture::Bytes withRecord(fixture::Bytes module, int k, int16_t indx, const char* name,
                            const std::string& text) const {
    module.resize(std::max<size_t>(module.size(), static_cast<size_t>(slotOffset(kLen, k + 1))));
    DAT entry = fixture::entryAt(module, k);
    entry.posIndex = static_cast<int16_t>(k);
    copyString(entry.recName, name);
    fixture::putEntry(module, k, entry);
    Samp header{};
    header.indx = indx;
    copyString(header.noteName, name);
    uint8_t* slot = module.data() + slotOffset(kLen, k);
    std::memcpy(slot, &header, sizeof header);
    std::memset(slot + SLOTHEADER, 0, kLen);
    std::memcpy(slot + SLOTHEADER, text.data(), text.size());
    return module;
  }

  QueueScope queue_;
  HWND list_ = 0;
  std::filesystem::path dir_;
  std::string path_;
  std::unique_ptr<SimIo> sim_;
};

TEST_F(RecordWindows, AddWritesTheNextSlotAndEntryAndNothingElse) {
  fixture::Bytes before = fileBytes();
  dataRecs.indx = 7;
  Person person([] {
    HWND dlg = shownDialog(2);
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(pm::inputText(WinWindowFromID(dlg, 102), "Pie\n"));
    Person::waitForInput();
    EXPECT_TRUE(pm::inputText(WinWindowFromID(dlg, 402), "Flour\nButter"));
    EXPECT_TRUE(pm::inputClick(WinWindowFromID(dlg, 403)));
  });
  ASSERT_TRUE(addRec(hwndMainDlg));
  EXPECT_EQ(fileBytes(), withRecord(before, 3, 7, "Pie", "Flour\r\nButter"));
  EXPECT_STREQ(currentModule().recIndex[3].recName, "Pie");
  EXPECT_EQ(currentModule().recIndex[3].posIndex, 3);
}

TEST_F(RecordWindows, EditRewritesItsOwnSlotAndEntryAndNothingElse) {
  fixture::Bytes before = fileBytes();
  readRecord("Garden plan");
  Person person([] {
    HWND dlg = shownDialog(3);
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(pm::inputKey(WinWindowFromID(dlg, 502), pm::KeyChar::None, pm::virtualKey(VK_END),
                             pm::keyFlags(KC_CTRL)));
    EXPECT_TRUE(pm::inputText(WinWindowFromID(dlg, 502), "\nPeas."));
    EXPECT_TRUE(pm::inputKey(WinWindowFromID(dlg, 501), pm::KeyChar::None, pm::virtualKey(VK_END)));
    EXPECT_TRUE(pm::inputText(WinWindowFromID(dlg, 501), " 2024"));
    EXPECT_TRUE(pm::inputClick(WinWindowFromID(dlg, 503)));
  });
  ASSERT_TRUE(editRec(hwndMainDlg));
  EXPECT_EQ(fileBytes(), withRecord(before, 1, 1, "Garden plan 2024", "Beans by the shed.\r\nPeas."));
}

TEST_F(RecordWindows, AWriteTheStoreRefusesKeepsTheWindowAndWhatWasTyped) {
  openOnSimulatedDisk();
  fixture::Bytes before = fileBytes();
  DAT indexBefore[MAXRECS];
  std::memcpy(indexBefore, currentModule().recIndex, sizeof currentModule().recIndex);
  readRecord("Book: Dune");
  // The module has its history already: the write that fails is the
  // change's own.
  ASSERT_EQ(setHistoryLimits("/sim/A.QNB", HistoryLimits{}), 1);
  sim_->failAt(sim_->points() + 1);
  Person person([] {
    HWND dlg = shownDialog(3);
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(pm::inputText(WinWindowFromID(dlg, 502), "Typed. "));
    EXPECT_TRUE(pm::inputClick(WinWindowFromID(dlg, 503)));
    Person::waitForInput();
    auto log = pm::messageBoxLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().text, "data file could NOT be written!");
    EXPECT_TRUE(pm::inputKey(0, pm::keyChar(13), pm::virtualKey(VK_NEWLINE)));
    Person::waitForInput();
    EXPECT_TRUE(viewOf(dlg).visible);
    EXPECT_EQ(viewOf(WinWindowFromID(dlg, 502)).editText, "Typed. Re-read chapter 3.");
    EXPECT_TRUE(pm::inputClick(WinWindowFromID(dlg, 504)));
  });
  EXPECT_FALSE(editRec(hwndMainDlg));
  EXPECT_EQ(fileBytes(), before);
  EXPECT_EQ(std::memcmp(indexBefore, currentModule().recIndex, sizeof currentModule().recIndex), 0);

  // The Add window the same way: the list and the index stay as they were.
  sim_->failAt(sim_->points() + 1);
  Person adder([] {
    HWND dlg = shownDialog(2);
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(pm::inputText(WinWindowFromID(dlg, 102), "New one"));
    EXPECT_TRUE(pm::inputClick(WinWindowFromID(dlg, 403)));
    Person::waitForInput();
    EXPECT_TRUE(pm::inputKey(0, pm::keyChar(13), pm::virtualKey(VK_NEWLINE)));
    Person::waitForInput();
    EXPECT_EQ(viewOf(WinWindowFromID(dlg, 102)).editText, "New one");
    EXPECT_TRUE(pm::inputClick(WinWindowFromID(dlg, 404)));
  });
  EXPECT_FALSE(addRec(hwndMainDlg));
  EXPECT_EQ(fileBytes(), before);
  EXPECT_EQ(currentModule().recIndex[3].recName[0], '\0');
}

// Another program changed the module while the record was open, and the
// list was loaded afresh: the record is written where its name now stands,
// or, when it is gone, added as a new record.
TEST_F(RecordWindows, ARecordMovedByAnotherProgramIsWrittenWhereItNowIs) {
  readRecord("Book: Dune");
  const std::vector<fixture::Rec> moved = {{"Book: Dune", "Re-read chapter 3."},
                                           {"Garden plan", "Beans by the shed."}};
  std::string path = path_;
  Person person([path, moved] {
    HWND dlg = shownDialog(3);
    ASSERT_TRUE(dlg);
    fixture::Bytes bytes = fixture::buildModule(kLen, moved);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    command(hwndMainDlg, 470);
    EXPECT_TRUE(pm::inputText(WinWindowFromID(dlg, 502), "Moved. "));
    EXPECT_TRUE(pm::inputClick(WinWindowFromID(dlg, 503)));
  });
  ASSERT_TRUE(editRec(hwndMainDlg));
  fixture::Bytes expected =
      withRecord(fixture::buildModule(kLen, moved), 0, 2, "Book: Dune", "Moved. Re-read chapter 3.");
  EXPECT_EQ(fileBytes(), expected);

  // Gone: the text is saved as a new record, and the user told.
  readRecord("Garden plan");
  const std::vector<fixture::Rec> gone = {{"Book: Dune", "Moved. Re-read chapter 3."}};
  Person other([path, gone] {
    HWND dlg = shownDialog(3);
    ASSERT_TRUE(dlg);
    fixture::Bytes bytes = fixture::buildModule(kLen, gone);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    command(hwndMainDlg, 470);
    EXPECT_TRUE(pm::inputClick(WinWindowFromID(dlg, 503)));
    Person::waitForInput();
    auto log = pm::messageBoxLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(
        log.back().text,
        "This record was no longer in the data file: another program removed or renamed it. Your text was "
        "saved as a new record, \"Garden plan\".");
    EXPECT_TRUE(pm::inputKey(0, pm::keyChar(13), pm::virtualKey(VK_NEWLINE)));
  });
  EXPECT_TRUE(editRec(hwndMainDlg));
  EXPECT_EQ(fileBytes(),
            withRecord(fixture::buildModule(kLen, gone), 1, 1, "Garden plan", "Beans by the shed."));
}

TEST_F(RecordWindows, ACopyFromTheViewCarriesCrLf) {
  readRecord("Shopping list");
  Person person([] {
    HWND dlg = shownDialog(440);
    ASSERT_TRUE(dlg);
    command(dlg, 458);
    command(dlg, 444);
    command(dlg, 443);
  });
  viewRec(hwndMainDlg);
  std::string clipboard;
  ASSERT_TRUE(pm::headlessDriver().clipboardText(&clipboard));
  EXPECT_EQ(clipboard, "Milk\r\nBread");
}

TEST_F(RecordWindows, ForceDefaultKeepsTheSavedLookOffTheWindow) {
  ULONG blue = 0x0000FF;
  std::memcpy(pValue + (PV_VIEW + 1) * PV_SLOT, &blue, sizeof blue);
  readRecord("Shopping list");
  for (int forced : {1, 0}) {
    pgm(Setting::ForceView) = forced;
    Person person([forced] {
      HWND dlg = shownDialog(440);
      ASSERT_TRUE(dlg);
      bool coloured = false;
      for (const pm::PresParamView& p : viewOf(WinWindowFromID(dlg, 442)).presParams)
        if (p.id == PP_FOREGROUNDCOLOR) coloured = true;
      EXPECT_EQ(coloured, forced == 0);
      command(dlg, 443);
    });
    viewRec(hwndMainDlg);
  }
}

}  // namespace

namespace {

// A file dropped on the Add editor goes in while it fits the bytes left,
// counted as the record will hold it (a lone line feed takes two).
TEST_F(RecordWindows, ADroppedFileGoesInWhileItFitsTheBytesLeft) {
  auto put = [&](const char* name, const std::string& bytes) {
    std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  };
  std::string fill = put("fill.txt", std::string(kLen - 10, 'a'));
  std::string feeds = put("feeds.txt", "a\nb\nc\nd\n");
  std::string nine = put("nine.txt", "123456789");
  std::string one = put("one.txt", "x");
  Person person([&] {
    HWND dlg = shownDialog(2);
    ASSERT_TRUE(dlg);
    HWND editor = WinWindowFromID(dlg, 402);
    auto left = [&] { return viewOf(WinWindowFromID(dlg, 410)).text; };
    auto refusedWith = [&](const std::string& path, const char* text) {
      EXPECT_TRUE(pm::inputDropFiles(editor, {path}));
      Person::waitForInput();
      auto log = pm::messageBoxLog();
      ASSERT_FALSE(log.empty());
      EXPECT_EQ(log.back().title, "Error ...");
      EXPECT_EQ(log.back().text, text);
      EXPECT_TRUE(pm::inputKey(0, pm::keyChar(13), pm::virtualKey(VK_NEWLINE)));
      Person::waitForInput();
    };
    EXPECT_TRUE(pm::inputDropFiles(editor, {fill}));
    Person::waitForInput();
    EXPECT_EQ(left(), "9");
    // Eight bytes, twelve in the record: the user is told why.
    refusedWith(
        feeds,
        "The file's text takes 12 bytes in the record (its line ends as CR LF): it must be equal to or "
        "less than 9 bytes to import!");
    EXPECT_EQ(left(), "9");
    EXPECT_TRUE(pm::inputDropFiles(editor, {nine}));
    Person::waitForInput();
    EXPECT_EQ(left(), "0");
    EXPECT_EQ(viewOf(editor).editText, std::string(kLen - 10, 'a') + "123456789");
    refusedWith(one, "Record full! Start a new record.");
    EXPECT_TRUE(pm::inputClick(WinWindowFromID(dlg, 404)));
  });
  EXPECT_FALSE(addRec(hwndMainDlg));
}

}  // namespace
