// The layer's own windows, drawn like any other: the file dialog and the
// help window. Their screenshots go to the build directory.
#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <atomic>
#include <cstring>

#include "platform/display/qt/top_window.h"
#include "platform/display/qt/window_mirror.h"
#include "qt_test_support.h"

namespace testing_qt {
namespace {

pm::qt::TopMirror* activeTop() { return driver().windows().topOf(pm::queryActiveWindow()); }

TEST(LayerDialogs, FileDialogShowsTheFolderAndEndsOnEscape) {
  ProgramThread program;
  std::atomic<LONG> result{-1};
  program.post([&] {
    FILEDLG fd{};
    fd.cbSize = sizeof fd;
    fd.fl = FDS_OPEN_DIALOG | FDS_CENTER;
    fd.pszTitle = const_cast<PSZ>("Open a Module");
    std::string start = std::string(QUILLET_SOURCE_DIR) + "/tests/qt/*.cpp";
    std::strncpy(fd.szFullFile, start.c_str(), sizeof fd.szFullFile - 1);
    WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &fd);
    result = fd.lReturn;
  });
  ASSERT_TRUE(settle());
  pm::qt::TopMirror* top = activeTop();
  ASSERT_NE(top, nullptr);
  QWidget* window = top->widget();
  EXPECT_EQ(window->windowTitle(), "Open a Module");
  bool listsTheFiles = false;
  for (QListWidget* list : window->findChildren<QListWidget*>())
    listsTheFiles = listsTheFiles || !list->findItems("layer_dialogs_test.cpp", Qt::MatchExactly).isEmpty();
  EXPECT_TRUE(listsTheFiles);
  EXPECT_TRUE(top->saveScreenshot(screenshotDir()));
  QTest::keyClick(window, Qt::Key_Escape);
  ASSERT_TRUE(settle());
  EXPECT_EQ(result.load(), static_cast<LONG>(DID_CANCEL));
}

TEST(LayerDialogs, HelpWindowShowsThePanels) {
  ProgramThread program;
  std::string library = std::string(QUILLET_SOURCE_DIR) + "/resources/quillet.hlp";
  HWND help = program.get<HWND>([&] {
    HELPINIT init{};
    init.cb = sizeof init;
    init.pszHelpWindowTitle = const_cast<PSZ>("Help for Quillet ver. 3.2");
    init.pszHelpLibraryName = library.data();
    HWND instance = WinCreateHelpInstance(0, &init);
    WinSendMsg(instance, HM_HELP_CONTENTS, nullptr, nullptr);
    return instance;
  });
  pm::qt::TopMirror* top = activeTop();
  ASSERT_NE(top, nullptr);
  QWidget* window = top->widget();
  EXPECT_EQ(window->windowTitle(), "Help for Quillet ver. 3.2");
  ASSERT_FALSE(window->findChildren<QListWidget*>().isEmpty());
  EXPECT_GT(window->findChildren<QListWidget*>()[0]->count(), 0);
  ASSERT_FALSE(window->findChildren<QPlainTextEdit*>().isEmpty());
  EXPECT_FALSE(window->findChildren<QPlainTextEdit*>()[0]->toPlainText().isEmpty());
  EXPECT_TRUE(top->saveScreenshot(screenshotDir()));
  program.run([help] { WinDestroyHelpInstance(help); });
}

}  // namespace
}  // namespace testing_qt
