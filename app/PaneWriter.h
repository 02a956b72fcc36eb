#pragma once
// The event list's output for a main-window pane: each line goes into the
// pane's lines (PaneText) with its colour value turned into a screen colour
// against the pane's palette, the text taken literally (never as markup).

#include "events/core/structU.h"
#include "widgets/PaneText.h"

#include <QPalette>
#include <cstdint>

namespace zor {

class PaneWriter final : public events::EventPane {
public:
    PaneWriter(PaneText& lines, const QPalette& palette) : lines_(lines), palette_(palette) {}
    PaneWriter(const PaneWriter&) = delete;
    PaneWriter& operator=(const PaneWriter&) = delete;

    void appendLine(const std::string& text, std::int32_t color) override;

private:
    PaneText& lines_;
    QPalette palette_;
    // The last colour value and its screen colour: runs of one colour are the rule.
    std::int32_t lastColor_ = 0;
    QRgb lastRgb_ = PaneText::PaneColor;
};

} // namespace zor
