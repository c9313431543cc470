// Frames as desktop windows: title, menu bar, placing and sizing in step
// with the layer, minimize, close, the taskbar; popup menus, message boxes
// and modal dialogs.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cstring>
#include <future>

#include "platform/display/qt/controls.h"
#include "platform/display/qt/top_window.h"
#include "platform/display/qt/window_mirror.h"
#include "qt_test_support.h"
#include "test_dialog.h"

namespace testing_qt {
namespace {

constexpr ULONG kFrameId = 800;
constexpr ULONG kPopupId = 810;
constexpr USHORT kFileMenu = 801, kOpen = 802, kSave = 803, kOptionsMenu = 804, kBeep = 805, kSorted = 806,
                 kHelp = 807;
constexpr PCSZ kClientClass = "QtTestClient";

MRESULT clientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Closing is the test's to decide; the default would end the loop.
  if (msg == WM_CLOSE || msg == WM_COMMAND) return nullptr;
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void registerFrameResources() {
  pm::registerMenu(pm::MenuTemplate{
      kFrameId,
      {
          {kFileMenu,
           "~File",
           0,
           {{kOpen, "~Open...\tCtrl+O"}, {0, nullptr}, {kSave, "~Save", MIA_DISABLED}}},
          {kOptionsMenu, "~Options", 0, {{kBeep, "~Beep", MIA_CHECKED}, {kSorted, "S~orted"}}},
          {kHelp, "~Help"},
      }});
  pm::registerMenu(pm::MenuTemplate{kPopupId, {{kOpen, "~Open"}, {kSave, "~Save"}}});
}

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerFrameResources();
    registerTestDialog();
    program_ = std::make_unique<ProgramThread>();
    program_->run([this] {
      WinRegisterClass(0, kClientClass, clientProc, 0, 0);
      FRAMECDATA fcd{sizeof(FRAMECDATA), FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_MINMAX,
                     0, static_cast<USHORT>(kFrameId)};
      frame_ = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Test Frame", 0, 0, 0, 0, 0, 0, HWND_TOP, kFrameId,
                               &fcd, nullptr);
      client_ = WinCreateWindow(frame_, kClientClass, "", WS_VISIBLE, 0, 0, 0, 0, frame_, HWND_TOP,
                                FID_CLIENT, nullptr, nullptr);
      log_.watch(client_, {WM_COMMAND, WM_CLOSE});
      WinSetWindowPos(frame_, HWND_TOP, 100, 200, 400, 300, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
    });
    ASSERT_TRUE(settle());
    top_ = driver().windows().topOf(frame_);
    ASSERT_NE(top_, nullptr);
  }

  void TearDown() override {
    program_->run([this] { WinDestroyWindow(frame_); });
    program_.reset();
  }

  SWP layerPos() {
    return program_->get<SWP>([this] {
      SWP swp{};
      WinQueryWindowPos(frame_, &swp);
      return swp;
    });
  }

  QMenuBar* menuBar() const { return driver().widgetOf(frame_)->findChild<QMenuBar*>(); }

  std::vector<USHORT> commands() const {
    std::vector<USHORT> ids;
    for (const Seen& s : log_.seen(WM_COMMAND)) ids.push_back(LOUSHORT(s.mp1));
    return ids;
  }

  std::unique_ptr<ProgramThread> program_;
  MessageLog log_;
  HWND frame_ = 0;
  HWND client_ = 0;
  pm::qt::TopMirror* top_ = nullptr;
};

QAction* actionNamed(const QList<QAction*>& actions, const QString& text) {
  for (QAction* a : actions)
    if (a->text() == text) return a;
  return nullptr;
}

