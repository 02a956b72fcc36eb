#include "widgets/DateField.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace zor {

DateField::DateField(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
}

void DateField::showCalendar()
{
    if (!calendarPopup() || isReadOnly() || !isEnabled())
        return;
    // Qt opens its calendar only for a press on the field's arrow: the press
    // is made there, where the field itself looks for it.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QPoint arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this).center();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(arrow), QPointF(mapToGlobal(arrow)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    mousePressEvent(&press);
}

void DateField::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool altDown = event->key() == Qt::Key_Down && mods == Qt::AltModifier;
    const bool f4 = event->key() == Qt::Key_F4 && mods == Qt::NoModifier;
    if (altDown || f4) {
        showCalendar();
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

bool DateField::focusNextPrevChild(bool next)
{
    // Past the date edit's own stepping from section to section, which would
    // hold Tab inside the field.
    return QWidget::focusNextPrevChild(next);
}

} // namespace zor
