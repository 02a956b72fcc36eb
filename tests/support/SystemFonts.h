#pragma once
// Whether the window system lists any font. Wine without fonts of its own
// lists none: text there is drawn and measured in boxes of no real size, and
// the font dialog has nothing to offer, so cases about fonts or text widths
// have nothing to look at.

#include <QFontDatabase>

namespace zor::testing {

inline bool systemListsFonts()
{
    return !QFontDatabase::families().isEmpty();
}

inline constexpr const char* NoFontsReason = "the window system lists no font (Wine without fonts of its own)";

} // namespace zor::testing
