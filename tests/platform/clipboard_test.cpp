#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/headless/headless_driver.h"
#include "platform/pm_win.h"

namespace {

class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override { pm::headlessDriver().clearRecords(); }
  void TearDown() override { pm::headlessDriver().clearRecords(); }

  static ULONGPTR text(const char* s) { return reinterpret_cast<ULONGPTR>(s); }
  static const char* query() { return reinterpret_cast<const char*>(WinQueryClipbrdData(0, CF_TEXT)); }
};

TEST_F(ClipboardTest, TextGoesThroughTheDriver) {
  ASSERT_TRUE(WinOpenClipbrd(0));
  EXPECT_EQ(query(), nullptr);
  EXPECT_TRUE(WinEmptyClipbrd(0));
  EXPECT_TRUE(WinSetClipbrdData(0, text("first line\r\nsecond"), CF_TEXT, CFI_POINTER));
  ASSERT_NE(query(), nullptr);
  EXPECT_STREQ(query(), "first line\r\nsecond");
  EXPECT_FALSE(WinSetClipbrdData(0, text("x"), CF_TEXT + 1, CFI_POINTER));
  EXPECT_FALSE(WinSetClipbrdData(0, 0, CF_TEXT, CFI_POINTER));
  EXPECT_TRUE(WinCloseClipbrd(0));

  std::string seen;
  EXPECT_TRUE(pm::headlessDriver().clipboardText(&seen));
  EXPECT_EQ(seen, "first line\r\nsecond");

  ASSERT_TRUE(WinOpenClipbrd(0));
  EXPECT_TRUE(WinEmptyClipbrd(0));
  EXPECT_EQ(query(), nullptr);
  EXPECT_TRUE(WinCloseClipbrd(0));
}

TEST_F(ClipboardTest, QueriedTextStaysValidUntilTheClipboardCloses) {
  ASSERT_TRUE(WinOpenClipbrd(0));
  ASSERT_TRUE(WinSetClipbrdData(0, text("old"), CF_TEXT, CFI_POINTER));
  const char* old = query();
  EXPECT_EQ(query(), old);  // the same text, the same pointer
  ASSERT_TRUE(WinSetClipbrdData(0, text("new"), CF_TEXT, CFI_POINTER));
  EXPECT_STREQ(query(), "new");
  EXPECT_STREQ(old, "old");
  EXPECT_TRUE(WinCloseClipbrd(0));
}

TEST_F(ClipboardTest, CallsNeedTheClipboardOpenOnTheThread) {
  EXPECT_FALSE(WinCloseClipbrd(0));
  EXPECT_FALSE(WinSetClipbrdData(0, text("x"), CF_TEXT, CFI_POINTER));
  EXPECT_EQ(query(), nullptr);
  EXPECT_FALSE(WinEmptyClipbrd(0));

  // Openings nest: the clipboard stays open until the outer close.
  ASSERT_TRUE(WinOpenClipbrd(0));
  ASSERT_TRUE(WinOpenClipbrd(0));
  EXPECT_TRUE(WinCloseClipbrd(0));
  EXPECT_TRUE(WinSetClipbrdData(0, text("nested"), CF_TEXT, CFI_POINTER));
  EXPECT_TRUE(WinCloseClipbrd(0));
  EXPECT_FALSE(WinCloseClipbrd(0));
}

TEST_F(ClipboardTest, AnotherThreadWaitsUntilTheLastClose) {
  std::mutex mutex;
  std::vector<std::string> events;
  auto note = [&](const char* event) {
    std::lock_guard lock(mutex);
    events.push_back(event);
  };

  ASSERT_TRUE(WinOpenClipbrd(0));
  ASSERT_TRUE(WinOpenClipbrd(0));
  std::thread other([&] {
    EXPECT_TRUE(WinOpenClipbrd(0));
    note("other opened");
    EXPECT_STREQ(query(), "from main");
    EXPECT_TRUE(WinCloseClipbrd(0));
  });
  EXPECT_TRUE(WinSetClipbrdData(0, text("from main"), CF_TEXT, CFI_POINTER));
  EXPECT_TRUE(WinCloseClipbrd(0));
  note("main closing");
  EXPECT_TRUE(WinCloseClipbrd(0));
  other.join();
  EXPECT_EQ(events, (std::vector<std::string>{"main closing", "other opened"}));
}

}  // namespace
