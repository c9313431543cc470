// The colour and font palettes: small windows from which the user drags
// a colour or a font onto any window of the program. A colour changes
// the window's background, or with Ctrl held its text colour.
#pragma once

#include <QByteArray>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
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

// Where a window of `size` (its frame included) goes beside `owner` (a
// frame's rectangle): right of it, else left of it, else on the side with
// more room, its top level with the owner's; below `taken` (the other
// palette) when it would cover that; always wholly on `screen`.
QPoint placeBeside(QSize size, const QRect& owner, const QRect& screen, const QRect& taken = {});

class Palettes {
 public:
  // Shows the palette (made on first use) and brings it to the front; one
  // that was not showing opens beside `owner` (the window that asked),
  // when there is one.
  void show(PaletteKind kind, QWidget* owner);
  QWidget* window(PaletteKind kind) const;

 private:
  QPointer<QWidget> color_;
  QPointer<QWidget> font_;
};

}  // namespace pm::qt
