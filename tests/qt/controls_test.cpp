// The controls of a dialog as native widgets: they show the layer's state,
// and what a person does with them reaches the layer as its messages.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

#include "qt_test_support.h"
#include "test_dialog.h"

namespace testing_qt {
namespace {

const char* const kItems[] = {"Apples", "Bread", "Cheese", "Dates", "Eggs", "Flour", "Grapes"};

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerTestDialog();
    program_ = std::make_unique<ProgramThread>();
    program_->run([this] {
      dlg_ = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, 0, kTestDialog, nullptr);
      for (const char* item : kItems) {
        WinSendDlgItemMsg(dlg_, kList, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
                          MPFROMP(item));
        WinSendDlgItemMsg(dlg_, kCombo, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
                          MPFROMP(item));
      }
      WinSendDlgItemMsg(dlg_, kCount, SPBM_SETLIMITS, MPFROMLONG(10), MPFROMLONG(1));
      WinSendDlgItemMsg(dlg_, kCount, SPBM_SETCURRENTVALUE, MPFROMLONG(3), nullptr);
      log_.watch(dlg_, {WM_COMMAND, WM_CONTROL});
      WinShowWindow(dlg_, TRUE);
      WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg_, kName));
    });
    // The dialog stays open whatever is pressed.
    log_.setRefuse([](HWND, ULONG msg, MPARAM, MPARAM) { return msg == WM_COMMAND; });
    ASSERT_TRUE(settle());
  }

  void TearDown() override {
    program_->run([this] { WinDestroyWindow(dlg_); });
    program_.reset();
  }

  HWND control(ULONG id) const { return WinWindowFromID(dlg_, id); }

  // The notifications of the control `id` so far.
  std::vector<USHORT> notes(ULONG id) const {
    std::vector<USHORT> codes;
    for (const Seen& s : log_.seen(WM_CONTROL))
      if (LOUSHORT(s.mp1) == id) codes.push_back(HIUSHORT(s.mp1));
    return codes;
  }

  std::vector<USHORT> commands() const {
    std::vector<USHORT> ids;
    for (const Seen& s : log_.seen(WM_COMMAND)) ids.push_back(LOUSHORT(s.mp1));
    return ids;
  }

  std::string fieldText(ULONG id) {
    return program_->get<std::string>([&] {
      char buffer[256] = "";
      WinQueryDlgItemText(dlg_, id, sizeof buffer, buffer);
      return std::string(buffer);
    });
  }

  std::unique_ptr<ProgramThread> program_;
  MessageLog log_;
  HWND dlg_ = 0;
};

