// The loaders that fill a list box, and the store's messages to the user.
#include "services/module_load.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include "../store/module_builder.h"
#include "platform/display/input.h"
#include "platform/display/view.h"
#include "platform/pm.h"
#include "store/fixed_string.h"
#include "store/module_list.h"
#include "store/record_store.h"

using namespace fixture;

namespace {

// Answers the next message box with a key once the program waits for input.
class Answer {
 public:
  // The thread starts at once, so an Answer has to exist before the call that opens the box: that
  // call blocks until the key arrives. If the program is not idle within 20 seconds, the thread
  // ends without pressing anything.
  Answer(USHORT ch, USHORT vk)
      : thread_([ch, vk] {
          ASSERT_TRUE(pm::waitUntilIdle(std::chrono::seconds(20)));
          EXPECT_TRUE(pm::inputKey(0, pm::keyChar(ch), pm::virtualKey(vk)));
        }) {}
  // Joining here means that leaving the enclosing braces guarantees the key was sent, or the wait
  // failed, before the results are checked.
  ~Answer() { thread_.join(); }
  // Returns by value although the std::thread member rules out a copy: the object is built
  // directly in the caller's variable, so there is one thread and one join.
  static Answer enter() { return Answer(13, VK_NEWLINE); }

 private:
  std::thread thread_;
};

class IndexLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    hab_ = WinInitialize(0);
    hmq_ = WinCreateMsgQueue(hab_, 0);
    list_ = WinCreateWindow(HWND_DESKTOP, WC_LISTBOX, "", WS_VISIBLE, 0, 0, 200, 100, HWND_DESKTOP, HWND_TOP,
                            1000, nullptr, nullptr);
    ASSERT_NE(list_, NULLHANDLE);
    // A known starting length; a test can then tell whether a load replaced it or left it alone.
    m_->FIXEDLEN = 30000;
    pm::clearBeepLog();
    // The message box log is not cleared between tests, so its size is kept as a mark and boxes()
    // returns what came later.
    boxes_ = pm::messageBoxLog().size();
  }
  void TearDown() override {
    // Taken down in the reverse order of SetUp: the window needs the queue, and the queue needs
    // the anchor block.
    WinDestroyWindow(list_);
    WinDestroyMsgQueue(hmq_);
    WinTerminate(hab_);
  }

  std::vector<std::string> items() {
    std::vector<std::string> out;
    int n = SHORT1FROMMR(WinSendMsg(list_, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
    for (int i = 0; i < n; ++i) {
      char text[NAMELEN];
      // The first parameter carries the item number in its low half and the buffer size in its
      // high half, so a long name is cut to fit text.
      WinSendMsg(list_, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(i), sizeof text), MPFROMP(text));
      out.emplace_back(text);
    }
    return out;
  }
  // The message boxes shown since the test began.
  std::vector<pm::MessageBoxRecord> boxes() {
    auto log = pm::messageBoxLog();
    return std::vector<pm::MessageBoxRecord>(log.begin() + static_cast<long>(boxes_), log.end());
  }
  // True if any beep since the log was cleared has exactly this pitch and length; it tells neither
  // how many there were nor in what order.
  bool beeped(ULONG frequency, ULONG duration) {
    for (const auto& b : pm::beepLog()) {
      if (b.frequency == frequency && b.duration == duration) return true;
    }
    return false;
  }
  // The file name is fixed, so a second call within one test replaces the first module.
  std::string module(const std::vector<Rec>& recs, unsigned len = 1000, int stored = -1) {
    std::string path = dir_.file("notes.QNB");
    writeFile(path, buildModule(len, recs, stored));
    return path;
  }
  // Expects exactly one box since the mark, so a test that fails several loads must move boxes_
  // and clear the beep log before each. A failed ASSERT here leaves this helper, not the calling
  // test.
  void expectCannotOpen() {
    auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "data file could NOT be opened!");
    EXPECT_EQ(shown[0].title, "Error ...");
    EXPECT_EQ(shown[0].style, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_TRUE(beeped(1000, 1500));
  }

  TempDir dir_;
  HAB hab_ = 0;
  HMQ hmq_ = 0;
  HWND list_ = 0;
  std::size_t boxes_ = 0;
  std::unique_ptr<Module> m_ = std::make_unique<Module>();
};

