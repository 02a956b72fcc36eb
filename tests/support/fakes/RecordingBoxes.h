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
    enum class Kind { Error, Message, Confirm, SaveFailed } kind;
    QString title;
    QString text;
};

class RecordingBoxes final : public zor::Boxes {
public:
    void error(QWidget* parent, const QString& text) override;
    void message(QWidget* parent, const QString& title, const QString& text) override;
    // The next answer from the queue; Yes when the queue is empty.
    Answer confirm(QWidget* parent, const QString& question) override;
    // The next answer from saveAnswers; Discard when it is empty, so that a
    // test that did not plan for a failed save never loops.
    SaveFailedChoice saveFailed(QWidget* parent, const QString& text, bool offerElsewhere) override;

    std::vector<BoxRecord> shown;
    // The texts of the boxes shown, in order.
    QStringList texts() const;
    std::deque<zor::Answer> answers;
    std::deque<zor::SaveFailedChoice> saveAnswers;
    // Whether each failed-save box offered to save elsewhere, in order.
    std::vector<bool> offeredElsewhere;
    // Runs while the box is "open", e.g. to tick the timer under a box.
    std::function<void(const BoxRecord&)> onShow;

private:
    void record(BoxRecord r);
};

} // namespace zor::fakes
