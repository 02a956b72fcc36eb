#pragma once
// The lines of the event list window as a list model over the loaded lines:
// a row's text and its mark are made when the view asks for them, so a file
// of hundreds of thousands of lines costs no more to show than its first
// screen. Only each line's mark is worked out ahead (one byte a row), since
// the status line counts the marked lines.

#include "events/core/EventSort.h"
#include "events/ui/LineLook.h"

#include <QAbstractListModel>

#include <cstdint>
#include <string>
#include <vector>

namespace zor {

class EventLinesModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Shows these lines, held by the caller, who calls this again after each
    // change to them. checkUtf8: the file has the UTF-8 mark but reads as
    // Windows-1251, so a line that is not UTF-8 is marked.
    void show(const std::vector<std::string>& lines, events::SortMode mode, bool checkUtf8);
    // Shows nothing and keeps nothing of the last lines.
    void clear();

    int markedCount() const { return marked_; }
    LineMark markOf(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const std::vector<std::string>* lines_ = nullptr;
    events::SortMode mode_ = events::SortMode::Birthdays;
    // Per row: 0 an ordinary line, 1 + the problem, or NotUtf8.
    std::vector<std::uint8_t> marks_;
    int marked_ = 0;
};

} // namespace zor
