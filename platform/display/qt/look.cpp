#include "platform/display/qt/look.h"

#include <QFontDatabase>
#include <QStringList>
#include <cstring>

#include "platform/display/qt/qt_text.h"
#include "platform/pm_win.h"

namespace pm::qt {

namespace {

enum class Family { Sans, Serif, Mono };

struct FaceAlias {
  const char* face;  // lower case
  Family family;
};

// The faces of the original desktop and what stands in for them.
constexpr FaceAlias kFaces[] = {
    {"helv", Family::Sans},
    {"helvetica", Family::Sans},
    {"warpsans", Family::Sans},
    {"system", Family::Sans},
    {"system proportional", Family::Sans},
    {"workplace sans", Family::Sans},
    {"swiss", Family::Sans},
    {"arial", Family::Sans},
    {"tms rmn", Family::Serif},
    {"times new roman", Family::Serif},
    {"times", Family::Serif},
    {"roman", Family::Serif},
    {"courier", Family::Mono},
    {"courier new", Family::Mono},
    {"system monospaced", Family::Mono},
    {"system vio", Family::Mono},
    {"monospace", Family::Mono},
};

QStringList familiesFor(Family family) {
  switch (family) {
    case Family::Serif:
      return {"DejaVu Serif", "Liberation Serif", "Nimbus Roman", "serif"};
    case Family::Mono:
      return {"DejaVu Sans Mono", "Liberation Mono", "Nimbus Mono PS", "monospace"};
    case Family::Sans:
    default:
      return {"DejaVu Sans", "Liberation Sans", "Nimbus Sans", "sans-serif"};
  }
}

QFont::StyleHint hintFor(Family family) {
  switch (family) {
    case Family::Serif:
      return QFont::Serif;
    case Family::Mono:
      return QFont::Monospace;
    default:
      return QFont::SansSerif;
  }
}

QFont fontOfFamily(Family family) {
  QFont font;
  font.setFamilies(familiesFor(family));
  font.setStyleHint(hintFor(family));
  return font;
}

// Applies the attribute words of a face name; false for a word that is not one.
bool applyAttribute(QFont& font, const QString& word) {
  QString w = word.toLower();
  if (w == "bold") {
    font.setBold(true);
  } else if (w == "italic" || w == "oblique") {
    font.setItalic(true);
  } else if (w == "underscore" || w == "underline") {
    font.setUnderline(true);
  } else if (w == "strikeout") {
    font.setStrikeOut(true);
  } else if (w == "outline") {
    // Outline faces are drawn plain.
  } else {
    return false;
  }
  return true;
}

QFont fontForFace(const QString& face) {
  QString lower = face.toLower();
  for (const FaceAlias& a : kFaces)
    if (lower == QLatin1String(a.face)) return fontOfFamily(a.family);
  for (const QString& installed : QFontDatabase::families())
    if (installed.compare(face, Qt::CaseInsensitive) == 0) {
      QFont font(installed);
      return font;
    }
  return fontOfFamily(Family::Sans);
}

}  // namespace

std::optional<QFont> fontFromName(const std::string& nameSize) {
  QString text = toQt(nameSize.c_str());  // a NUL ends the value
  int dot = text.indexOf('.');
  if (dot <= 0) return std::nullopt;
  bool ok = false;
  int size = text.left(dot).toInt(&ok);
  if (!ok || size <= 0 || size > 200) return std::nullopt;
  QStringList parts = text.mid(dot + 1).split('.', Qt::SkipEmptyParts);
  if (parts.isEmpty()) return std::nullopt;
  // Attribute words end the face name: "Times New Roman Bold".
  QStringList words = parts.takeFirst().split(' ', Qt::SkipEmptyParts);
  QFont probe;
  while (words.size() > 1 && applyAttribute(probe, words.last())) words.removeLast();
  QFont font = fontForFace(words.join(' '));
  font.setBold(probe.bold());
  font.setItalic(probe.italic());
  font.setUnderline(probe.underline());
  font.setStrikeOut(probe.strikeOut());
  for (const QString& p : parts) applyAttribute(font, p);
  font.setPointSize(size);
  return font;
}

std::optional<QColor> colorFromValue(const std::vector<BYTE>& value) {
  if (value.size() < 4) return std::nullopt;
  ULONG rgb = 0;
  std::memcpy(&rgb, value.data(), sizeof rgb);
  if (rgb > 0xFFFFFF) return std::nullopt;  // an index, not an RGB value
  return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

std::vector<BYTE> valueFromColor(const QColor& color) {
  ULONG rgb = RGBFROM(static_cast<UCHAR>(color.red()), static_cast<UCHAR>(color.green()),
                      static_cast<UCHAR>(color.blue()));
  std::vector<BYTE> value(sizeof rgb);
  std::memcpy(value.data(), &rgb, sizeof rgb);
  return value;
}

Look queryLook(HWND hwnd) {
  Look look;
  char font[256] = {};
  ULONG found = 0;
  if (WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, &found, sizeof font - 1, font, 0) > 0)
    look.font = fontFromName(font);
  for (ULONG id : {PP_FOREGROUNDCOLOR, PP_BACKGROUNDCOLOR}) {
    std::vector<BYTE> value(4);
    if (WinQueryPresParam(hwnd, id, 0, &found, 4, value.data(), 0) != 4) continue;
    (id == PP_FOREGROUNDCOLOR ? look.foreground : look.background) = colorFromValue(value);
  }
  return look;
}

QFont systemFont() {
  static const QFont font = *fontFromName("9.WarpSans");
  return font;
}

}  // namespace pm::qt
