// Qt's keys as WM_CHAR, PM font names as installed fonts, mnemonics, and
// the beep's tone.
#include <gtest/gtest.h>

#include <QFontInfo>

#include "platform/display/qt/beeper.h"
#include "platform/display/qt/key_map.h"
#include "platform/display/qt/look.h"
#include "platform/display/qt/qt_text.h"
#include "platform/pm.h"
#include "qt_test_support.h"

namespace testing_qt {
namespace {

using pm::qt::PmKey;
using pm::qt::QtKey;

QtKey key(int k, Qt::KeyboardModifiers mods = {}, QString text = {}, bool release = false,
          bool repeat = false) {
  QtKey q;
  q.key = k;
  q.modifiers = mods;
  q.text = text;
  q.release = release;
  q.autoRepeat = repeat;
  return q;
}

TEST(KeyMap, QtKeysBecomeTheLayersKeys) {
  struct Case {
    const char* what;
    QtKey in;
    USHORT fs, ch, vk;
  };
  const Case cases[] = {
      {"letter", key(Qt::Key_A, {}, "a"), KC_CHAR, 'a', 0},
      {"shifted letter", key(Qt::Key_A, Qt::ShiftModifier, "A"), KC_CHAR | KC_SHIFT, 'A', 0},
      {"Ctrl+C is the letter", key(Qt::Key_C, Qt::ControlModifier, "\x03"), KC_CHAR | KC_CTRL, 'c', 0},
      {"Alt+x", key(Qt::Key_X, Qt::AltModifier, "x"), KC_CHAR | KC_ALT, 'x', 0},
      {"Latin-1 letter", key(Qt::Key_Eacute, {}, QString(QChar(0xE9))), KC_CHAR, 0xE9, 0},
      {"F2", key(Qt::Key_F2), KC_VIRTUALKEY, 0, VK_F2},
      {"Enter", key(Qt::Key_Return, {}, "\r"), KC_VIRTUALKEY | KC_CHAR, 13, VK_NEWLINE},
      {"keypad Enter", key(Qt::Key_Enter, Qt::KeypadModifier, "\r"), KC_VIRTUALKEY | KC_CHAR, 13, VK_ENTER},
      {"Escape", key(Qt::Key_Escape, {}, "\x1b"), KC_VIRTUALKEY | KC_CHAR, 27, VK_ESC},
      {"Space", key(Qt::Key_Space, {}, " "), KC_VIRTUALKEY | KC_CHAR, ' ', VK_SPACE},
      {"Backspace", key(Qt::Key_Backspace, {}, "\b"), KC_VIRTUALKEY | KC_CHAR, 8, VK_BACKSPACE},
      {"Delete types nothing", key(Qt::Key_Delete, {}, "\x7f"), KC_VIRTUALKEY, 0, VK_DELETE},
      {"Shift+Tab", key(Qt::Key_Backtab, Qt::ShiftModifier), KC_VIRTUALKEY | KC_SHIFT, 0, VK_BACKTAB},
      {"lone Shift", key(Qt::Key_Shift, Qt::ShiftModifier), KC_VIRTUALKEY | KC_SHIFT, 0, VK_SHIFT},
      {"released", key(Qt::Key_Left, {}, {}, true), KC_VIRTUALKEY | KC_KEYUP | KC_PREVDOWN, 0, VK_LEFT},
      {"repeated", key(Qt::Key_B, {}, "b", false, true), KC_CHAR | KC_PREVDOWN, 'b', 0},
  };
  for (const Case& c : cases) {
    PmKey k;
    ASSERT_TRUE(pm::qt::translateKey(c.in, &k)) << c.what;
    EXPECT_EQ(k.fs, c.fs) << c.what;
    EXPECT_EQ(k.ch, c.ch) << c.what;
    EXPECT_EQ(k.vk, c.vk) << c.what;
  }
  PmKey none;
  EXPECT_FALSE(pm::qt::translateKey(key(0x20AC, {}, QString(QChar(0x20AC))), &none))
      << "the euro sign is not a Latin-1 character";
  EXPECT_FALSE(pm::qt::translateKey(key(Qt::Key_unknown), &none));
}

TEST(Look, FontNamesMapToInstalledFonts) {
  driver();
  struct Case {
    const char* name;
    const char* family;
    int size;
    bool bold, italic;
  };
  const Case cases[] = {
      {"8.Helv", "DejaVu Sans", 8, false, false},
      {"9.WarpSans", "DejaVu Sans", 9, false, false},
      {"18.Times New Roman Bold", "DejaVu Serif", 18, true, false},
      {"10.Courier", "DejaVu Sans Mono", 10, false, false},
      {"12.Helv.Bold.Italic", "DejaVu Sans", 12, true, true},
      {"10.Tms Rmn Italic", "DejaVu Serif", 10, false, true},
      {"11.DejaVu Serif", "DejaVu Serif", 11, false, false},
      {"10.No Such Face", "DejaVu Sans", 10, false, false},
  };
  for (const Case& c : cases) {
    std::optional<QFont> font = pm::qt::fontFromName(c.name);
    ASSERT_TRUE(font) << c.name;
    EXPECT_EQ(QFontInfo(*font).family(), c.family) << c.name;
    EXPECT_EQ(font->pointSize(), c.size) << c.name;
    EXPECT_EQ(font->bold(), c.bold) << c.name;
    EXPECT_EQ(font->italic(), c.italic) << c.name;
  }
  for (const char* bad : {"", "Helv", "0.Helv", "x.Helv", "10."})
    EXPECT_FALSE(pm::qt::fontFromName(bad)) << bad;
}

TEST(Look, ColoursAndMnemonics) {
  EXPECT_EQ(pm::qt::colorFromValue({0x80, 0xFF, 0x80, 0x00}), QColor(128, 255, 128));
  EXPECT_EQ(pm::qt::valueFromColor(QColor(200, 0, 0)), (std::vector<BYTE>{0x00, 0x00, 200, 0x00}));
  EXPECT_FALSE(pm::qt::colorFromValue({1, 2, 3}));
  EXPECT_FALSE(pm::qt::colorFromValue({0xF0, 0xFF, 0xFF, 0xFF})) << "an index, not a colour";
  EXPECT_EQ(pm::qt::mnemonicText("~Open"), "&Open");
  EXPECT_EQ(pm::qt::mnemonicText("Salt & ~Pepper"), "Salt && &Pepper");
  EXPECT_EQ(pm::qt::mnemonicText("~~home"), "~home");
  EXPECT_EQ(pm::qt::plainText("Re~name..."), "Rename...");
  EXPECT_EQ(pm::qt::mnemonicOf("Re~Name"), QChar('n'));
  EXPECT_TRUE(pm::qt::mnemonicOf("~~x").isNull());
}

TEST(Beeper, ToneIsAWaveOfTheDuration) {
  QByteArray wav = pm::qt::toneWave(440, 100, 8000);
  ASSERT_EQ(wav.size(), 44 + 800);
  EXPECT_TRUE(wav.startsWith("RIFF"));
  EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
  EXPECT_EQ(wav.mid(36, 4), "data");
  // Faded in from silence, and loud in the middle.
  EXPECT_EQ(static_cast<uint8_t>(wav[44]), 128);
  int loudest = 0;
  for (int i = 44; i < wav.size(); ++i) loudest = std::max(loudest, std::abs(static_cast<uint8_t>(wav[i]) - 128));
  EXPECT_GT(loudest, 60);
  // A beep longer than the longest is cut.
  EXPECT_EQ(pm::qt::toneWave(440, 60000, 8000).size(), 44 + 8000 * 5);
}

}  // namespace
}  // namespace testing_qt
