#include "settings/ui/FontColor.h"

#include "platform/qt/Text.h"

#include <QFontInfo>
#include <array>
#include <optional>

namespace zor::settings {

namespace {

// The palette role that stands in for each system colour index; nothing for
// the indices that have no counterpart.
std::optional<QPalette::ColorRole> systemColorRole(std::uint32_t index)
{
    using R = QPalette::ColorRole;
    static constexpr std::array<std::optional<R>, 31> roles = {
        R::Button,          // 0 scroll bar
        R::Window,          // 1 desktop
        R::Highlight,       // 2 active caption
        R::Mid,             // 3 inactive caption
        R::Window,          // 4 menu
        R::Base,            // 5 window
        R::Shadow,          // 6 window frame
        R::WindowText,      // 7 menu text
        R::Text,            // 8 window text
        R::HighlightedText, // 9 caption text
        R::Window,          // 10 active border
        R::Window,          // 11 inactive border
        R::Dark,            // 12 application workspace
        R::Highlight,       // 13 highlight
        R::HighlightedText, // 14 highlight text
        R::Button,          // 15 button face
        R::Dark,            // 16 button shadow
        R::PlaceholderText, // 17 grey text
        R::ButtonText,      // 18 button text
        R::WindowText,      // 19 inactive caption text
        R::Light,           // 20 button highlight
        R::Shadow,          // 21 3D dark shadow
        R::Midlight,        // 22 3D light
        R::ToolTipText,     // 23 info text
        R::ToolTipBase,     // 24 info background
        std::nullopt,       // 25 not used by the platform's numbering
        R::Link,            // 26 hot light
        R::Highlight,       // 27 gradient of the active caption
        R::Mid,             // 28 gradient of the inactive caption
        R::Highlight,       // 29 menu highlight
        R::Window,          // 30 menu bar
    };
    if (index >= roles.size())
        return std::nullopt;
    return roles[index];
}

} // namespace

QFont toQFont(const WorkingFont& font)
{
    QFont f;
    if (!font.name.empty())
        f.setFamily(fromUtf8(font.name));
    if (font.size > 0)
        f.setPointSize(font.size);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikeOut);
    return f;
}

WorkingFont fromQFont(const QFont& font, std::int32_t colorValue)
{
    WorkingFont w;
    w.name = limitFontName(toUtf8(font.family()));
    // A font given in pixels has no point size of its own; the matched font has one.
    w.size = font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize();
    w.color = colorValue;
    w.bold = font.weight() > QFont::Normal;
    w.italic = font.italic();
    w.underline = font.underline();
    w.strikeOut = font.strikeOut();
    return w;
}

QColor toQColor(std::int32_t colorValue, const QPalette& palette, QPalette::ColorRole fallbackRole)
{
    const auto bits = static_cast<std::uint32_t>(colorValue);
    if (colorValue == clNone || colorValue == clDefault)
        return palette.color(fallbackRole);
    if (bits >= SystemColorBase)
        return palette.color(systemColorRole(bits - SystemColorBase).value_or(fallbackRole));
    // Only the three colour bytes make the colour; the top byte carries no colour.
    return QColor(static_cast<int>(bits & 0xFFu), static_cast<int>((bits >> 8) & 0xFFu),
                  static_cast<int>((bits >> 16) & 0xFFu));
}

std::int32_t fromQColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    const auto r = static_cast<std::uint32_t>(rgb.red());
    const auto g = static_cast<std::uint32_t>(rgb.green());
    const auto b = static_cast<std::uint32_t>(rgb.blue());
    return static_cast<std::int32_t>((b << 16) | (g << 8) | r);
}

} // namespace zor::settings
