// Texts between the layer and Qt. The layer's texts are bytes, one byte a
// character; Latin-1 maps every byte to one character and back, so texts,
// positions and paths survive the round trip unchanged.
#pragma once

#include <QString>
#include <string>

namespace pm::qt {

inline QString toQt(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Characters outside Latin-1 become '?'.
inline std::string fromQt(const QString& text) {
  QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// "~" marks a mnemonic ("~~" is a tilde): as a Qt text with "&".
QString mnemonicText(const std::string& text);
// The text without its mnemonic mark.
QString plainText(const std::string& text);
// The mnemonic character (lower case), 0 when there is none.
QChar mnemonicOf(const std::string& text);

}  // namespace pm::qt