TEST_F(IndexLoad, InitLoadIndexFillsTheListSortedAndNumbersTheEntries) {
  Bytes b = buildModule(4000, {{"Shopping", "a"}, {"agenda", "b"}, {"Recipe", "c"}});
  DAT e = entryAt(b, 2);
  e.posIndex = -1;  // written by a copy
  putEntry(b, 2, e);
  std::string path = dir_.file("notes.QNB");
  writeFile(path, b);

  ASSERT_EQ(initLoad_index(list_, path.c_str(), *m_), 1);
  // The order ignores case: by plain byte values agenda would come last, since 'a' (97) is greater
  // than 'S' (83).
  EXPECT_EQ(items(), (std::vector<std::string>{"agenda", "Recipe", "Shopping"}));
  EXPECT_EQ(m_->FIXEDLEN, 4000u);
  // The entry stored as -1 is renumbered in memory alone; the byte comparison at the end shows
  // that the file still has the -1.
  EXPECT_EQ(m_->recIndex[2].posIndex, 2);
  // A list left with updating off would not repaint, so the load has to leave it on.
  EXPECT_TRUE(WinIsWindowUpdateEnabled(list_));
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(readFile(path), b);  // loading writes nothing
}

TEST_F(IndexLoad, InitLoadIndexEdgeCasesOfTheIndex) {
  Bytes hole = buildModule(1000, {{"A", ""}, {"B", ""}});
  DAT e0 = entryAt(hole, 0);
  // An empty name ends the index: B still stands in the second entry, yet the list is expected to
  // stay empty.
  e0.recName[0] = '\0';
  putEntry(hole, 0, e0);
  struct {
    const char* what;
    Bytes bytes;
    std::vector<std::string> names;
    unsigned len;
  } cases[] = {
      {"length 0", buildModule(30000, {{"Only", ""}}, 0), {"Only"}, 30000},
      {"negative length", buildModule(30000, {}, -1), {}, 30000},
      {"first name empty", hole, {}, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = dir_.file("edge.QNB");
    writeFile(path, c.bytes);
    // None of the cases expects 4000, so a matching FIXEDLEN afterwards must have been set by this
    // load and not left over from the previous round.
    m_->FIXEDLEN = 4000;
    ASSERT_EQ(initLoad_index(list_, path.c_str(), *m_), 1);
    EXPECT_EQ(items(), c.names);
    EXPECT_EQ(m_->FIXEDLEN, c.len);
    // The first entry's alIndex carries the record length for the whole module; 30000 still fits
    // the signed 16-bit field, whose top is 32767.
    EXPECT_EQ(m_->recIndex[0].alIndex, static_cast<int16_t>(c.len));
  }
  // The stored 0 becomes 30000 with the next save.
  writeFile(dir_.file("edge.QNB"), buildModule(30000, {{"Only", ""}}, 0));
  ASSERT_EQ(initLoad_index(list_, dir_.file("edge.QNB").c_str(), *m_), 1);
  ASSERT_EQ(saveIndex(*m_), 1);
  EXPECT_EQ(entryAt(readFile(dir_.file("edge.QNB")), 0).alIndex, 30000);
}

TEST_F(IndexLoad, InitLoadIndexCreatesAMissingModuleWithTheLengthInEffect) {
  std::string path = dir_.file("new.QNB");
  m_->FIXEDLEN = 4000;
  ASSERT_EQ(initLoad_index(list_, path.c_str(), *m_), 1);
  // Creation alone writes no index: the file stays at zero bytes until saveIndex, while the length
  // in effect already stands in the first entry in memory.
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  EXPECT_TRUE(items().empty());
  EXPECT_EQ(m_->FIXEDLEN, 4000u);
  EXPECT_EQ(m_->recIndex[0].alIndex, 4000);
  // Its first save writes the index.
  ASSERT_EQ(saveIndex(*m_), 1);
  Bytes b = readFile(path);
  // The module has no records, so these 44000 bytes are the index alone.
  ASSERT_EQ(b.size(), 44000u);
  EXPECT_EQ(entryAt(b, 0).alIndex, 4000);
}

TEST_F(IndexLoad, DamagedModuleIsReportedAndLeftAlone) {
  // The stored length, 31000, is what makes this module damaged; its record is intact and must
  // survive the refused load.
  std::string path = module({{"Kept", "safe"}}, 1000, 31000);
  Bytes before = readFile(path);
  // Neither the fixture's 30000 nor a length from the file, so finding 4000 afterwards shows that
  // the failed load did not touch it.
  m_->FIXEDLEN = 4000;
  {
    Answer ok = Answer::enter();
    EXPECT_EQ(initLoad_index(list_, path.c_str(), *m_), 0);
  }
  expectCannotOpen();
  EXPECT_TRUE(items().empty());
  EXPECT_EQ(m_->FIXEDLEN, 4000u);
  // A failed load leaves an empty index, so no entries of an earlier module can be taken for this
  // one's.
  EXPECT_EQ(countRecords(m_->recIndex), 0);
  EXPECT_EQ(readFile(path), before);
}

TEST_F(IndexLoad, UnreadableModuleIsNeverTruncated) {
  // A path that exists but cannot be read as a module (a directory here):
  // it is reported, not "created" empty over what is there.
  std::filesystem::create_directory(dir_.file("odd.QNB"));
  {
    Answer ok = Answer::enter();
    EXPECT_EQ(initLoad_index(list_, dir_.file("odd.QNB").c_str(), *m_), 0);
  }
  expectCannotOpen();
  // Creating is meant for a path where nothing exists; here something does, and it must still be
  // the same directory.
  EXPECT_TRUE(std::filesystem::is_directory(dir_.file("odd.QNB")));
}

TEST_F(IndexLoad, LoadIndexLoadsWithoutTheList) {
  std::string path = module({{"One", "1"}, {"Two", "2"}}, 2000);
  // A marker item: it is still alone in the list afterwards, which shows that loadIndex neither
  // clears nor fills the list.
  WinSendMsg(list_, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP("other"));
  ASSERT_EQ(loadIndex(list_, path.c_str(), *m_), 1);
  EXPECT_EQ(m_->FIXEDLEN, 2000u);
  EXPECT_STREQ(m_->recIndex[1].recName, "Two");
  EXPECT_EQ(items(), std::vector<std::string>{"other"});
  EXPECT_TRUE(boxes().empty());
}

TEST_F(IndexLoad, LoadIndexOfAMissingOrDamagedModule) {
  // 30001 is one above 30000, the largest length these tests load successfully, so this checks the
  // edge of the accepted range.
  std::string damaged = module({{"One", "1"}}, 1000, 30001);
  for (const std::string& path : {dir_.file("missing.QNB"), damaged}) {
    SCOPED_TRACE(path);
    // Planted so that the empty name checked below must come from the failed load clearing the
    // index.
    std::strcpy(m_->recIndex[0].recName, "stale");
    m_->FIXEDLEN = 4000;
    // expectCannotOpen wants exactly one box and one matching beep per round, so both marks start
    // afresh.
    boxes_ = pm::messageBoxLog().size();
    pm::clearBeepLog();
    {
      Answer ok = Answer::enter();
      EXPECT_EQ(loadIndex(list_, path.c_str(), *m_), 0);
    }
    expectCannotOpen();
    EXPECT_EQ(m_->recIndex[0].recName[0], '\0');
    EXPECT_EQ(m_->FIXEDLEN, 4000u);
  }
  // Unlike initLoad_index, loadIndex does not create a missing module.
  EXPECT_FALSE(std::filesystem::exists(dir_.file("missing.QNB")));
}

TEST_F(IndexLoad, InitLoadIsReadOnly) {
  // Holds two things a load could put right, a stored length of 0 and a position of -1. initLoad
  // corrects the length in memory, leaves the position and writes neither back.
  Bytes b = buildModule(30000, {{"Zeta", ""}, {"alpha", ""}}, 0);
  DAT e = entryAt(b, 1);
  e.posIndex = -1;
  putEntry(b, 1, e);
  std::string path = dir_.file("ro.QNB");
  writeFile(path, b);
  ASSERT_EQ(initLoad(list_, path.c_str(), *m_), 1);
  EXPECT_EQ(items(), (std::vector<std::string>{"alpha", "Zeta"}));
  EXPECT_EQ(m_->recIndex[1].posIndex, -1);  // not renumbered
  EXPECT_EQ(m_->FIXEDLEN, 30000u);
  EXPECT_EQ(m_->recIndex[0].alIndex, 30000);
  EXPECT_EQ(readFile(path), b);
}

TEST_F(IndexLoad, DeleteRecAsksAboutTheEntry) {
  std::string path = module({{"Note 1", ""}, {"Meeting notes", ""}});
  ASSERT_EQ(loadIndex(list_, path.c_str(), *m_), 1);
  {
    Answer no = Answer::enter();  // No is the default button
    // Enter picks No, which gives -1, the same result as an entry that does not exist.
    EXPECT_EQ(deleteRec(list_, *m_, 1), -1);
  }
  {
    Answer yes('y', 0);
    EXPECT_EQ(deleteRec(list_, *m_, 1), 1);
  }
  // No Answer is running here, so a question would block the test; the count of two boxes below
  // confirms that none appeared.
  EXPECT_EQ(deleteRec(list_, *m_, 1000), -1);  // no such entry: nothing asked
  auto shown = boxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].answer, MBID_YES);
  EXPECT_EQ(shown[0].text, "Are you sure you want to delete 'Meeting notes' ?");
  EXPECT_EQ(shown[0].title, "Are You Sure ...");
  EXPECT_EQ(shown[0].style, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
  EXPECT_EQ(shown[0].answer, MBID_NO);
}

