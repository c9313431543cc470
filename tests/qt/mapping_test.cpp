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
    USHORT fs;
    char32_t ch;
    USHORT vk;
  };
  const Case cases[] = {
      {"letter", key(Qt::Key_A, {}, "a"), KC_CHAR, 'a', 0},
      {"shifted letter", key(Qt::Key_A, Qt::ShiftModifier, "A"), KC_CHAR | KC_SHIFT, 'A', 0},
      {"Ctrl+C is the letter", key(Qt::Key_C, Qt::ControlModifier, "\x03"), KC_CHAR | KC_CTRL, 'c', 0},
      {"Alt+x", key(Qt::Key_X, Qt::AltModifier, "x"), KC_CHAR | KC_ALT, 'x', 0},
      {"Latin-1 letter", key(Qt::Key_Eacute, {}, QString(QChar(0xE9))), KC_CHAR, 0xE9, 0},
      {"euro sign", key(Qt::Key_unknown, {}, QString(QChar(0x20AC))), KC_CHAR, 0x20AC, 0},
      {"CJK", key(Qt::Key_unknown, {}, QString(QChar(0x6771))), KC_CHAR, 0x6771, 0},
      {"emoji, a UTF-16 pair", key(Qt::Key_unknown, {}, QString::fromUtf8("😀")), KC_CHAR, 0x1F600, 0},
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
    EXPECT_EQ(static_cast<uint32_t>(k.ch), static_cast<uint32_t>(c.ch)) << c.what;
    EXPECT_EQ(k.vk, c.vk) << c.what;
  }
  PmKey none;
  EXPECT_FALSE(pm::qt::translateKey(key(Qt::Key_unknown), &none));
  // A dead key types nothing yet: the next key brings the composed letter.
  EXPECT_FALSE(pm::qt::translateKey(key(Qt::Key_Dead_Acute), &none));
  EXPECT_TRUE(pm::qt::typedText(key(Qt::Key_Dead_Acute)).isEmpty());
  // A key that types several characters types them all.
  QtKey two = key(Qt::Key_unknown, {}, QString::fromUtf8("ﬀe"));
  EXPECT_FALSE(pm::qt::translateKey(two, &none));
  EXPECT_EQ(pm::qt::typedText(two), QString::fromUtf8("ﬀe"));
  EXPECT_TRUE(pm::qt::typedText(key(Qt::Key_A, {}, "a")).isEmpty());
}

// Texts and positions both ways: each layer position (bytes of the text in
// its encoding) to the Qt index of its character and back.
TEST(QtText, TextsAndPositionsCrossWholeCharacters) {
  struct Case {
    const char* what;
    std::string bytes;
    pm::TextEncoding encoding;
    const char* utf8;
    std::vector<int> qtOfByte;   // for each byte position and the end
    std::vector<LONG> byteOfQt;  // for each Qt index and the end
  };
  const Case cases[] = {
      {"UTF-8",
       "aé東😀",
       pm::TextEncoding::Utf8,
       "aé東😀",
       {0, 1, 1, 2, 2, 2, 3, 3, 3, 3, 5},
       {0, 1, 3, 6, 6, 10}},
      {"code page 850", "caf\x82", pm::TextEncoding::Cp850, "café", {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}},
      {"a stray byte shows as the legacy character",
       "a\x82",
       pm::TextEncoding::Utf8,
       "aé",
       {0, 1, 2},
       {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pm::qt::TextPositions p(c.bytes, c.encoding);
    EXPECT_EQ(p.text(), QString::fromUtf8(c.utf8));
    EXPECT_EQ(pm::qt::toQt(c.bytes, c.encoding), QString::fromUtf8(c.utf8));
    for (size_t b = 0; b < c.qtOfByte.size(); ++b)
      EXPECT_EQ(p.qtIndex(static_cast<LONG>(b)), c.qtOfByte[b]) << b;
    for (size_t q = 0; q < c.byteOfQt.size(); ++q)
      EXPECT_EQ(p.layerPos(static_cast<int>(q)), c.byteOfQt[q]) << q;
  }
  // The desktop's text reaches the layer as UTF-8 with CR LF, and back.
  EXPECT_EQ(pm::qt::layerTextOf(QString::fromUtf8("€ 東京\n😀\rend\r\n")), "€ 東京\r\n😀\r\nend\r\n");
  EXPECT_EQ(pm::qt::desktopTextOf("€ 東京\r\n😀"), QString::fromUtf8("€ 東京\n😀"));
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
  EXPECT_EQ(pm::qt::mnemonicText("Caf\x82 ~Menu", pm::TextEncoding::Cp850), QString::fromUtf8("Café &Menu"));
  EXPECT_EQ(pm::qt::mnemonicOf("~Éclair"), QChar(0xE9));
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
  for (int i = 44; i < wav.size(); ++i)
    loudest = std::max(loudest, std::abs(static_cast<uint8_t>(wav[i]) - 128));
  EXPECT_GT(loudest, 60);
  // A beep longer than the longest is cut.
  EXPECT_EQ(pm::qt::toneWave(440, 60000, 8000).size(), 44 + 8000 * 5);
}

}  // namespace
}  // namespace testing_qt