TEST_F(ControlsTest, WidgetsShowTheLayersState) {
  auto* name = widgetOf<QLineEdit>(dlg_, kName);
  auto* fixed = widgetOf<QLineEdit>(dlg_, kFixed);
  auto* list = widgetOf<QListWidget>(dlg_, kList);
  auto* combo = widgetOf<QComboBox>(dlg_, kCombo);
  auto* notes = widgetOf<QPlainTextEdit>(dlg_, kNotes);
  auto* ok = widgetOf<QPushButton>(dlg_, DID_OK);
  auto* apply = widgetOf<QPushButton>(dlg_, kApply);
  auto* urgent = widgetOf<QCheckBox>(dlg_, kUrgent);
  auto* options = widgetOf<QGroupBox>(dlg_, kOptions);
  auto* centered = widgetOf<QLabel>(dlg_, kCentered);
  auto* right = widgetOf<QLabel>(dlg_, kRight);
  auto* title = widgetOf<QLabel>(dlg_, kTitle);
  ASSERT_TRUE(name && fixed && list && combo && notes && ok && apply && urgent && options && centered &&
              right && title);

  EXPECT_EQ(name->text(), "Hello");
  EXPECT_TRUE(fixed->isReadOnly());
  EXPECT_EQ(list->count(), 7);
  EXPECT_EQ(combo->count(), 7);
  EXPECT_EQ(notes->toPlainText(), "First line\nSecond line");
  EXPECT_EQ(notes->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(ok->text(), "&OK");
  EXPECT_TRUE(ok->isDefault());
  EXPECT_FALSE(apply->isEnabled());
  EXPECT_EQ(options->title(), "Options");
  EXPECT_TRUE(centered->alignment() & Qt::AlignHCenter);
  EXPECT_TRUE(right->alignment() & Qt::AlignRight);
  EXPECT_EQ(widgetOf<QWidget>(dlg_, kCount)->findChild<QLineEdit*>()->text(), "3");

  // The label's own font and colour; the dialog's font for the others.
  EXPECT_EQ(title->font().pointSize(), 18);
  EXPECT_TRUE(title->font().bold());
  EXPECT_EQ(title->font().family(), "DejaVu Serif");
  EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(200, 0, 0));
  EXPECT_EQ(centered->font().pointSize(), 10);
  EXPECT_EQ(centered->font().family(), "DejaVu Sans");

  // The layer changes its state; the widgets follow.
  program_->run([this] {
    WinSetDlgItemText(dlg_, kName, "Shopping");
    WinSendDlgItemMsg(dlg_, kName, EM_SETSEL, MPFROM2SHORT(1, 4), nullptr);
    WinSendDlgItemMsg(dlg_, kUrgent, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    WinSendDlgItemMsg(dlg_, kBlue, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    WinSendDlgItemMsg(dlg_, kList, LM_SELECTITEM, MPFROMSHORT(5), MPFROMSHORT(TRUE));
    WinSendDlgItemMsg(dlg_, kCombo, LM_SELECTITEM, MPFROMSHORT(2), MPFROMSHORT(TRUE));
    WinSendDlgItemMsg(dlg_, kNotes, MLM_SETSEL, MPFROMLONG(6), MPFROMLONG(10));
    WinSendDlgItemMsg(dlg_, kNotes, MLM_SETREADONLY, MPFROMSHORT(TRUE), nullptr);
    WinEnableControl(dlg_, kApply, TRUE);
    ULONG blue = 0x0000FF;
    WinSetPresParam(control(kCentered), PP_BACKGROUNDCOLOR, sizeof blue, &blue);
  });
  EXPECT_EQ(name->text(), "Shopping");
  EXPECT_EQ(name->selectionStart(), 1);
  EXPECT_EQ(name->selectedText(), "hop");
  EXPECT_EQ(urgent->checkState(), Qt::Checked);
  EXPECT_TRUE(widgetOf<QRadioButton>(dlg_, kBlue)->isChecked());
  ASSERT_EQ(list->selectedItems().size(), 1);
  EXPECT_EQ(list->selectedItems()[0]->text(), "Flour");
  EXPECT_EQ(combo->currentText(), "Cheese");
  EXPECT_EQ(notes->textCursor().selectedText(), "line");
  EXPECT_TRUE(notes->isReadOnly());
  EXPECT_TRUE(apply->isEnabled());
  EXPECT_EQ(centered->palette().color(QPalette::Window), QColor(0, 0, 255));
  EXPECT_TRUE(centered->autoFillBackground());

  QStringList shots = driver().writeScreenshots(screenshotDir());
  EXPECT_TRUE(shots.contains(screenshotDir() + "/dialog900-Every_Control.png"))
      << shots.join(", ").toStdString();
}

TEST_F(ControlsTest, ClicksReachTheLayer) {
  QTest::mouseClick(widgetOf<QPushButton>(dlg_, DID_OK), Qt::LeftButton);
  QTest::mouseClick(widgetOf<QCheckBox>(dlg_, kUrgent), Qt::LeftButton);
  ASSERT_TRUE(settle());
  EXPECT_EQ(commands(), std::vector<USHORT>{DID_OK});
  EXPECT_EQ(notes(kUrgent), std::vector<USHORT>{BN_CLICKED});
  EXPECT_EQ(widgetOf<QCheckBox>(dlg_, kUrgent)->checkState(), Qt::Checked);

  // A disabled button takes no click.
  QTest::mouseClick(widgetOf<QPushButton>(dlg_, kApply), Qt::LeftButton);
  ASSERT_TRUE(settle());
  EXPECT_EQ(commands(), std::vector<USHORT>{DID_OK});

  // An item clicked is selected by the layer; a double click enters it.
  auto* list = widgetOf<QListWidget>(dlg_, kList);
  QRect third = list->visualItemRect(list->item(2));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
  ASSERT_TRUE(settle());
  EXPECT_EQ(notes(kList), std::vector<USHORT>({LN_SETFOCUS, LN_SELECT}));
  ASSERT_EQ(list->selectedItems().size(), 1);
  EXPECT_EQ(list->selectedItems()[0]->text(), "Cheese");
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3)).center());
  ASSERT_TRUE(settle());
  EXPECT_EQ(notes(kList).back(), LN_ENTER);
  EXPECT_EQ(list->selectedItems()[0]->text(), "Dates");

  // The spin button's arrow steps through the layer.
  auto* spin = widgetOf<QWidget>(dlg_, kCount);
  QList<QToolButton*> arrows = spin->findChildren<QToolButton*>();
  ASSERT_EQ(arrows.size(), 2);
  QTest::mouseClick(arrows[0], Qt::LeftButton);
  ASSERT_TRUE(settle());
  EXPECT_EQ(spin->findChild<QLineEdit*>()->text(), "4");
  LONG value = 0;
  program_->run(
      [&] { WinSendDlgItemMsg(dlg_, kCount, SPBM_QUERYVALUE, &value, MPFROM2SHORT(0, SPBQ_DONOTUPDATE)); });
  EXPECT_EQ(value, 4);

  // The combination box opens its list through the layer, and a choice
  // from the list is the layer's.
  auto* combo = widgetOf<QComboBox>(dlg_, kCombo);
  QTest::mouseClick(combo, Qt::LeftButton);
  ASSERT_TRUE(settle());
  EXPECT_TRUE(combo->view()->isVisible());
  EXPECT_EQ(notes(kCombo), std::vector<USHORT>{CBN_SHOWLIST});
  emit combo->activated(4);
  ASSERT_TRUE(settle());
  EXPECT_FALSE(combo->view()->isVisible());
  EXPECT_EQ(combo->currentText(), "Eggs");
  EXPECT_EQ(fieldText(kCombo), "Eggs");
}

