#include "platform/display/qt/qt_text.h"

namespace pm::qt {

QString mnemonicText(const std::string& text) {
  QString result;
  result.reserve(static_cast<qsizetype>(text.size()));
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '~' && i + 1 < text.size() && text[i + 1] == '~') {
      result += QLatin1Char('~');
      ++i;
    } else if (c == '~') {
      result += QLatin1Char('&');
    } else if (c == '&') {
      result += QLatin1String("&&");
    } else {
      result += QLatin1Char(c);
    }
  }
  return result;
}

QString plainText(const std::string& text) {
  QString result;
  result.reserve(static_cast<qsizetype>(text.size()));
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '~' && i + 1 < text.size() && text[i + 1] == '~') {
      result += QLatin1Char('~');
      ++i;
    } else if (text[i] != '~') {
      result += QLatin1Char(text[i]);
    }
  }
  return result;
}

QChar mnemonicOf(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '~') continue;
    if (text[i + 1] == '~') {
      ++i;
      continue;
    }
    return QChar::fromLatin1(text[i + 1]).toLower();
  }
  return QChar();
}

}  // namespace pm::qt
