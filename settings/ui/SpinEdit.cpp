#include "settings/ui/SpinEdit.h"

#include "platform/core/TextForms.h"

#include <QLineEdit>
#include <algorithm>
#include <cstdint>
#include <limits>

namespace zor {

SpinEdit::SpinEdit(QWidget* parent) : QAbstractSpinBox(parent), aside_(QStringLiteral("0")) {}

void SpinEdit::setText(const QString& text)
{
    if (aside_)
        aside_ = text;
    else
        lineEdit()->setText(text);
}

QString SpinEdit::text() const
{
    return aside_ ? *aside_ : lineEdit()->text();
}

void SpinEdit::showEvent(QShowEvent* event)
{
    if (aside_) {
        lineEdit()->setText(*aside_);
        aside_.reset();
    }
    QAbstractSpinBox::showEvent(event);
}

void SpinEdit::stepBy(int steps)
{
    const std::int64_t value = settings::parseWholeNumber(text().toStdString()).value_or(0);
    const std::int64_t next = std::clamp<std::int64_t>(value + steps, std::numeric_limits<std::int32_t>::min(),
                                                       std::numeric_limits<std::int32_t>::max());
    setText(QString::number(next));
    selectAll();
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    // Without bounds both directions always work; at the 32-bit ends the value just stays.
    return StepUpEnabled | StepDownEnabled;
}

} // namespace zor
