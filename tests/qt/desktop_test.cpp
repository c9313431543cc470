// The desktop around the windows: the clipboard, the pointer's shape, the
// palettes' colours and fonts dropped on a window, files dropped from
// other programs, and a drag from one window of ours to another.
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <atomic>
#include <fstream>

#include "platform/display/input.h"
#include "platform/display/qt/palettes.h"
#include "qt_test_support.h"
#include "test_dialog.h"

namespace testing_qt {
namespace {

class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerTestDialog();
    program_ = std::make_unique<ProgramThread>();
    program_->run([this] {
      dlg_ = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, 0, kTestDialog, nullptr);
      for (const char* item : {"Apples", "Bread", "Cheese"})
        WinSendDlgItemMsg(dlg_, kList, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
                          MPFROMP(item));
      WinShowWindow(dlg_, TRUE);
    });
    ASSERT_TRUE(settle());
  }

  void TearDown() override {
    program_->run([this] { WinDestroyWindow(dlg_); });
    program_.reset();
  }

  HWND control(ULONG id) const { return WinWindowFromID(dlg_, id); }

  // A drop on a widget, as the desktop's drag and drop delivers it.
  static bool drop(QWidget* target, QMimeData* mime, Qt::KeyboardModifiers mods = {}) {
    return drop(target, mime, target->rect().center(), mods);
  }
  static bool drop(QWidget* target, QMimeData* mime, QPoint at, Qt::KeyboardModifiers mods = {}) {
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, mods);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent dropped(at, Qt::CopyAction, mime, Qt::LeftButton, mods);
    QApplication::sendEvent(target, &dropped);
    return dropped.isAccepted();
  }

  std::unique_ptr<ProgramThread> program_;
  HWND dlg_ = 0;
};

TEST_F(DesktopTest, ClipboardIsTheDesktops) {
  program_->run([] {
    const char text[] = "one\r\ntwo";
    WinOpenClipbrd(0);
    WinEmptyClipbrd(0);
    WinSetClipbrdData(0, reinterpret_cast<ULONGPTR>(text), CF_TEXT, CFI_POINTER);
    WinCloseClipbrd(0);
  });
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "one\ntwo");

  // Both ways in UTF-8: every character arrives as it left.
  QGuiApplication::clipboard()->setText(QString::fromUtf8("café – 5 € 東京 😀\nbar"));
  std::string read = program_->get<std::string>([] {
    WinOpenClipbrd(0);
    const char* text = reinterpret_cast<const char*>(WinQueryClipbrdData(0, CF_TEXT));
    std::string copy = text ? text : "";
    WinCloseClipbrd(0);
    return copy;
  });
  EXPECT_EQ(read, "café – 5 € 東京 😀\r\nbar");
  program_->run([] {
    const char text[] = "Łódź\r\n東京";
    WinOpenClipbrd(0);
    WinEmptyClipbrd(0);
    WinSetClipbrdData(0, reinterpret_cast<ULONGPTR>(text), CF_TEXT, CFI_POINTER);
    WinCloseClipbrd(0);
  });
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Łódź\n東京"));
}

TEST_F(DesktopTest, PointerShapeIsTheLayers) {
  program_->run([] { WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE)); });
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  program_->run([] { WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE)); });
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(DesktopTest, PaletteColoursAndFontsDropOnWindows) {
  program_->run([] {
    WinCreateObject("WPColorPalette", "Color Palette", "OPEN=DEFAULT", "<WP_CONFIG>", CO_UPDATEIFEXISTS);
    WinCreateObject("WPFontPalette", "Font Palette", "OPEN=DEFAULT", "<WP_CONFIG>", CO_UPDATEIFEXISTS);
  });
  QWidget* colors = driver().paletteWindow(pm::PaletteKind::Color);
  QWidget* fonts = driver().paletteWindow(pm::PaletteKind::Font);
  ASSERT_TRUE(colors && fonts);
  EXPECT_TRUE(colors->isVisible());
  EXPECT_TRUE(fonts->isVisible());
  colors->grab().save(screenshotDir() + "/palette-colors.png");
  fonts->grab().save(screenshotDir() + "/palette-fonts.png");

  MessageLog log;
  program_->run([&] { log.watch(control(kList), {WM_PRESPARAMCHANGED}); });
  auto* list = widgetOf<QListWidget>(dlg_, kList);
  auto colour = [](ULONG rgb) {
    auto* mime = new QMimeData;
    std::vector<BYTE> value(4);
    std::memcpy(value.data(), &rgb, 4);
    mime->setData(pm::qt::kPresParamMime, pm::qt::encodePresParam(PP_BACKGROUNDCOLOR, value));
    return std::unique_ptr<QMimeData>(mime);
  };
  // A colour is the background; with Ctrl it is the text.
  EXPECT_TRUE(drop(list->viewport(), colour(0x00FFFF).get()));
  EXPECT_TRUE(drop(list->viewport(), colour(0x800000).get(), Qt::ControlModifier));
  std::string font = "14.Times New Roman Bold";
  auto fontMime = std::make_unique<QMimeData>();
  fontMime->setData(pm::qt::kPresParamMime,
                    pm::qt::encodePresParam(PP_FONTNAMESIZE,
                                            std::vector<BYTE>(font.c_str(), font.c_str() + font.size() + 1)));
  EXPECT_TRUE(drop(list->viewport(), fontMime.get()));
  ASSERT_TRUE(settle());
  std::vector<Seen> changes = log.seen(WM_PRESPARAMCHANGED);
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0].mp1, PP_BACKGROUNDCOLOR);
  EXPECT_EQ(changes[1].mp1, PP_FOREGROUNDCOLOR);
  EXPECT_EQ(changes[2].mp1, PP_FONTNAMESIZE);
  EXPECT_EQ(list->palette().color(QPalette::Base), QColor(0, 255, 255));
  EXPECT_EQ(list->palette().color(QPalette::Text), QColor(128, 0, 0));
  EXPECT_EQ(list->font().pointSize(), 14);
  EXPECT_TRUE(list->font().bold());
}

