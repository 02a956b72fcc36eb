#include "widgets/PaneText.h"

#include "platform/core/Utf8Form.h"
#include "platform/qt/Text.h"

#include <algorithm>

namespace zor {

void PaneText::clear()
{
    // The storage goes too: a pane emptied holds nothing.
    std::string().swap(bytes_);
    std::vector<std::uint32_t>().swap(ends_);
    std::vector<Run>().swap(runs_);
}

void PaneText::append(std::string_view bytes, QRgb color)
{
    if (runs_.empty() || runs_.back().color != color)
        runs_.push_back({static_cast<std::uint32_t>(ends_.size()), color});
    bytes_.append(bytes);
    ends_.push_back(static_cast<std::uint32_t>(bytes_.size()));
}

void PaneText::append(const PaneText& other)
{
    for (int i = 0; i < other.lineCount(); ++i)
        append(other.lineBytes(i), other.lineColor(i));
}

void PaneText::append(PaneText&& other)
{
    if (empty())
        *this = std::move(other);
    else
        append(other);
}

std::string_view PaneText::lineBytes(int line) const
{
    const std::uint32_t begin = line == 0 ? 0 : ends_[static_cast<std::size_t>(line) - 1];
    return std::string_view(bytes_).substr(begin, ends_[static_cast<std::size_t>(line)] - begin);
}

QString PaneText::lineText(int line) const
{
    return fromEventBytes(std::string(lineBytes(line)));
}

QRgb PaneText::lineColor(int line) const
{
    const auto after = std::upper_bound(runs_.begin(), runs_.end(), static_cast<std::uint32_t>(line),
                                        [](std::uint32_t l, const Run& r) { return l < r.firstLine; });
    return std::prev(after)->color;
}

int PaneText::lineLength(int line) const
{
    // A byte is a character, but for a character the code page lacks, carried in several.
    const std::string_view bytes = lineBytes(line);
    if (!utf8form::carriesForeign(bytes))
        return static_cast<int>(bytes.size());
    return static_cast<int>(lineText(line).size());
}

std::pair<int, int> PaneText::colorRun(int line) const
{
    const auto after = std::upper_bound(runs_.begin(), runs_.end(), static_cast<std::uint32_t>(line),
                                        [](std::uint32_t l, const Run& r) { return l < r.firstLine; });
    const int end = after == runs_.end() ? lineCount() : static_cast<int>(after->firstLine);
    return {static_cast<int>(std::prev(after)->firstLine), end};
}

QString PaneText::toPlainText() const
{
    QString text;
    for (int i = 0; i < lineCount(); ++i) {
        if (i > 0)
            text += QLatin1Char('\n');
        text += lineText(i);
    }
    return text;
}

std::size_t PaneText::heapBytes() const
{
    const std::size_t inPlace = std::string().capacity(); // short strings hold their bytes in place
    return (bytes_.capacity() > inPlace ? bytes_.capacity() : 0) + ends_.capacity() * sizeof(std::uint32_t) + runs_.capacity() * sizeof(Run);
}

} // namespace zor
