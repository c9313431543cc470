// Records dragged out as files: the file's name cannot leave the program's
// private folder, its bytes are the header and the text, and it lives as
// long as the program that took it may still copy it.
#include "services/file_drag.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "layer_test_support.h"
#include "platform/display/headless/headless_driver.h"
#include "platform/display/input.h"
#include "resources/resources.h"

using namespace testing_pm;

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DragOutNames, ARecordNameStaysInsideTheFolder) {
  const std::pair<const char*, const char*> cases[] = {
      {"Shopping list", "Shopping list"},
      {"Book: Dune", "Book: Dune"},
      {"a/b", "a_b"},
      {"../../etc/passwd", ".__.__etc_passwd"},
      {"..", "._"},
      {".", "_"},
      {"", "_"},
      {"tab\there\nand\x7f", "tab_here_and_"},
      {"Notes...", "Notes._."},
      {"caf\xC3\xA9 \xE9t\xE9", "caf\xC3\xA9 \xE9t\xE9"},
  };
  for (auto [name, file] : cases) EXPECT_EQ(safeFileName(name), file) << name;
}

class DragOutFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    registerResources();
    source_ = WinCreateWindow(HWND_DESKTOP, WC_STATIC, "", WS_VISIBLE, 0, 0, 100, 100, 0, HWND_TOP, 1,
                              nullptr, nullptr);
    pm::headlessDriver().clearRecords();
  }
  void TearDown() override {
    WinDestroyWindow(source_);
    removeDragFolder();
  }

  // Drags the record out; the other program takes it when `taken`.
  DragOutcome drag(const char* name, const char* text, bool taken,
                   pm::TextEncoding encoding = pm::TextEncoding::Utf8) {
    pm::headlessDriver().setDragOutAccepted(taken);
    Person person([] { EXPECT_TRUE(pm::inputDragOutside()); });
    DragOutcome outcome = dragRecordOut(source_, name, text, encoding, &held_);
    pump();
    return outcome;
  }

  QueueScope queue_;
  HWND source_ = 0;
  DragOut held_;
};

TEST_F(DragOutFiles, AFileTakenHoldsHeaderAndTextAndStaysUntilTheNextDrag) {
  ASSERT_EQ(drag("../Shopping", "Milk\r\nBread", true), DragOutcome::Taken);
  std::string folder = dragFolder();
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  auto offers = pm::headlessDriver().dragOuts();
  ASSERT_EQ(offers.size(), 1u);
  ASSERT_EQ(offers[0].size(), 1u);
  std::string file = offers[0][0].path;
  EXPECT_EQ(file, folder + "/.__Shopping");
  EXPECT_EQ(readAll(file), "RECORD NAME : ../Shopping\r\n\r\nMilk\r\nBread");
  // The other program ended the conversation; it may still be copying.
  endDragOut(&held_);
  EXPECT_TRUE(std::filesystem::exists(file));

  // A record of a code page 850 module leaves as UTF-8, under a UTF-8
  // name, every line end CR LF.
  ASSERT_EQ(drag("Caf\x82", "na\x8Bve\nr\x82sum\x82\r", true, pm::TextEncoding::Cp850), DragOutcome::Taken);
  std::string coded = pm::headlessDriver().dragOuts().back()[0].path;
  EXPECT_EQ(coded, folder + "/Caf\xC3\xA9");
  EXPECT_EQ(readAll(coded), "RECORD NAME : Caf\xC3\xA9\r\n\r\nna\xC3\xAFve\r\nr\xC3\xA9sum\xC3\xA9\r\n");
  EXPECT_FALSE(std::filesystem::exists(file));
  endDragOut(&held_);

  // The next drag removes it; a drag nobody takes leaves nothing.
  ASSERT_EQ(drag("Garden", "Beans", false), DragOutcome::NotTaken);
  EXPECT_FALSE(std::filesystem::exists(coded));
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  removeDragFolder();
  EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(DragOutFiles, TheFolderIsPrivateToTheRunUnderTheRuntimeDirectory) {
  std::filesystem::path runtime =
      std::filesystem::temp_directory_path() / ("quillet-runtime-" + std::to_string(::getpid()));
  std::filesystem::create_directories(runtime);
  const char* before = std::getenv("XDG_RUNTIME_DIR");
  std::string saved = before ? before : "";
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  removeDragFolder();
  std::string folder = dragFolder();
  EXPECT_EQ(std::filesystem::path(folder).parent_path(), runtime);
  EXPECT_NE(std::filesystem::path(folder).filename().string().find("quillet-drag-"), std::string::npos);
  removeDragFolder();
  if (before)
    ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else
    ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_TRUE(std::filesystem::is_empty(runtime));
  std::filesystem::remove_all(runtime);
}

}  // namespace
