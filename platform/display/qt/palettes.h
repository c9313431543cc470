// The colour and font palettes: small windows from which the user drags
// a colour or a font onto any window of the program. A colour changes
// the window's background, or with Ctrl held its text colour.
#pragma once

#include <QByteArray>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "platform/display/driver.h"

namespace pm::qt {

// The drag format of a presentation parameter: its id (4 bytes,
// little-endian), then its value.
inline constexpr const char* kPresParamMime = "application/x-quillet-presparam";
QByteArray encodePresParam(ULONG id, const std::vector<BYTE>& value);
bool decodePresParam(const QByteArray& data, ULONG* id, std::vector<BYTE>* value);

// The font name of a Qt font as a PP_FONTNAMESIZE text ("12.DejaVu Sans Bold").
std::string fontNameOf(const QFont& font);

class Palettes {
 public:
  // Shows the palette (made on first use) and brings it to the front.
  void show(PaletteKind kind);
  QWidget* window(PaletteKind kind) const;

 private:
  QPointer<QWidget> color_;
  QPointer<QWidget> font_;
};

}  // namespace pm::qt
