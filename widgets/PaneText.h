#pragma once
// The lines of an event pane, kept compactly: the Windows-1251 bytes of all
// lines back to back, where each line ends, and the colour of each run of
// lines. A line becomes text (QString) only when it is looked at. Copies
// share the lines until one of them changes, so that handing a million lines
// on to a pane costs nothing.

#include <QColor>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zor {

class PaneText {
public:
    // A colour that stands for the pane's own text colour (its palette's Text).
    static constexpr QRgb PaneColor = 0;

    void clear();
    bool empty() const { return !lines_ || lines_->ends.empty(); }
    int lineCount() const { return lines_ ? static_cast<int>(lines_->ends.size()) : 0; }

    // Appends a line of Windows-1251 bytes (without a line break) in a colour
    // (an opaque QRgb, or PaneColor).
    void append(std::string_view bytes, QRgb color);
    // Appends the other's lines after these.
    void append(const PaneText& other);
    void append(PaneText&& other);
    // Makes room for so many more lines of so many bytes in all: lines
    // appended then never move.
    void reserve(std::size_t lines, std::size_t bytes);

    std::string_view lineBytes(int line) const;
    QString lineText(int line) const;
    QRgb lineColor(int line) const;
    // How many characters (UTF-16 units) the line's text has, without making it.
    int lineLength(int line) const;
    // The lines [first, end) of the run of one colour that holds the line.
    std::pair<int, int> colorRun(int line) const;
    // Every line, "\n" between them.
    QString toPlainText() const;

    // The heap the lines hold, for the benchmark.
    std::size_t heapBytes() const;

private:
    struct Run {
        std::uint32_t firstLine;
        QRgb color;
    };

    struct Lines {
        std::string bytes;
        std::vector<std::uint32_t> ends; // of each line in bytes
        std::vector<Run> runs;
    };
    // The lines for this copy alone to change.
    Lines& own();

    std::shared_ptr<Lines> lines_; // none while empty
};

} // namespace zor