TEST_F(IndexLoad, FileErrorMessages) {
  {
    Answer ok = Answer::enter();
    fileErrorMsg(list_, FileAccess::Write);
  }
  {
    Answer ok = Answer::enter();
    fileErrorMsg(list_, FileAccess::Read);
  }
  auto shown = boxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "data file could NOT be written!");
  EXPECT_EQ(shown[1].text, "data file could NOT be read!");
  EXPECT_EQ(shown[0].title, "Error ...");
  // Much shorter than the 1500 of a module that cannot be opened. The log is searched as a whole,
  // so this does not tell which of the two messages beeped.
  EXPECT_TRUE(beeped(1000, 100));
}

TEST_F(IndexLoad, ChkIntegrityQNBReportsAndCleansTheList) {
  copyString(basePath, dir_.path().string());
  std::string kept = module({});
  std::string gone = dir_.file("gone.QNB");
  // The list is a row of PATHLEN-byte slots, the missing module in slot 0 and the existing one in
  // slot 1. The paths are copied without their terminators, which the zero fill supplies.
  Bytes list(QNBFILESIZE, 0);
  std::memcpy(list.data(), gone.data(), gone.size());
  std::memcpy(list.data() + PATHLEN, kept.data(), kept.size());
  writeFile(qnbFilePath(), list);

  EXPECT_EQ(chkIntegrityQNB(list_, kept.c_str()), 1);
  EXPECT_TRUE(boxes().empty());
  {
    Answer ok = Answer::enter();
    // After OK the missing path is dropped and the kept one moves from slot 1 to slot 0, both in
    // qnb and in the file.
    EXPECT_EQ(chkIntegrityQNB(list_, gone.c_str()), -1);
  }
  auto shown = boxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Press OK to correct invalid entry in Search Module list.");
  EXPECT_EQ(shown[0].title, "Can NOT find or load data file!!");
  EXPECT_EQ(std::string(qnb[0].noteText), kept);
  EXPECT_EQ(qnb[1].noteText[0], '\0');
  Bytes after = readFile(qnbFilePath());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(after.data())), kept);
}

using IndexLoadDeathTest = IndexLoad;

TEST_F(IndexLoadDeathTest, ModulesThatCanNeitherBeOpenedNorCreatedEndTheProgram) {
  // The child process runs the test again from the start instead of going on from a bare fork,
  // which matters because the statement below starts a thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The parent folders do not exist, so the module can be neither opened nor created.
  std::string nowhere = dir_.file("no/such/dir/x.QNB");
  // For initLoad a missing file is enough to end the program, even in a folder where it could be
  // created.
  EXPECT_EXIT(initLoad(list_, dir_.file("missing.QNB").c_str(), *m_), ::testing::ExitedWithCode(255), "");
  // This one says so first.
  EXPECT_EXIT(
      {
        Answer ok = Answer::enter();
        initLoad_index(list_, nowhere.c_str(), *m_);
      },
      ::testing::ExitedWithCode(255), "");
  EXPECT_EXIT(newQNBLoad(list_, nowhere.c_str(), 1000), ::testing::ExitedWithCode(255), "");
}

}  // namespace
