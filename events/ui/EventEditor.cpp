#include "events/ui/EventEditor.h"

#include "events/ui/DatBirthU.h"
#include "platform/qt/Handler.h"
#include "platform/qt/WindowFrame.h"

#include <QDate>
#include <QDateEdit>
#include <QShowEvent>

namespace zor {

EventEditor::EventEditor(TfmDatBirth& list) : QDialog(&list), list_(list) {}

void EventEditor::setUpFrame(const QSize& clientSize, QDateEdit& picker)
{
    setFixedDialogFrame(*this, clientSize);
    centreOnDesktop(*this);
    picker.setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
}

const std::string* EventEditor::editedLine() const
{
    const std::vector<std::string>& lines = list_.lines();
    if (EditIndex < 0 || static_cast<std::size_t>(EditIndex) >= lines.size())
        return nullptr;
    return &lines[static_cast<std::size_t>(EditIndex)];
}

void EventEditor::saveLine(const std::string& line)
{
    list_.putLine(EditIndex, line);
    list_.saveLines();
    hide();
}

void EventEditor::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        runHandler(this, [this] { FormShow(); });
}

void EventEditor::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    list_.editorClosed();
}

} // namespace zor