TEST_F(FrameTest, MenuBarShowsTheItemsAndTheirChoicesReachTheOwner) {
  QWidget* window = driver().widgetOf(frame_);
  EXPECT_EQ(window->windowTitle(), "Test Frame");
  EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  QMenuBar* bar = menuBar();
  ASSERT_NE(bar, nullptr);
  QList<QAction*> top = bar->actions();
  ASSERT_EQ(top.size(), 3);
  EXPECT_EQ(top[0]->text(), "&File");
  QMenu* file = top[0]->menu();
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(file->actions().size(), 3);
  EXPECT_EQ(file->actions()[0]->text(), "&Open...\tCtrl+O");
  EXPECT_TRUE(file->actions()[1]->isSeparator());
  EXPECT_FALSE(file->actions()[2]->isEnabled());
  QMenu* options = top[1]->menu();
  EXPECT_TRUE(actionNamed(options->actions(), "&Beep")->isChecked());
  EXPECT_FALSE(actionNamed(options->actions(), "S&orted")->isChecked());
  EXPECT_EQ(top[2]->menu(), nullptr);

  // The program checks and enables items; the open menu follows in place.
  file->popup(window->mapToGlobal(QPoint(0, 0)));
  program_->run([this] {
    HWND menu = WinWindowFromID(frame_, FID_MENU);
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(kSorted, TRUE), MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED));
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(kSave, TRUE), MPFROM2SHORT(MIA_DISABLED, 0));
  });
  EXPECT_TRUE(file->isVisible());
  EXPECT_TRUE(actionNamed(options->actions(), "S&orted")->isChecked());
  EXPECT_TRUE(file->actions()[2]->isEnabled());
  QStringList shots = driver().writeScreenshots(screenshotDir());
  EXPECT_TRUE(shots.contains(screenshotDir() + "/frame-Test_Frame.png"));
  file->hide();

  file->actions()[2]->trigger();
  top[2]->trigger();
  ASSERT_TRUE(settle());
  EXPECT_EQ(commands(), std::vector<USHORT>({kSave, kHelp}));
  EXPECT_EQ(LOUSHORT(log_.seen(WM_COMMAND)[0].mp2), CMDSRC_MENU);

  // Alt and a mnemonic opens that menu.
  QTest::keyClick(window, Qt::Key_O, Qt::AltModifier);
  EXPECT_EQ(bar->activeAction(), top[1]);
  EXPECT_TRUE(options->isVisible());
  options->hide();
}

// With a pulldown open, Left and Right open the pulldown beside it (an
// item without one is passed over), round the ends of the bar.
TEST_F(FrameTest, LeftAndRightMoveBetweenThePulldowns) {
  QWidget* window = driver().widgetOf(frame_);
  QMenuBar* bar = menuBar();
  ASSERT_NE(bar, nullptr);
  QList<QAction*> top = bar->actions();
  QMenu* file = top[0]->menu();
  QMenu* options = top[1]->menu();
  QTest::keyClick(window, Qt::Key_F, Qt::AltModifier);
  ASSERT_TRUE(file->isVisible());
  QTest::keyClick(file, Qt::Key_Right);
  EXPECT_TRUE(QTest::qWaitFor([&] { return options->isVisible(); }, 5000));
  EXPECT_FALSE(file->isVisible());
  EXPECT_EQ(bar->activeAction(), top[1]);
  QTest::keyClick(options, Qt::Key_Left);
  EXPECT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }, 5000));
  EXPECT_FALSE(options->isVisible());
  EXPECT_EQ(bar->activeAction(), top[0]);
  // Round the end of the bar to Help, which has no pulldown, and on.
  QTest::keyClick(file, Qt::Key_Left);
  EXPECT_TRUE(QTest::qWaitFor([&] { return bar->activeAction() == top[2]; }, 5000));
  EXPECT_FALSE(file->isVisible());
  QTest::keyClick(bar, Qt::Key_Right);
  EXPECT_TRUE(QTest::qWaitFor([&] { return bar->activeAction() == top[0]; }, 5000));
  QTest::keyClick(bar, Qt::Key_Down);
  EXPECT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }, 5000));
  QTest::keyClick(file, Qt::Key_Escape);
  ASSERT_TRUE(settle());
  EXPECT_TRUE(commands().empty());
}