// A palette opens beside the window that asked (right of it, else left),
// wholly on the screen, with every font's entry shown whole.
TEST_F(DesktopTest, PalettesOpenBesideTheWindowThatAskedWhollyOnScreen) {
  HWND frame = program_->get<HWND>([] {
    FRAMECDATA fcd{sizeof(FRAMECDATA), FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, 0, 0};
    return WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Asking", 0, 0, 0, 200, 150, 0, HWND_TOP, 77, &fcd,
                           nullptr);
  });
  LONG screenCx = program_->get<LONG>([] { return WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN); });
  LONG screenCy = program_->get<LONG>([] { return WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN); });
  struct Case {
    const char* what;
    LONG x;      // the frame's left edge
    bool right;  // the palettes open right of it
  };
  for (const Case& c :
       {Case{"room on the right", 10, true}, Case{"at the right edge", screenCx - 210, false}}) {
    SCOPED_TRACE(c.what);
    for (pm::PaletteKind kind : {pm::PaletteKind::Color, pm::PaletteKind::Font})
      if (QWidget* open = driver().paletteWindow(kind)) open->hide();
    program_->run([&] {
      WinSetWindowPos(frame, HWND_TOP, c.x, screenCy - 200, 0, 0, SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
      WinCreateObject("WPColorPalette", "Color Palette", "OPEN=DEFAULT", "<WP_CONFIG>", CO_UPDATEIFEXISTS);
      WinCreateObject("WPFontPalette", "Font Palette", "OPEN=DEFAULT", "<WP_CONFIG>", CO_UPDATEIFEXISTS);
    });
    ASSERT_TRUE(settle());
    QWidget* window = driver().widgetOf(frame);
    ASSERT_NE(window, nullptr);
    QRect owner = window->frameGeometry();
    QRect screen = window->screen()->availableGeometry();
    QRect colors = driver().paletteWindow(pm::PaletteKind::Color)->frameGeometry();
    QRect fonts = driver().paletteWindow(pm::PaletteKind::Font)->frameGeometry();
    for (pm::PaletteKind kind : {pm::PaletteKind::Color, pm::PaletteKind::Font})
      EXPECT_EQ(driver().paletteWindow(kind)->windowHandle()->transientParent(), window->windowHandle());
    for (QRect r : {colors, fonts}) {
      EXPECT_TRUE(screen.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
      EXPECT_FALSE(r.intersects(owner));
      int gap = c.right ? r.left() - owner.right() : owner.left() - r.right();
      EXPECT_GT(gap, 0);
      EXPECT_LE(gap, 16);
    }
    // The colours level with the owner's top, the fonts below them.
    EXPECT_EQ(colors.top(), owner.top());
    EXPECT_FALSE(fonts.intersects(colors));
    EXPECT_GT(fonts.top(), colors.bottom());
    EXPECT_LE(fonts.top() - colors.bottom(), 16);
  }
  program_->run([frame] { WinDestroyWindow(frame); });
  QWidget* fontPalette = driver().paletteWindow(pm::PaletteKind::Font);
  auto* fonts = fontPalette->findChild<QListWidget*>();
  ASSERT_NE(fonts, nullptr);
  QRect shown = fonts->viewport()->rect();
  bool bigTimes = false;
  for (int row = 0; row < fonts->count(); ++row) {
    QListWidgetItem* item = fonts->item(row);
    SCOPED_TRACE(item->text().toStdString());
    QRect at = fonts->visualItemRect(item);
    EXPECT_TRUE(shown.contains(at));
    EXPECT_LE(QFontMetrics(item->font()).horizontalAdvance(item->text()), at.width());
    bigTimes = bigTimes || item->text() == "18.Times New Roman Bold";
  }
  EXPECT_TRUE(bigTimes);
  // The screenshots of the windows that show picture the palettes too.
  QStringList shots = driver().writeScreenshots(screenshotDir());
  EXPECT_TRUE(shots.contains(screenshotDir() + "/palette-font.png")) << shots.join(",").toStdString();
  EXPECT_TRUE(shots.contains(screenshotDir() + "/palette-color.png"));
}

TEST_F(DesktopTest, FilesDroppedFromOtherPrograms) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  std::string path = folder.filePath("dropped note.txt").toStdString();
  ASSERT_TRUE(std::ofstream(path) << "a note\n");
  MessageLog log;
  program_->run([&] { log.watch(control(kNotes), {DM_DRAGOVER, DM_DROP}); });
  auto mime = std::make_unique<QMimeData>();
  mime->setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
  EXPECT_TRUE(drop(widgetOf<QPlainTextEdit>(dlg_, kNotes)->viewport(), mime.get()));
  ASSERT_TRUE(settle());
  EXPECT_EQ(log.seen(DM_DRAGOVER).size(), 1u);

  // A text that is not a file lands in the editor where it is dropped, as
  // a paste of it; a read-only editor takes none.
  auto text = std::make_unique<QMimeData>();
  text->setText(QString::fromUtf8("東京 "));
  program_->run([&] { WinSetWindowText(control(kNotes), "ab"); });
  ASSERT_TRUE(settle());
  auto* notes = widgetOf<QPlainTextEdit>(dlg_, kNotes);
  QTextCursor one(notes->document());
  one.setPosition(1);
  QPoint between = notes->cursorRect(one).center();
  EXPECT_TRUE(drop(notes->viewport(), text.get(), between));
  ASSERT_TRUE(settle());
  EXPECT_EQ(program_->get<std::string>([&] {
    pm::WindowView v;
    pm::queryWindowView(control(kNotes), &v);
    return v.editText;
  }),
            "a東京 b");
  program_->run([&] { WinSendMsg(control(kNotes), MLM_SETREADONLY, MPFROMLONG(TRUE), nullptr); });
  ASSERT_TRUE(settle());
  EXPECT_FALSE(drop(notes->viewport(), text.get(), between));
}

