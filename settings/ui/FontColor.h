#pragma once
// The working font and the stored colour values as Qt's fonts and colours.

#include "settings/core/AppSettings.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <cstdint>

namespace zor::settings {

// Face, size in points, bold, italic, underline and strike-out. A size of 0
// or less cannot be set on a QFont; the font keeps Qt's default size then.
QFont toQFont(const WorkingFont& font);

// The working font of a Qt font and a colour value; the face name is cut to
// MaxFontNameLength characters.
WorkingFont fromQFont(const QFont& font, std::int32_t colorValue);

// The screen colour of a colour value: a plain colour 00BBGGRR as it is, a
// system colour (80000000 plus an index) as the palette's colour for that
// element; clNone, clDefault and unknown system indices give the palette's
// colour of fallbackRole.
QColor toQColor(std::int32_t colorValue, const QPalette& palette, QPalette::ColorRole fallbackRole);

// The plain colour value 00BBGGRR of a Qt colour.
std::int32_t fromQColor(const QColor& color);

} // namespace zor::settings