// An item without a pulldown, walked to from a pulldown: Enter, typed
// where the keyboard is, chooses it, and so does its mnemonic; a choice
// by key or by pointer leaves nothing on the bar highlighted.
TEST_F(FrameTest, AnItemWithoutAPulldownIsChosenFromTheKeyboardAndLeavesNoHighlight) {
  QWidget* window = driver().widgetOf(frame_);
  QMenuBar* bar = menuBar();
  ASSERT_NE(bar, nullptr);
  QList<QAction*> top = bar->actions();
  QMenu* file = top[0]->menu();
  auto walkToHelp = [&] {
    QTest::keyClick(window, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(file->isVisible());
    QTest::keyClick(file, Qt::Key_Left);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->activeAction() == top[2] && !file->isVisible(); }, 5000));
  };
  auto keyboard = [&] { return QApplication::focusWidget() ? QApplication::focusWidget() : window; };
  walkToHelp();
  QTest::keyClick(keyboard(), Qt::Key_Return);
  ASSERT_TRUE(settle());
  EXPECT_EQ(commands(), std::vector<USHORT>{kHelp});
  EXPECT_EQ(bar->activeAction(), nullptr);

  walkToHelp();
  QTest::keyClick(keyboard(), Qt::Key_H, Qt::AltModifier);
  ASSERT_TRUE(settle());
  EXPECT_EQ(commands(), std::vector<USHORT>({kHelp, kHelp}));
  EXPECT_EQ(bar->activeAction(), nullptr);

  // Escape leaves the bar.
  walkToHelp();
  QTest::keyClick(keyboard(), Qt::Key_Escape);
  ASSERT_TRUE(settle());
  EXPECT_EQ(bar->activeAction(), nullptr);
  EXPECT_EQ(commands().size(), 2u);

  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(top[2]).center());
  ASSERT_TRUE(settle());
  EXPECT_EQ(commands().size(), 3u);
  EXPECT_EQ(bar->activeAction(), nullptr);
  // The bar is left for good: the pointer passing over File opens nothing.
  QTest::mouseMove(bar, bar->actionGeometry(top[0]).center());
  ASSERT_TRUE(settle());
  EXPECT_FALSE(file->isVisible());
}

