#pragma once
// A main-window pane as the event list writes into it: the lines are
// gathered, each in its own colour, the text taken literally (never as
// markup), and go into the pane at once when the writer finishes.

#include "events/core/structU.h"

#include <QString>
#include <cstdint>
#include <vector>

class QTextEdit;

namespace zor {

class PaneWriter final : public events::EventPane {
public:
    explicit PaneWriter(QTextEdit& pane) : pane_(pane) {}
    // Whatever was gathered reaches the pane, also when the print stopped early.
    ~PaneWriter() override;
    PaneWriter(const PaneWriter&) = delete;
    PaneWriter& operator=(const PaneWriter&) = delete;

    void appendLine(const std::string& text, std::int32_t color) override;
    // Appends the gathered lines to the pane after what it shows.
    void finish();

private:
    // Lines of one colour in a row, from start in text_ up to the next run's start.
    struct Run {
        qsizetype start;
        std::int32_t color;
    };

    QTextEdit& pane_;
    QString text_; // the lines, "\n" between them
    std::vector<Run> runs_;
};

// Leaves the pane at its first line.
void showFirstLine(QTextEdit& pane);

} // namespace zor
