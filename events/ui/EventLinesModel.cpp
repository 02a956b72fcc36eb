#include "events/ui/EventLinesModel.h"

#include "events/core/LineProblems.h"
#include "platform/core/TextEncoding.h"
#include "platform/core/Utf8Form.h"
#include "platform/qt/Text.h"

namespace zor {

namespace {

constexpr std::uint8_t NotUtf8 = 0xff;

// A line is shown up to this many bytes, with "…" for the rest: a line of
// megabytes would hold up the list for seconds. Its bytes stay whole.
constexpr std::size_t MaxShownLineBytes = 2000;

QString shownLine(const std::string& bytes)
{
    if (bytes.size() <= MaxShownLineBytes)
        return fromEventBytes(bytes);
    return fromEventBytes(bytes.substr(0, utf8form::cutBefore(bytes, MaxShownLineBytes))) + QChar(0x2026);
}

} // namespace

void EventLinesModel::show(const std::vector<std::string>& lines, events::SortMode mode, bool checkUtf8)
{
    beginResetModel();
    lines_ = &lines;
    mode_ = mode;
    marks_.assign(lines.size(), 0);
    marked_ = 0;
    const std::vector<std::optional<events::LineProblem>> problems = events::lineProblems(lines, mode);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (problems[i])
            marks_[i] = static_cast<std::uint8_t>(1 + static_cast<int>(*problems[i]));
        else if (checkUtf8 && !isValidUtf8(lines[i]))
            marks_[i] = NotUtf8;
        marked_ += marks_[i] != 0;
    }
    endResetModel();
}

void EventLinesModel::clear()
{
    beginResetModel();
    lines_ = nullptr;
    // Assigning {} would keep the capacity: the marks' memory goes back.
    std::vector<std::uint8_t>().swap(marks_);
    marked_ = 0;
    endResetModel();
}

LineMark EventLinesModel::markOf(int row) const
{
    LineMark mark;
    if (row < 0 || static_cast<std::size_t>(row) >= marks_.size())
        return mark;
    const std::uint8_t m = marks_[static_cast<std::size_t>(row)];
    if (m == NotUtf8)
        mark.notUtf8 = true;
    else if (m != 0)
        mark.problem = static_cast<events::LineProblem>(m - 1);
    return mark;
}

int EventLinesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(marks_.size());
}

QVariant EventLinesModel::data(const QModelIndex& index, int role) const
{
    if (!lines_ || !index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        return shownLine((*lines_)[static_cast<std::size_t>(row)]);
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: {
        // For a screen reader, which shows neither colour nor icon, the
        // reason is the line's description.
        const QString reason = lineMarkReason(markOf(row), mode_);
        return reason.isEmpty() ? QVariant() : QVariant(reason);
    }
    default:
        return lineMarkLook(markOf(row), role);
    }
}

} // namespace zor