TEST_F(ControlsTest, KeysGoThroughTheLayer) {
  auto* name = widgetOf<QLineEdit>(dlg_, kName);
  EXPECT_TRUE(name->hasFocus());
  program_->run([this] { WinSendDlgItemMsg(dlg_, kName, EM_SETSEL, MPFROM2SHORT(5, 5), nullptr); });
  // A subclass of the field refuses "#"; the widget never shows it.
  MessageLog keys;
  program_->run([&] { keys.watch(control(kName), {WM_CHAR}); });
  keys.setRefuse([](HWND, ULONG, MPARAM, MPARAM mp2) { return SHORT1FROMMP(mp2) == '#'; });
  QTest::keyClicks(name, " w#orld");
  ASSERT_TRUE(settle());
  EXPECT_EQ(fieldText(kName), "Hello world");
  EXPECT_EQ(name->text(), "Hello world");
  EXPECT_EQ(name->cursorPosition(), 11);
  // Each key came down and up, with the flags a person's key has.
  std::vector<Seen> seen = keys.seen(WM_CHAR);
  ASSERT_EQ(seen.size(), 14u);
  EXPECT_EQ(LOUSHORT(seen[0].mp1) & (KC_CHAR | KC_VIRTUALKEY | KC_KEYUP), KC_CHAR | KC_VIRTUALKEY);
  EXPECT_EQ(HIUSHORT(seen[0].mp2), VK_SPACE);
  EXPECT_EQ(LOUSHORT(seen[1].mp1) & KC_KEYUP, KC_KEYUP);
  EXPECT_EQ(LOUSHORT(seen[2].mp2), 'w');

  // Backspace and the arrows are the layer's too.
  QTest::keyClick(name, Qt::Key_Backspace);
  QTest::keyClick(name, Qt::Key_Home);
  QTest::keyClick(name, Qt::Key_Right, Qt::ShiftModifier);
  ASSERT_TRUE(settle());
  EXPECT_EQ(name->text(), "Hello worl");
  EXPECT_EQ(name->selectedText(), "H");

  // Tab moves the focus as the dialog says; Enter presses the default
  // button, Escape cancels.
  QTest::keyClick(name, Qt::Key_Tab);
  ASSERT_TRUE(settle());
  EXPECT_EQ(pm::queryFocusWindow(), control(kFixed));
  EXPECT_TRUE(widgetOf<QLineEdit>(dlg_, kFixed)->hasFocus());
  QTest::keyClick(name, Qt::Key_Return);
  QTest::keyClick(name, Qt::Key_Escape);
  ASSERT_TRUE(settle());
  EXPECT_EQ(commands(), std::vector<USHORT>({DID_OK, DID_CANCEL}));

  // Alt and a mnemonic clicks the button that has it.
  QTest::keyClick(name, Qt::Key_U, Qt::AltModifier);
  ASSERT_TRUE(settle());
  EXPECT_EQ(widgetOf<QCheckBox>(dlg_, kUrgent)->checkState(), Qt::Checked);
}

