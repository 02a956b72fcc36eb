#include "widgets/SpinEdit.h"

#include "platform/core/TextForms.h"
#include "widgets/SpinEditAccessible.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <cstdint>
#include <limits>

namespace zor {

// The spin box shown inside: its steps go to the owner's free-text stepping.
class SpinEdit::Field final : public QAbstractSpinBox {
public:
    Field(SpinEdit& owner, const QString& text) : QAbstractSpinBox(&owner), owner_(owner) { lineEdit()->setText(text); }
    QLineEdit* edit() const { return lineEdit(); }
    void stepBy(int steps) override { owner_.stepBy(steps); }

protected:
    // Without bounds both directions always work; at the 32-bit ends the value just stays.
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

private:
    SpinEdit& owner_;
};

SpinEdit::SpinEdit(QWidget* parent) : QWidget(parent)
{
    installSpinEditAccessible();
    setFocusPolicy(Qt::WheelFocus);
}

void SpinEdit::setText(const QString& text)
{
    if (field_)
        field_->edit()->setText(text);
    else
        aside_ = text;
}

QString SpinEdit::text() const
{
    return field_ ? field_->edit()->text() : aside_;
}

void SpinEdit::showEvent(QShowEvent* event)
{
    if (!field_) {
        // The new children join the window's focus chain at its end: they are
        // put back in this field's place.
        QWidget* before = previousInFocusChain();
        while (before != this && !(before->focusPolicy() & Qt::TabFocus))
            before = before->previousInFocusChain();
        QWidget* after = nextInFocusChain();
        while (after != this && !(after->focusPolicy() & Qt::TabFocus))
            after = after->nextInFocusChain();
        field_ = new Field(*this, aside_);
        aside_.clear();
        field_->setGeometry(rect());
        QWidget* edit = field_->edit();
        if (before != this)
            QWidget::setTabOrder(before, this);
        QWidget::setTabOrder(this, field_);
        QWidget::setTabOrder(field_, edit);
        if (after != this)
            QWidget::setTabOrder(edit, after);
        setFocusProxy(field_);
        field_->show();
    }
    QWidget::showEvent(event);
}

void SpinEdit::resizeEvent(QResizeEvent* event)
{
    if (field_)
        field_->setGeometry(rect());
    QWidget::resizeEvent(event);
}

// A key sent to this field goes to the spin box; one the spin box leaves
// comes back here as its parent and goes on to the window.
bool SpinEdit::passOn(QKeyEvent* event)
{
    if (!field_ || passing_)
        return false;
    passing_ = true;
    QCoreApplication::sendEvent(field_, event);
    passing_ = false;
    return event->isAccepted();
}

void SpinEdit::keyPressEvent(QKeyEvent* event)
{
    if (!passOn(event))
        QWidget::keyPressEvent(event);
}

void SpinEdit::keyReleaseEvent(QKeyEvent* event)
{
    if (!passOn(event))
        QWidget::keyReleaseEvent(event);
}

void SpinEdit::stepBy(int steps)
{
    const std::int64_t value = settings::parseWholeNumber(text().toStdString()).value_or(0);
    const std::int64_t next = std::clamp<std::int64_t>(value + steps, std::numeric_limits<std::int32_t>::min(),
                                                       std::numeric_limits<std::int32_t>::max());
    setText(QString::number(next));
    if (field_)
        field_->selectAll();
}

} // namespace zor
