#include "widgets/PaneText.h"

#include "platform/core/Utf8Form.h"
#include "platform/qt/Text.h"

#include <algorithm>

namespace zor {

void PaneText::clear()
{
    // The storage goes too (unless a copy still shows it): a pane emptied holds nothing.
    lines_.reset();
}

PaneText::Lines& PaneText::own()
{
    if (!lines_)
        lines_ = std::make_shared<Lines>();
    else if (lines_.use_count() > 1)
        lines_ = std::make_shared<Lines>(*lines_);
    return *lines_;
}

void PaneText::append(std::string_view bytes, QRgb color)
{
    Lines& l = own();
    if (l.runs.empty() || l.runs.back().color != color)
        l.runs.push_back({static_cast<std::uint32_t>(l.ends.size()), color});
    l.bytes.append(bytes);
    l.ends.push_back(static_cast<std::uint32_t>(l.bytes.size()));
}

void PaneText::append(const PaneText& other)
{
    if (other.empty())
        return;
    if (empty()) {
        lines_ = other.lines_;
        return;
    }
    const Lines& from = *other.lines_; // still whole if other is this
    const std::uint32_t bytesBefore = static_cast<std::uint32_t>(lines_->bytes.size());
    const std::uint32_t linesBefore = static_cast<std::uint32_t>(lines_->ends.size());
    const std::shared_ptr<Lines> keep = other.lines_; // shared: own() copies rather than changes it
    Lines& l = own();
    l.bytes.append(from.bytes);
    l.ends.reserve(l.ends.size() + from.ends.size());
    const std::size_t count = from.ends.size();
    for (std::size_t i = 0; i < count; ++i)
        l.ends.push_back(bytesBefore + from.ends[i]);
    for (const Run& run : from.runs)
        if (run.firstLine != 0 || l.runs.back().color != run.color)
            l.runs.push_back({linesBefore + run.firstLine, run.color});
}

void PaneText::reserve(std::size_t lines, std::size_t bytes)
{
    if (lines == 0 && bytes == 0)
        return;
    Lines& l = own();
    l.ends.reserve(l.ends.size() + lines);
    l.bytes.reserve(l.bytes.size() + bytes);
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
    const std::vector<std::uint32_t>& ends = lines_->ends;
    const std::uint32_t begin = line == 0 ? 0 : ends[static_cast<std::size_t>(line) - 1];
    return std::string_view(lines_->bytes).substr(begin, ends[static_cast<std::size_t>(line)] - begin);
}

QString PaneText::lineText(int line) const
{
    return fromEventBytes(std::string(lineBytes(line)));
}

QRgb PaneText::lineColor(int line) const
{
    const std::vector<Run>& runs = lines_->runs;
    const auto after = std::upper_bound(runs.begin(), runs.end(), static_cast<std::uint32_t>(line),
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
    const std::vector<Run>& runs = lines_->runs;
    const auto after = std::upper_bound(runs.begin(), runs.end(), static_cast<std::uint32_t>(line),
                                        [](std::uint32_t l, const Run& r) { return l < r.firstLine; });
    const int end = after == runs.end() ? lineCount() : static_cast<int>(after->firstLine);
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
    if (!lines_)
        return 0;
    const std::size_t inPlace = std::string().capacity(); // short strings hold their bytes in place
    const Lines& l = *lines_;
    return sizeof(Lines) + (l.bytes.capacity() > inPlace ? l.bytes.capacity() : 0)
           + l.ends.capacity() * sizeof(std::uint32_t) + l.runs.capacity() * sizeof(Run);
}

} // namespace zor
