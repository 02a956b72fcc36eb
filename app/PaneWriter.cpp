#include "app/PaneWriter.h"

#include "settings/ui/FontColor.h"

namespace zor {

void PaneWriter::appendLine(const std::string& text, std::int32_t color)
{
    if (lastRgb_ == PaneText::PaneColor || color != lastColor_) {
        lastColor_ = color;
        lastRgb_ = settings::toQColor(color, palette_, QPalette::Text).rgb();
    }
    lines_.append(text, lastRgb_);
}

} // namespace zor
