#include "tests/support/fakes/RecordingBoxes.h"

#include <QGuiApplication>

namespace zor::fakes {

void RecordingBoxes::record(BoxRecord r)
{
    shown.push_back(r);
    if (onShow)
        onShow(shown.back());
}

void RecordingBoxes::error(QWidget*, const QString& text)
{
    record({BoxRecord::Kind::Error, QGuiApplication::applicationDisplayName(), text});
}

void RecordingBoxes::message(QWidget*, const QString& title, const QString& text)
{
    record({BoxRecord::Kind::Message, title, text});
}

Answer RecordingBoxes::confirm(QWidget*, const QString& question)
{
    record({BoxRecord::Kind::Confirm, QStringLiteral("Confirm"), question});
    if (answers.empty())
        return Answer::Yes;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
}

SaveFailedChoice RecordingBoxes::saveFailed(QWidget*, const QString& text, bool offerElsewhere)
{
    offeredElsewhere.push_back(offerElsewhere);
    record({BoxRecord::Kind::SaveFailed, QGuiApplication::applicationDisplayName(), text});
    if (saveAnswers.empty())
        return SaveFailedChoice::Discard;
    const SaveFailedChoice a = saveAnswers.front();
    saveAnswers.pop_front();
    return a;
}

QStringList RecordingBoxes::texts() const
{
    QStringList out;
    for (const BoxRecord& b : shown)
        out << b.text;
    return out;
}

} // namespace zor::fakes
