#include "platform/display/qt/qt_text.h"

#include <algorithm>

namespace pm::qt {

namespace {

void appendCodePoint(QString& out, char32_t ch) {
  if (ch > 0xFFFF) {
    char32_t v = ch - 0x10000;
    out += QChar(static_cast<char16_t>(0xD800 + (v >> 10)));
    out += QChar(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
  } else {
    out += QChar(static_cast<char16_t>(ch));
  }
}

}  // namespace

QString toQt(const std::string& text, TextEncoding encoding) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (size_t at = 0, length = 0; at < text.size(); at += length)
    appendCodePoint(out, decodeChar(text, at, encoding, &length));
  return out;
}

std::string fromQt(const QString& text) { return text.toStdString(); }

TextPositions::TextPositions(const std::string& bytes, TextEncoding encoding) {
  text_.reserve(static_cast<qsizetype>(bytes.size()));
  qtOfByte_.assign(bytes.size() + 1, 0);
  byteOfQt_.reserve(bytes.size() + 1);
  for (size_t at = 0, length = 0; at < bytes.size(); at += length) {
    char32_t ch = decodeChar(bytes, at, encoding, &length);
    int q = static_cast<int>(text_.size());
    for (size_t b = at; b < at + length; ++b) qtOfByte_[b] = q;
    appendCodePoint(text_, ch);
    for (int k = q; k < static_cast<int>(text_.size()); ++k) byteOfQt_.push_back(static_cast<LONG>(at));
  }
  qtOfByte_[bytes.size()] = static_cast<int>(text_.size());
  byteOfQt_.push_back(static_cast<LONG>(bytes.size()));
}

int TextPositions::qtIndex(LONG layerPos) const {
  if (qtOfByte_.empty()) return 0;
  size_t at = static_cast<size_t>(std::clamp<LONG>(layerPos, 0, static_cast<LONG>(qtOfByte_.size() - 1)));
  return qtOfByte_[at];
}

LONG TextPositions::layerPos(int qtIndex) const {
  if (byteOfQt_.empty()) return 0;
  size_t at = static_cast<size_t>(std::clamp<int>(qtIndex, 0, static_cast<int>(byteOfQt_.size() - 1)));
  return byteOfQt_[at];
}

std::string layerTextOf(const QString& desktop) { return crlfLineEnds(desktop.toStdString()); }

QString desktopTextOf(const std::string& layer) { return QString::fromStdString(lfLineEnds(layer)); }

QString mnemonicText(const std::string& text, TextEncoding encoding) {
  QString in = toQt(text, encoding);
  QString result;
  result.reserve(in.size());
  for (qsizetype i = 0; i < in.size(); ++i) {
    QChar c = in[i];
    if (c == u'~' && i + 1 < in.size() && in[i + 1] == u'~') {
      result += u'~';
      ++i;
    } else if (c == u'~') {
      result += u'&';
    } else if (c == u'&') {
      result += QStringLiteral("&&");
    } else {
      result += c;
    }
  }
  return result;
}

QString plainText(const std::string& text, TextEncoding encoding) {
  QString in = toQt(text, encoding);
  QString result;
  result.reserve(in.size());
  for (qsizetype i = 0; i < in.size(); ++i) {
    if (in[i] == u'~' && i + 1 < in.size() && in[i + 1] == u'~') {
      result += u'~';
      ++i;
    } else if (in[i] != u'~') {
      result += in[i];
    }
  }
  return result;
}

QChar mnemonicOf(const std::string& text, TextEncoding encoding) {
  QString in = toQt(text, encoding);
  for (qsizetype i = 0; i + 1 < in.size(); ++i) {
    if (in[i] != u'~') continue;
    if (in[i + 1] == u'~') {
      ++i;
      continue;
    }
    return in[i + 1].toLower();
  }
  return QChar();
}

}  // namespace pm::qt