TEST_F(FrameTest, TheWindowKeepsInStepWithTheLayer) {
  const pm::Metrics& m = driver().windows().metrics();
  QWidget* window = driver().widgetOf(frame_);
  QMargins in = top_->inset();
  EXPECT_EQ(in, QMargins(m.sizeBorder, m.sizeBorder + m.titleBarHeight, m.sizeBorder, m.sizeBorder));
  // The layer's rectangle, y up from the bottom of the screen, is the
  // window with the desktop's decoration in place of border and title.
  EXPECT_EQ(window->geometry(), QRect(100 + in.left(), m.screenHeight - 500 + in.top(),
                                      400 - in.left() - in.right(), 300 - in.top() - in.bottom()));
  // The menu bar at the top of the window, the client below it.
  EXPECT_EQ(menuBar()->geometry().topLeft(), QPoint(0, 0));
  EXPECT_EQ(driver().widgetOf(client_)->geometry().top(), m.menuHeight);
  EXPECT_EQ(driver().widgetOf(client_)->geometry().bottom(), window->height() - 1);

  // The person moves and sizes the window: the layer follows.
  window->setGeometry(window->geometry().translated(20, -10).adjusted(0, 0, 40, 30));
  ASSERT_TRUE(settle());
  SWP swp = layerPos();
  EXPECT_EQ(QRect(swp.x, swp.y, swp.cx, swp.cy), QRect(120, 200 - 20, 440, 330));

  // And while a modal dialog holds the frame: the layer has the place the
  // desktop gave it once the dialog is gone, and so do boxes centred on it.
  std::atomic<ULONG> result{0};
  program_->post([&] { result = WinDlgBox(HWND_DESKTOP, frame_, WinDefDlgProc, 0, kTestDialog, nullptr); });
  ASSERT_TRUE(settle());
  ASSERT_TRUE(top_->blocked());
  window->move(window->pos() + QPoint(30, 40));
  ASSERT_TRUE(settle());
  swp = layerPos();
  EXPECT_EQ(QRect(swp.x, swp.y, swp.cx, swp.cy), QRect(150, 200 - 60, 440, 330));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  ASSERT_TRUE(settle());
  EXPECT_EQ(result.load(), DID_CANCEL);
  EXPECT_EQ(layerPos().x, 150);

  // Too small: the layer's minimum wins, and the window shows it.
  window->resize(10, 10);
  ASSERT_TRUE(settle());
  swp = layerPos();
  EXPECT_GT(swp.cx, 10 + in.left() + in.right());
  EXPECT_EQ(window->width(), swp.cx - in.left() - in.right());
  EXPECT_EQ(window->height(), swp.cy - in.top() - in.bottom());

  // Minimize and restore through the desktop.
  window->showMinimized();
  ASSERT_TRUE(settle());
  EXPECT_TRUE(layerPos().fl & SWP_MINIMIZE);
  window->showNormal();
  ASSERT_TRUE(settle());
  EXPECT_FALSE(layerPos().fl & SWP_MINIMIZE);
  EXPECT_EQ(window->width(), layerPos().cx - in.left() - in.right());

  // The layer maximizes: the desktop does.
  program_->run([this] { WinSetWindowPos(frame_, 0, 0, 0, 0, 0, SWP_MAXIMIZE); });
  EXPECT_TRUE(window->isMaximized());
  program_->run([this] { WinSetWindowPos(frame_, 0, 0, 0, 0, 0, SWP_RESTORE); });
  EXPECT_FALSE(window->isMaximized());

  // Closing asks the layer; the window stays until the layer destroys it.
  window->close();
  ASSERT_TRUE(settle());
  EXPECT_EQ(log_.seen(WM_CLOSE).size(), 1u);
  EXPECT_TRUE(window->isVisible());
}

