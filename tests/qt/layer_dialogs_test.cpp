// The layer's own windows, drawn like any other: the file dialog and the
// help window. Their screenshots go to the build directory.
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/display/qt/item_list_sync.h"
#include "platform/display/qt/top_window.h"
#include "platform/display/qt/window_mirror.h"
#include "qt_test_support.h"

namespace testing_qt {
namespace {

pm::qt::TopMirror* activeTop() { return driver().windows().topOf(pm::queryActiveWindow()); }

// A folder several levels down: the drive field holds its whole path, the
// directory list the folders from "/" down to it, indented, and its
// subfolders; a double click moves, and both follow.
TEST(LayerDialogs, FileDialogShowsTheFolderItIsIn) {
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  std::string deep = temp.path().toStdString() + "/notes/2024/projects/household/kitchen";
  std::filesystem::create_directories(deep + "/recipes");
  std::filesystem::create_directories(deep + "/Wine");
  std::ofstream(deep + "/Kitchen.QNB") << "kitchen";
  std::ofstream(deep + "/recipes/Soups.QNB") << "soups";
  ProgramThread program;
  std::atomic<LONG> result{-1};
  program.post([&] {
    FILEDLG fd{};
    fd.cbSize = sizeof fd;
    fd.fl = FDS_OPEN_DIALOG | FDS_CENTER;
    fd.pszTitle = const_cast<PSZ>("Open a Module");
    std::string start = deep + "/*.QNB";
    std::strncpy(fd.szFullFile, start.c_str(), sizeof fd.szFullFile - 1);
    WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &fd);
    result = fd.lReturn;
  });
  ASSERT_TRUE(settle());
  pm::qt::TopMirror* top = activeTop();
  ASSERT_NE(top, nullptr);
  HWND dlg = top->hwnd();
  QWidget* window = top->widget();
  EXPECT_EQ(window->windowTitle(), "Open a Module");
  auto* drive = widgetOf<QComboBox>(dlg, DID_DRIVE_CB);
  auto* folders = widgetOf<QListWidget>(dlg, DID_DIRECTORY_LB);
  auto* files = widgetOf<QListWidget>(dlg, DID_FILES_LB);
  ASSERT_TRUE(drive && folders && files);
  EXPECT_EQ(drive->currentText().toStdString(), deep);
  ASSERT_GE(folders->count(), 3);
  QListWidgetItem* shown = folders->currentItem();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->text(), "kitchen");
  EXPECT_TRUE(shown->isSelected());
  EXPECT_EQ(folders->item(0)->text(), "/");
  QListWidgetItem* recipes = folders->item(folders->row(shown) + 1);
  ASSERT_NE(recipes, nullptr);
  EXPECT_EQ(recipes->text(), "recipes");
  // Each folder down to this one a level further in, its subfolders one more.
  for (int row = 0; row < folders->count(); ++row)
    EXPECT_EQ(folders->item(row)->data(pm::qt::kFolderLevelRole).toInt(),
              std::min(row, folders->row(shown) + 1));
  EXPECT_TRUE(files->findItems("Kitchen.QNB", Qt::MatchExactly).size() == 1);
  EXPECT_TRUE(top->saveScreenshot(screenshotDir()));

  QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {}, folders->visualItemRect(recipes).center());
  ASSERT_TRUE(settle());
  EXPECT_EQ(drive->currentText().toStdString(), deep + "/recipes");
  ASSERT_NE(folders->currentItem(), nullptr);
  EXPECT_EQ(folders->currentItem()->text(), "recipes");
  EXPECT_TRUE(files->findItems("Soups.QNB", Qt::MatchExactly).size() == 1);

  // Paths typed into the name field (clicked into first), then Enter:
  // absolute, relative, "..".
  auto* name = widgetOf<QLineEdit>(dlg, DID_FILENAME_ED);
  ASSERT_NE(name, nullptr);
  struct Typed {
    std::string path;
    std::string shown;
    const char* folder;  // the selected item of the tree
  };
  for (const Typed& t : {Typed{deep + "/Wine", deep + "/Wine", "Wine"},
                         Typed{"../recipes", deep + "/recipes", "recipes"}, Typed{"..", deep, "kitchen"}}) {
    SCOPED_TRACE(t.path);
    QTest::mouseClick(name, Qt::LeftButton);
    ASSERT_TRUE(settle());
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Delete);
    QTest::keyClicks(name, QString::fromStdString(t.path));
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(settle());
    EXPECT_EQ(drive->currentText().toStdString(), t.shown);
    ASSERT_NE(folders->currentItem(), nullptr);
    EXPECT_EQ(folders->currentItem()->text().toStdString(), t.folder);
    EXPECT_EQ(folders->item(0)->text(), "/");
  }
  EXPECT_TRUE(files->findItems("Kitchen.QNB", Qt::MatchExactly).size() == 1);

  QTest::keyClick(window, Qt::Key_Escape);
  ASSERT_TRUE(settle());
  EXPECT_EQ(result.load(), static_cast<LONG>(DID_CANCEL));
}

// The help window: the panel's title above its text, the text in a
// proportional font wrapped to the pane; Escape closes it, and so does
// the window manager's close button.
TEST(LayerDialogs, HelpWindowShowsThePanelsAndClosesLikeAnyWindow) {
  ProgramThread program;
  std::string library = std::string(QUILLET_SOURCE_DIR) + "/resources/quillet.hlp";
  HWND help = program.get<HWND>([&] {
    HELPINIT init{};
    init.cb = sizeof init;
    init.pszHelpWindowTitle = const_cast<PSZ>("Help for Quillet ver. 3.2");
    init.pszHelpLibraryName = library.data();
    return WinCreateHelpInstance(0, &init);
  });
  auto open = [&] {
    program.run([help] { WinSendMsg(help, HM_HELP_CONTENTS, nullptr, nullptr); });
    pm::qt::TopMirror* top = activeTop();
    EXPECT_NE(top, nullptr);
    return top;
  };
  pm::qt::TopMirror* top = open();
  ASSERT_NE(top, nullptr);
  QWidget* window = top->widget();
  EXPECT_EQ(window->windowTitle(), "Help for Quillet ver. 3.2");
  ASSERT_FALSE(window->findChildren<QListWidget*>().isEmpty());
  EXPECT_GT(window->findChildren<QListWidget*>()[0]->count(), 0);
  ASSERT_EQ(window->findChildren<QPlainTextEdit*>().size(), 1);
  QPlainTextEdit* text = window->findChildren<QPlainTextEdit*>()[0];
  EXPECT_TRUE(text->toPlainText().startsWith("Quillet keeps notes"));
  EXPECT_EQ(text->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_FALSE(QFontInfo(text->font()).fixedPitch());
  QLabel* title = nullptr;
  for (QLabel* label : window->findChildren<QLabel*>())
    if (label->text() == "Quillet") title = label;
  ASSERT_NE(title, nullptr) << "the panel's title";
  EXPECT_TRUE(title->font().bold());
  EXPECT_LT(title->mapTo(window, QPoint(0, 0)).y(), text->mapTo(window, QPoint(0, 0)).y());
  EXPECT_TRUE(top->saveScreenshot(screenshotDir()));

  HWND frame = top->hwnd();
  QTest::keyClick(text, Qt::Key_Escape);
  ASSERT_TRUE(settle());
  EXPECT_FALSE(program.get<bool>([frame] { return WinIsWindow(0, frame) != FALSE; }));

  top = open();
  ASSERT_NE(top, nullptr);
  frame = top->hwnd();
  top->widget()->close();  // the window manager's close button
  ASSERT_TRUE(settle());
  EXPECT_FALSE(program.get<bool>([frame] { return WinIsWindow(0, frame) != FALSE; }));
  program.run([help] { WinDestroyHelpInstance(help); });
}

}  // namespace
}  // namespace testing_qt