TEST_F(ControlsTest, EditorShowsAndReportsTheSelection) {
  auto* notes = widgetOf<QPlainTextEdit>(dlg_, kNotes);
  // A click in the text puts the layer's cursor there and gives it the focus.
  QTextCursor at(notes->document());
  at.setPosition(13);
  QPoint point = notes->cursorRect(at).center();
  QTest::mouseClick(notes->viewport(), Qt::LeftButton, {}, point);
  ASSERT_TRUE(settle());
  EXPECT_EQ(pm::queryFocusWindow(), control(kNotes));
  IPT cursor = program_->get<IPT>([this] {
    return static_cast<IPT>(
        LONGFROMMR(WinSendDlgItemMsg(dlg_, kNotes, MLM_QUERYSEL, MPFROMLONG(MLFQS_CURSORSEL), nullptr)));
  });
  EXPECT_EQ(cursor, 13);

  // Typed text lands where the layer's cursor is; Enter breaks the line.
  QTest::keyClicks(notes, "X");
  QTest::keyClick(notes, Qt::Key_Return);
  ASSERT_TRUE(settle());
  EXPECT_EQ(notes->toPlainText(), "First line\nSeX\ncond line");
  EXPECT_EQ(notes->textCursor().position(), 15);

  // Down in wrapped text moves by the lines the editor shows.
  program_->run([this] { WinSendDlgItemMsg(dlg_, kNotes, MLM_SETSEL, MPFROMLONG(2), MPFROMLONG(2)); });
  QTextCursor below = notes->textCursor();
  below.movePosition(QTextCursor::Down);
  ASSERT_EQ(below.block().blockNumber(), 1);
  QTest::keyClick(notes, Qt::Key_Down);
  ASSERT_TRUE(settle());
  cursor = program_->get<IPT>([this] {
    return static_cast<IPT>(
        LONGFROMMR(WinSendDlgItemMsg(dlg_, kNotes, MLM_QUERYSEL, MPFROMLONG(MLFQS_CURSORSEL), nullptr)));
  });
  EXPECT_EQ(cursor, below.position());
  EXPECT_EQ(notes->textCursor().position(), below.position());

  // The layer selects; the editor shows it and keeps it in view.
  std::string longText;
  for (int i = 0; i < 60; ++i) longText += "line " + std::to_string(i) + "\n";
  program_->run([&] {
    WinSetDlgItemText(dlg_, kNotes, longText.c_str());
    LONG end = static_cast<LONG>(longText.size());
    WinSendDlgItemMsg(dlg_, kNotes, MLM_SETSEL, MPFROMLONG(end - 8), MPFROMLONG(end - 1));
  });
  EXPECT_EQ(notes->textCursor().selectedText(), "line 59");
  QRect cursorRect = notes->cursorRect();
  EXPECT_TRUE(notes->viewport()->rect().contains(cursorRect.center()));
}

// Keys that type characters of any kind, as a keyboard layout or xdotool
// gives them (QTest's keys are ASCII only).
void typeKeys(QWidget* widget, const QString& text) {
  for (uint ch : text.toUcs4()) {
    QString one = QString::fromUcs4(reinterpret_cast<const char32_t*>(&ch), 1);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, one);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, one);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
  }
}

