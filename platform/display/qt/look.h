// Presentation parameters as Qt fonts and colours.
#pragma once

#include <QColor>
#include <QFont>
#include <optional>
#include <string>
#include <vector>

#include "platform/pm_types.h"

namespace pm::qt {

// The font and colours a window draws with: its own presentation
// parameters, or those it inherits along its owner chain.
struct Look {
  std::optional<QFont> font;
  std::optional<QColor> foreground;
  std::optional<QColor> background;

  bool operator==(const Look& other) const {
    return font == other.font && foreground == other.foreground && background == other.background;
  }
};

// The font a PP_FONTNAMESIZE text names ("8.Helv", "18.Times New Roman
// Bold", "10.Helv.Bold.Italic"): the face mapped to an installed family,
// the weight and style from the words in the name. nullopt when the text
// has no size.
std::optional<QFont> fontFromName(const std::string& nameSize);
// A colour value, 4 bytes 0x00RRGGBB little-endian; nullopt when the value
// is not one.
std::optional<QColor> colorFromValue(const std::vector<BYTE>& value);
std::vector<BYTE> valueFromColor(const QColor& color);

// The look of a window as WinQueryPresParam sees it (inherited).
Look queryLook(HWND hwnd);

// The font the layer's "System" font and the default dialog font map to.
QFont systemFont();

}  // namespace pm::qt
