#include "app/PaneWriter.h"

#include "platform/qt/Text.h"
#include "settings/ui/FontColor.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <map>

namespace zor {

PaneWriter::~PaneWriter()
{
    try {
        finish();
    } catch (...) {
        // Out of memory while unwinding: the pane keeps what it had.
    }
}

void PaneWriter::appendLine(const std::string& text, std::int32_t color)
{
    if (!runs_.empty())
        text_ += QLatin1Char('\n');
    if (runs_.empty() || runs_.back().color != color)
        runs_.push_back({text_.size(), color});
    text_ += fromEventBytes(text);
}

void PaneWriter::finish()
{
    if (runs_.empty())
        return;
    const auto format = [this](std::int32_t color) {
        QTextCharFormat f;
        f.setForeground(settings::toQColor(color, pane_.palette(), QPalette::Text));
        return f;
    };
    const auto runEnd = [this](std::size_t i) { return i + 1 < runs_.size() ? runs_[i + 1].start - 1 : text_.size(); };

    // One line a block, as inserting line by line would make them, but
    // laid out once and only as far as the pane is looked at: the text goes
    // in whole in the colour with most text, the other runs are coloured after.
    std::map<std::int32_t, qsizetype> length;
    for (std::size_t i = 0; i < runs_.size(); ++i)
        length[runs_[i].color] += runEnd(i) - runs_[i].start;
    const std::int32_t base = std::max_element(length.begin(), length.end(), [](const auto& a, const auto& b) {
                                  return a.second < b.second;
                              })->first;

    qsizetype offset = 0;
    if (pane_.document()->isEmpty()) {
        pane_.setCurrentCharFormat(format(base));
        pane_.setPlainText(text_);
    } else {
        QTextCursor end(pane_.document());
        end.movePosition(QTextCursor::End);
        offset = end.position() + 1;
        end.insertBlock();
        end.insertText(text_, format(base));
    }
    QTextCursor cursor(pane_.document());
    cursor.beginEditBlock();
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        if (runs_[i].color == base)
            continue;
        cursor.setPosition(static_cast<int>(offset + runs_[i].start));
        cursor.setPosition(static_cast<int>(offset + runEnd(i)), QTextCursor::KeepAnchor);
        cursor.setCharFormat(format(runs_[i].color));
    }
    cursor.endEditBlock();
    text_.clear();
    runs_.clear();
}

void showFirstLine(QTextEdit& pane)
{
    pane.moveCursor(QTextCursor::Start);
    pane.verticalScrollBar()->setValue(pane.verticalScrollBar()->minimum());
}

} // namespace zor
