#pragma once
// Boxes for tests: every box is recorded and answered at once, so nothing
// blocks; confirm answers come from a queue.

#include "platform/qt/Boxes.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

namespace zor::fakes {

struct BoxRecord {
    enum class Kind { Error, Message, Confirm } kind;
    QString title;
    QString text;
};

class RecordingBoxes final : public zor::Boxes {
public:
    void error(QWidget* parent, const QString& text) override;
    void message(QWidget* parent, const QString& title, const QString& text) override;
    // The next answer from the queue; Yes when the queue is empty.
    Answer confirm(QWidget* parent, const QString& question) override;

    std::vector<BoxRecord> shown;
    // The texts of the boxes shown, in order.
    QStringList texts() const;
    std::deque<zor::Answer> answers;
    // Runs while the box is "open", e.g. to tick the timer under a box.
    std::function<void(const BoxRecord&)> onShow;

private:
    void record(BoxRecord r);
};

} // namespace zor::fakes