// Every text shows through its window's encoding, and every position
// crosses between the layer's bytes and Qt's characters.
TEST_F(ControlsTest, TextsShowInTheirEncodingsAndPositionsCrossBack) {
  auto* name = widgetOf<QLineEdit>(dlg_, kName);
  auto* list = widgetOf<QListWidget>(dlg_, kList);
  auto* notes = widgetOf<QPlainTextEdit>(dlg_, kNotes);
  auto* label = widgetOf<QLabel>(dlg_, kCentered);
  program_->run([this] {
    WinSetDlgItemText(dlg_, kNotes, "aé東😀b");
    WinSendDlgItemMsg(dlg_, kNotes, MLM_SETSEL, MPFROMLONG(3), MPFROMLONG(10));
    pm::setWindowEncoding(control(kName), pm::TextEncoding::Cp850);
    WinSetDlgItemText(dlg_, kName, "K\x94ln");
    WinSendDlgItemMsg(dlg_, kName, EM_SETSEL, MPFROM2SHORT(1, 2), nullptr);
    pm::setWindowEncoding(control(kList), pm::TextEncoding::Cp850);
    WinSendDlgItemMsg(dlg_, kList, LM_INSERTITEM, MPFROMSHORT(0), MPFROMP("Caf\x82"));
    WinSetDlgItemText(dlg_, kCentered, "Notes – 東京");
    WinSetWindowText(dlg_, "Łódź 😀");
  });
  ASSERT_TRUE(settle());
  EXPECT_EQ(notes->toPlainText(), QString::fromUtf8("aé東😀b"));
  EXPECT_EQ(notes->textCursor().selectedText(), QString::fromUtf8("東😀"));
  EXPECT_EQ(name->text(), QString::fromUtf8("Köln"));
  EXPECT_EQ(name->selectedText(), QString::fromUtf8("ö"));
  EXPECT_EQ(list->item(0)->text(), QString::fromUtf8("Café"));
  EXPECT_EQ(list->item(1)->text(), "Apples");
  EXPECT_EQ(label->text(), QString::fromUtf8("Notes – 東京"));
  EXPECT_EQ(name->window()->windowTitle(), QString::fromUtf8("Łódź 😀"));

  // A click before the emoji puts the layer's cursor before its four bytes.
  QTextCursor at(notes->document());
  at.setPosition(3);
  QTest::mouseClick(notes->viewport(), Qt::LeftButton, {}, notes->cursorRect(at).center());
  ASSERT_TRUE(settle());
  auto cursorOf = [this](ULONG id) {
    return program_->get<LONG>([this, id] {
      return static_cast<LONG>(
          LONGFROMMR(WinSendDlgItemMsg(dlg_, id, MLM_QUERYSEL, MPFROMLONG(MLFQS_CURSORSEL), nullptr)));
    });
  };
  EXPECT_EQ(cursorOf(kNotes), 6);
  // Keys typing characters beyond Latin-1, one a UTF-16 pair, and an input
  // method's commit all reach the layer as characters.
  typeKeys(notes, QString::fromUtf8("€東😀"));
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("京ü"));
  QApplication::sendEvent(notes, &commit);
  ASSERT_TRUE(settle());
  std::string held = program_->get<std::string>([this] {
    pm::WindowView v;
    pm::queryWindowView(control(kNotes), &v);
    return v.editText;
  });
  EXPECT_EQ(held, "aé東€東😀京ü😀b");
  EXPECT_EQ(notes->toPlainText(), QString::fromUtf8("aé東€東😀京ü😀b"));

  // The code page field refuses a character it cannot store and tells its
  // owner which.
  log_.clear();
  name->setFocus();
  program_->run([this] { WinSetFocus(HWND_DESKTOP, control(kName)); });
  typeKeys(name, QString::fromUtf8("€é"));
  ASSERT_TRUE(settle());
  EXPECT_EQ(fieldText(kName), "K\x82ln");
  EXPECT_EQ(name->text(), QString::fromUtf8("Kéln"));
  std::vector<USHORT> codes = ControlsTest::notes(kName);
  EXPECT_NE(std::find(codes.begin(), codes.end(), EN_UNSTORABLE), codes.end());
}

TEST_F(ControlsTest, RightButtonGivesContextMenuAndDrag) {
  MessageLog pointer;
  program_->run([&] { pointer.watch(control(kList), {WM_CONTEXTMENU, WM_BEGINDRAG, WM_MOUSEMOVE}); });
  auto* list = widgetOf<QListWidget>(dlg_, kList);
  QPoint item = list->visualItemRect(list->item(1)).center();
  QMouseEvent hover(QEvent::MouseMove, item, list->viewport()->mapToGlobal(item), Qt::NoButton, Qt::NoButton,
                    {});
  QApplication::sendEvent(list->viewport(), &hover);
  ASSERT_TRUE(settle());
  ASSERT_EQ(pointer.seen(WM_MOUSEMOVE).size(), 1u);
  QPoint hovered = list->viewport()->mapTo(list, item);
  EXPECT_EQ(
      pointer.seen(WM_MOUSEMOVE)[0].mp1,
      MAKEULONG(static_cast<USHORT>(hovered.x()), static_cast<USHORT>(list->height() - 1 - hovered.y())));

  QTest::mouseClick(list->viewport(), Qt::RightButton, {}, item);
  ASSERT_TRUE(settle());
  std::vector<Seen> menus = pointer.seen(WM_CONTEXTMENU);
  ASSERT_EQ(menus.size(), 1u);
  // Window coordinates: y up from the list's bottom; from the pointer.
  QPoint inList = list->viewport()->mapTo(list, item);
  EXPECT_EQ(static_cast<SHORT>(LOUSHORT(menus[0].mp1)), inList.x());
  EXPECT_EQ(static_cast<SHORT>(HIUSHORT(menus[0].mp1)), list->height() - 1 - inList.y());
  EXPECT_EQ(LOUSHORT(menus[0].mp2), TRUE);

  // Pressed and moved: a drag, and no context menu.
  QTest::mousePress(list->viewport(), Qt::RightButton, {}, item);
  QTest::mouseMove(list->viewport(), item + QPoint(30, 0));
  QMouseEvent move(QEvent::MouseMove, item + QPoint(30, 0),
                   list->viewport()->mapToGlobal(item + QPoint(30, 0)), Qt::NoButton, Qt::RightButton, {});
  QApplication::sendEvent(list->viewport(), &move);
  QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, item + QPoint(30, 0));
  ASSERT_TRUE(settle());
  EXPECT_EQ(pointer.seen(WM_BEGINDRAG).size(), 1u);
  EXPECT_EQ(pointer.seen(WM_CONTEXTMENU).size(), 1u);

  // From the keyboard: the Menu key on the focus window.
  program_->run([this] { WinSetFocus(HWND_DESKTOP, control(kList)); });
  QTest::keyClick(list, Qt::Key_Menu);
  ASSERT_TRUE(settle());
  menus = pointer.seen(WM_CONTEXTMENU);
  ASSERT_EQ(menus.size(), 2u);
  EXPECT_EQ(LOUSHORT(menus[1].mp2), FALSE);
}

