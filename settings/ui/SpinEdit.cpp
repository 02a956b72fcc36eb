#include "settings/ui/SpinEdit.h"

#include "platform/core/TextForms.h"

#include <QLineEdit>
#include <algorithm>
#include <cstdint>
#include <limits>

namespace zor {

SpinEdit::SpinEdit(QWidget* parent) : QAbstractSpinBox(parent)
{
    lineEdit()->setText(QStringLiteral("0"));
}

void SpinEdit::setText(const QString& text)
{
    lineEdit()->setText(text);
}

void SpinEdit::stepBy(int steps)
{
    const std::int64_t value = settings::parseWholeNumber(lineEdit()->text().toStdString()).value_or(0);
    const std::int64_t next = std::clamp<std::int64_t>(value + steps, std::numeric_limits<std::int32_t>::min(),
                                                       std::numeric_limits<std::int32_t>::max());
    lineEdit()->setText(QString::number(next));
    selectAll();
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    // Without bounds both directions always work; at the 32-bit ends the value just stays.
    return StepUpEnabled | StepDownEnabled;
}

} // namespace zor
