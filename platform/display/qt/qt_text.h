// Texts between the layer and Qt. The layer's texts are bytes in the
// window's encoding (see pm::setWindowEncoding) and its positions count
// those bytes; Qt's texts are Unicode and its positions count UTF-16 code
// units. Everything crosses here, both ways, character by character, so
// nothing is dropped, replaced or garbled on the way.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "platform/pm_text.h"
#include "platform/pm_types.h"

namespace pm::qt {

// The layer's bytes as Qt's text. Never fails: a byte of a UTF-8 text that
// starts no character shows as the legacy code page's character.
QString toQt(const std::string& text, TextEncoding encoding = TextEncoding::Utf8);
// Qt's text as UTF-8 (the program's own texts, file names, fonts).
std::string fromQt(const QString& text);

// A text of the layer and its Qt form, with positions both ways: a layer
// position inside a character goes to the character's start.
class TextPositions {
 public:
  TextPositions() = default;
  TextPositions(const std::string& bytes, TextEncoding encoding);

  const QString& text() const { return text_; }
  // The Qt index of a layer position (clamped to the text).
  int qtIndex(LONG layerPos) const;
  // The layer position of a Qt index (clamped; inside a pair its start).
  LONG layerPos(int qtIndex) const;

 private:
  QString text_;
  std::vector<int> qtOfByte_;   // per byte position (and the end): the Qt index
  std::vector<LONG> byteOfQt_;  // per Qt index (and the end): the layer position
};

// The desktop's text (the clipboard, the primary selection, a drop) as the
// layer's CF_TEXT: UTF-8 with CR LF line ends (LF and a lone CR become CR LF).
std::string layerTextOf(const QString& desktop);
// The layer's CF_TEXT (UTF-8, CR LF) as the desktop's text (LF).
QString desktopTextOf(const std::string& layer);

// "~" marks a mnemonic ("~~" is a tilde): as a Qt text with "&".
QString mnemonicText(const std::string& text, TextEncoding encoding = TextEncoding::Utf8);
// The text without its mnemonic mark.
QString plainText(const std::string& text, TextEncoding encoding = TextEncoding::Utf8);
// The mnemonic character (lower case), 0 when there is none.
QChar mnemonicOf(const std::string& text, TextEncoding encoding = TextEncoding::Utf8);

}  // namespace pm::qt