// The screen reader's cache forgets the widgets of a window that went: a
// widget made later at the same address is then asked anew, not taken for
// the dead one (which Qt would name to the reader as nothing).
TEST_F(ControlsTest, TheWidgetsOfAWindowThatWentLeaveNothingForTheScreenReader) {
  std::vector<QAccessible::Id> ids;
  for (QWidget* w :
       {driver().widgetOf(dlg_), driver().widgetOf(control(kName)), driver().widgetOf(control(kApply)),
        driver().widgetOf(control(kList)), driver().widgetOf(control(kCombo))}) {
    ASSERT_NE(w, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    ASSERT_NE(iface, nullptr);
    ids.push_back(QAccessible::uniqueId(iface));
  }
  program_->run([this] { WinDestroyWindow(dlg_); });
  dlg_ = 0;
  ASSERT_TRUE(settle());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (QAccessible::Id id : ids) EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr) << id;
}

// The control with the keyboard focus is marked once the keyboard moves
// the focus there, and no longer after a click, as the desktop draws it;
// a field (the spin button's) keeps the frame it has whenever it has the
// focus.
TEST_F(ControlsTest, KeyboardFocusIsDrawnUntilAClick) {
  struct Case {
    ULONG id;
    Qt::Key key;  // from the name field to it
    bool plainAfterClick;
  };
  const Case cases[] = {
      {DID_CANCEL, Qt::Key_Backtab, true}, {kUrgent, Qt::Key_Tab, true}, {kRed, Qt::Key_Tab, true},
      {kCount, Qt::Key_Tab, false},        {kList, Qt::Key_Tab, true},   {kCombo, Qt::Key_Tab, true},
  };
  auto look = [this](ULONG id) { return driver().widgetOf(control(id))->grab().toImage(); };
  auto differing = [](const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
  };
  auto clickBeside = [this] {
    QTest::mouseClick(widgetOf<QLabel>(dlg_, kCentered), Qt::LeftButton);
    return settle();
  };
  // A line around a control, not a pixel or two.
  constexpr int kMark = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    program_->run([this] { WinSetFocus(HWND_DESKTOP, control(kName)); });
    ASSERT_TRUE(clickBeside());
    QImage plain = look(c.id);
    for (int step = 0; step < 10 && pm::queryFocusWindow() != control(c.id); ++step) {
      QTest::keyClick(QApplication::focusWidget(), c.key);
      ASSERT_TRUE(settle());
    }
    ASSERT_EQ(pm::queryFocusWindow(), control(c.id));
    QImage marked = look(c.id);
    EXPECT_GE(differing(marked, plain), kMark);
    ASSERT_TRUE(clickBeside());
    ASSERT_EQ(pm::queryFocusWindow(), control(c.id));
    EXPECT_GE(differing(look(c.id), marked), kMark);
    if (c.plainAfterClick) {
      EXPECT_EQ(differing(look(c.id), plain), 0);
    }
  }
}

}  // namespace
}  // namespace testing_qt