TEST_F(FrameTest, TheWindowListDecidesTheTaskbar) {
  QWidget* window = driver().widgetOf(frame_);
  EXPECT_EQ(window->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
  HSWITCH entry = program_->get<HSWITCH>([this] {
    SWCNTRL sw{};
    sw.hwnd = frame_;
    sw.uchVisibility = SWL_VISIBLE;
    std::strcpy(sw.szSwtitle, "Test Frame");
    return WinAddSwitchEntry(&sw);
  });
  EXPECT_EQ(window->windowFlags() & Qt::WindowType_Mask, Qt::Window);
  EXPECT_TRUE(window->isVisible());
  program_->run([entry] { WinRemoveSwitchEntry(entry); });
  EXPECT_EQ(window->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_TRUE(window->isVisible());
}

TEST_F(FrameTest, PopupMenusShowWhereTheLayerSays) {
  HWND popup = program_->get<HWND>([this] {
    HWND menu = WinLoadMenu(client_, 0, kPopupId);
    WinPopupMenu(HWND_DESKTOP, client_, menu, 150, 400, 0, PU_KEYBOARD | PU_MOUSEBUTTON1);
    return menu;
  });
  pm::qt::Mirror* mirror = driver().windows().mirrorOf(popup);
  ASSERT_NE(mirror, nullptr);
  QMenu* menu = pm::qt::popupMenuOf(mirror);
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(menu->pos(), driver().windows().desktopToGlobal(POINTL{150, 400}));
  menu->actions()[1]->trigger();
  ASSERT_TRUE(settle());
  EXPECT_FALSE(menu->isVisible());
  EXPECT_EQ(commands(), std::vector<USHORT>{kSave});

  // Closed without a choice: the layer's popup closes too.
  program_->run([&] { WinPopupMenu(HWND_DESKTOP, client_, popup, 150, 400, 0, PU_KEYBOARD); });
  EXPECT_TRUE(menu->isVisible());
  menu->hide();
  ASSERT_TRUE(settle());
  pm::WindowView view;
  ASSERT_TRUE(pm::queryWindowView(popup, &view));
  EXPECT_FALSE(view.popupVisible);
  EXPECT_EQ(commands(), std::vector<USHORT>{kSave});
  program_->run([&] { WinDestroyWindow(popup); });
}

TEST_F(FrameTest, MessageBoxesAndModalDialogs) {
  std::atomic<ULONG> answer{0};
  program_->post([&] {
    answer =
        WinMessageBox(HWND_DESKTOP, client_, "The module cannot be opened. Create a new one in its place?",
                      "Attention!", 0, MB_YESNO | MB_ICONQUESTION);
  });
  ASSERT_TRUE(settle());
  HWND box = pm::queryActiveWindow();
  pm::qt::TopMirror* boxTop = driver().windows().topOf(box);
  ASSERT_NE(boxTop, nullptr);
  ASSERT_TRUE(boxTop->view().messageBox);
  QWidget* window = boxTop->widget();
  EXPECT_EQ(window->windowTitle(), "Attention!");
  // Centred on its owner's window (the frame of the client that owns it).
  QPoint offCentre = window->frameGeometry().center() - top_->widget()->frameGeometry().center();
  EXPECT_LE(offCentre.manhattanLength(), 4) << offCentre.x() << "," << offCentre.y();
  QList<QPushButton*> buttons = window->findChildren<QPushButton*>();
  ASSERT_EQ(buttons.size(), 2);
  bool icon = false;
  for (QLabel* label : window->findChildren<QLabel*>()) icon = icon || !label->pixmap().isNull();
  EXPECT_TRUE(icon);
  // The owner's frame waits: a click on it does nothing.
  EXPECT_TRUE(top_->blocked());
  QTest::mouseClick(driver().widgetOf(client_), Qt::RightButton);
  QStringList shots = driver().writeScreenshots(screenshotDir());
  EXPECT_TRUE(shots.contains(screenshotDir() + "/msgbox-Attention_.png")) << shots.join(",").toStdString();
  QPushButton* yes = buttons[0]->text() == "&Yes" ? buttons[0] : buttons[1];
  QTest::mouseClick(yes, Qt::LeftButton);
  ASSERT_TRUE(settle());
  EXPECT_EQ(answer.load(), MBID_YES);
  EXPECT_FALSE(top_->blocked());

  // A modal dialog: Escape ends it.
  std::atomic<ULONG> result{0};
  program_->post([&] { result = WinDlgBox(HWND_DESKTOP, frame_, WinDefDlgProc, 0, kTestDialog, nullptr); });
  ASSERT_TRUE(settle());
  HWND dlg = pm::queryActiveWindow();
  QWidget* dialog = driver().widgetOf(dlg);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(top_->blocked());
  QTest::keyClick(dialog, Qt::Key_Escape);
  ASSERT_TRUE(settle());
  EXPECT_EQ(result.load(), DID_CANCEL);
  EXPECT_EQ(driver().widgetOf(dlg), nullptr);
}

// A message over a modal dialog, owned by the frame the dialog holds:
// answered, it leaves the dialog the active window with the keyboard in
// the control that had it, and the next key reaches the dialog.
TEST_F(FrameTest, AMessageOverAModalDialogGivesItTheKeyboardBack) {
  std::atomic<ULONG> result{0};
  program_->post([&] { result = WinDlgBox(HWND_DESKTOP, frame_, WinDefDlgProc, 0, kTestDialog, nullptr); });
  ASSERT_TRUE(settle());
  HWND dlg = pm::queryActiveWindow();
  HWND fixed = WinWindowFromID(dlg, kFixed);
  ASSERT_NE(driver().widgetOf(dlg), nullptr);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_TRUE(settle());
  ASSERT_EQ(pm::queryFocusWindow(), fixed);

  std::atomic<ULONG> answer{0};
  program_->post([&] { answer = WinMessageBox(HWND_DESKTOP, frame_, "Told.", "Attention!", 0, MB_OK); });
  ASSERT_TRUE(settle());
  pm::qt::TopMirror* boxTop = driver().windows().topOf(pm::queryActiveWindow());
  ASSERT_NE(boxTop, nullptr);
  ASSERT_TRUE(boxTop->view().messageBox);
  QList<QPushButton*> ok = boxTop->widget()->findChildren<QPushButton*>();
  ASSERT_EQ(ok.size(), 1);
  QTest::mouseClick(ok[0], Qt::LeftButton);
  ASSERT_TRUE(settle());
  EXPECT_EQ(answer.load(), MBID_OK);
  EXPECT_EQ(pm::queryActiveWindow(), dlg);
  EXPECT_EQ(pm::queryFocusWindow(), fixed);
  EXPECT_EQ(QApplication::activeWindow(), driver().widgetOf(dlg));
  ASSERT_EQ(QApplication::focusWidget(), driver().widgetOf(fixed));

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  ASSERT_TRUE(settle());
  EXPECT_EQ(result.load(), DID_CANCEL);
  EXPECT_EQ(pm::queryActiveWindow(), frame_);
}

// The last look of a window that goes away is pictured whole, however the
// going of its windows reaches the driver: here the Qt thread shows the
// first child's going while the layer still destroys the second.
std::promise<void>* secondChildGoing = nullptr;
std::shared_future<void>* goOn = nullptr;
PFNWP childProc = nullptr;
int childrenGone = 0;

MRESULT slowChildProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_DESTROY && ++childrenGone == 2) {
    secondChildGoing->set_value();
    goOn->wait();
  }
  return childProc(hwnd, msg, mp1, mp2);
}