// The list drags its selected item with the right button; the editor takes
// drops. The drag follows the pointer from one to the other.
TEST_F(DesktopTest, DragFromOneWindowToAnother) {
  std::atomic<HWND> droppedOn{0};
  MessageLog log;
  HWND list = control(kList);
  HWND notes = control(kNotes);
  log.setRefuse([&](HWND hwnd, ULONG msg, MPARAM, MPARAM) {
    if (hwnd == notes) return false;
    if (msg != WM_BEGINDRAG) return false;
    PDRAGINFO info = DrgAllocDraginfo(1);
    DRAGITEM item{};
    item.hwndItem = list;
    item.hstrType = DrgAddStrHandle(DRT_TEXT);
    item.hstrRMF = DrgAddStrHandle("<DRM_OS2FILE,DRF_TEXT>");
    item.hstrContainerName = DrgAddStrHandle("/tmp/");
    item.hstrSourceName = DrgAddStrHandle("Bread");
    item.fsSupportedOps = DO_COPYABLE;
    DrgSetDragitem(info, &item, sizeof item, 0);
    droppedOn = DrgDrag(list, info, nullptr, 0, VK_ENDDRAG, nullptr);
    return true;
  });
  // The editor answers DM_DRAGOVER with "drop here"; the log sees it first.
  program_->run([&] {
    static PFNWP previous = nullptr;
    previous = WinSubclassWindow(notes, [](HWND h, ULONG m, MPARAM a, MPARAM b) -> MRESULT {
      if (m == DM_DRAGOVER) return MRFROM2SHORT(DOR_DROP, DO_COPY);
      return previous(h, m, a, b);
    });
    log.watch(list, {WM_BEGINDRAG});
    log.watch(notes, {DM_DRAGOVER, DM_DROP});
  });
  auto* listWidget = widgetOf<QListWidget>(dlg_, kList);
  auto* notesWidget = widgetOf<QPlainTextEdit>(dlg_, kNotes);
  QWidget* viewport = listWidget->viewport();
  QPoint start = listWidget->visualItemRect(listWidget->item(1)).center();
  QPoint over = viewport->mapFromGlobal(notesWidget->mapToGlobal(notesWidget->rect().center()));
  QTest::mousePress(viewport, Qt::RightButton, {}, start);
  QMouseEvent away(QEvent::MouseMove, start + QPoint(20, 0), viewport->mapToGlobal(start + QPoint(20, 0)),
                   Qt::NoButton, Qt::RightButton, {});
  QApplication::sendEvent(viewport, &away);
  ASSERT_TRUE(settle());
  EXPECT_EQ(log.seen(WM_BEGINDRAG).size(), 1u);
  ASSERT_TRUE(pm::dragInProgress());
  QMouseEvent onto(QEvent::MouseMove, over, viewport->mapToGlobal(over), Qt::NoButton, Qt::RightButton, {});
  QApplication::sendEvent(viewport, &onto);
  QTest::mouseRelease(viewport, Qt::RightButton, {}, over);
  ASSERT_TRUE(settle());
  EXPECT_FALSE(pm::dragInProgress());
  EXPECT_GE(log.seen(DM_DRAGOVER).size(), 1u);
  EXPECT_EQ(log.seen(DM_DROP).size(), 1u);
  EXPECT_EQ(droppedOn.load(), notes);
}

}  // namespace
}  // namespace testing_qt
