#pragma once
// The lines of an event pane, kept compactly: the Windows-1251 bytes of all
// lines back to back, where each line ends, and the colour of each run of
// lines. A line becomes text (QString) only when it is looked at.

#include <QColor>
#include <QString>

#include <cstdint>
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
    bool empty() const { return ends_.empty(); }
    int lineCount() const { return static_cast<int>(ends_.size()); }

    // Appends a line of Windows-1251 bytes (without a line break) in a colour
    // (an opaque QRgb, or PaneColor).
    void append(std::string_view bytes, QRgb color);
    // Appends the other's lines after these.
    void append(const PaneText& other);
    void append(PaneText&& other);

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

    std::string bytes_;
    std::vector<std::uint32_t> ends_; // of each line in bytes_
    std::vector<Run> runs_;
};

} // namespace zor