TEST_F(FrameTest, TheLastLookOfAWindowIsPicturedWhole) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  HWND frame = program_->get<HWND>([] {
    FRAMECDATA fcd{sizeof(FRAMECDATA), FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, 0, 0};
    HWND f =
        WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Last Look", 0, 0, 0, 0, 0, 0, HWND_TOP, 70, &fcd, nullptr);
    HWND list =
        WinCreateWindow(f, WC_LISTBOX, "", WS_VISIBLE, 10, 40, 180, 120, f, HWND_TOP, 71, nullptr, nullptr);
    for (const char* item : {"Apples", "Bread", "Cheese"})
      WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(item));
    HWND button = WinCreateWindow(f, WC_BUTTON, "~Quit", WS_VISIBLE | BS_PUSHBUTTON, 10, 8, 80, 26, f,
                                  HWND_TOP, 72, nullptr, nullptr);
    childProc = WinSubclassWindow(list, slowChildProc);
    WinSubclassWindow(button, slowChildProc);
    WinSetWindowPos(f, HWND_TOP, 300, 200, 200, 200, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
    return f;
  });
  ASSERT_TRUE(settle());
  pm::qt::TopMirror* top = driver().windows().topOf(frame);
  ASSERT_NE(top, nullptr);
  QImage whole = top->widget()->grab().toImage();
  QString picture = dir.filePath(top->screenshotName() + ".png");

  std::promise<void> going;
  std::promise<void> go;
  std::shared_future<void> goFuture = go.get_future().share();
  secondChildGoing = &going;
  goOn = &goFuture;
  childrenGone = 0;
  driver().setScreenshotDir(dir.path());
  program_->post([frame] { WinDestroyWindow(frame); });
  going.get_future().wait();
  driver().flush();  // the first child's going, shown
  go.set_value();
  ASSERT_TRUE(settle());
  driver().setScreenshotDir(QString());
  // One picture, written whole (nothing left beside it).
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(picture).fileName()});
  QImage last(picture);
  ASSERT_FALSE(last.isNull()) << picture.toStdString();
  EXPECT_TRUE(last.convertToFormat(whole.format()) == whole) << "the last look lacks part of the window";
}

}  // namespace
}  // namespace testing_qt
