#pragma once
// A main-window pane as the event list writes into it: one line at a time,
// each in its own colour, the text taken literally (never as markup).

#include "events/core/structU.h"

class QTextEdit;

namespace zor {

class PaneWriter final : public events::EventPane {
public:
    explicit PaneWriter(QTextEdit& pane) : pane_(pane) {}
    void appendLine(const std::string& text, std::int32_t color) override;

private:
    QTextEdit& pane_;
};

} // namespace zor
