#include "events/ui/EventEditor.h"

#include "events/ui/DatBirthU.h"
#include "events/ui/EditorText.h"
#include "platform/qt/Handler.h"
#include "widgets/WindowFrame.h"

#include <QDate>
#include <QDateEdit>
#include <QShowEvent>

namespace zor {

EventEditor::EventEditor(TfmDatBirth& list) : QDialog(&list), list_(list) {}

void EventEditor::setUpFrame(const QSize& clientSize, QDateEdit& picker, QWidget& firstField)
{
    firstField_ = &firstField;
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

void EventEditor::rememberShown()
{
    const std::string* line = editedLine();
    shownLine_ = line ? std::optional(*line) : std::nullopt;
    shownIndex_ = EditIndex;
    QString ignored;
    shownFields_ = lineFromFields(ignored);
}

bool EventEditor::fileTakesAnyCharacter() const
{
    return list_.fileIsUtf8();
}

void EventEditor::saveFields()
{
    // The list window is still writing the last change: this "ОК" waits for
    // the user to press it again.
    if (list_.saving())
        return;
    QString refusal;
    std::optional<std::string> line = lineFromFields(refusal);
    if (!line) {
        showMessage(this, refusal);
        return;
    }
    if (shownLine_ && EditIndex == shownIndex_ && line == shownFields_)
        line = shownLine_;
    if (!list_.putLine(EditIndex, *line))
        return;
    // Back to the editor, its fields as they are, when the user chose so.
    if (!list_.commitChange())
        return;
    hide();
}

void EventEditor::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    // Each showing starts at the first field, not at the control the last
    // one ended on (ОК), so that what the user types at once is kept.
    if (firstField_)
        firstField_->setFocus(Qt::OtherFocusReason);
    runHandler(this, [this] {
        // Also when the line cannot be read whole: the fields then show what
        // could be read, and "ОК" without a change still keeps the line.
        struct Remember {
            EventEditor& editor;
            ~Remember() { editor.rememberShown(); }
        } remember{*this};
        FormShow();
    });
}

void EventEditor::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    list_.editorClosed();
}

} // namespace zor
