#include "widgets/SpinEditAccessible.h"

#include "platform/core/TextForms.h"
#include "widgets/SpinEdit.h"

#include <QAbstractSpinBox>
#include <QAccessibleWidget>
#include <cstdint>
#include <limits>

namespace zor {

namespace {

class SpinEditAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    // The widget is the SpinEdit or its spin box; `field` the SpinEdit.
    SpinEditAccessible(QWidget* widget, SpinEdit& field)
        : QAccessibleWidget(widget, QAccessible::SpinBox), field_(field)
    {
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: return field_.accessibleName();
        case QAccessible::Value: return field_.text();
        default: return QAccessibleWidget::text(t);
        }
    }

    // A text that is no number has no value; the arrows count it as 0.
    QVariant currentValue() const override
    {
        if (const std::optional<std::int32_t> n = settings::parseWholeNumber(field_.text().toStdString()))
            return *n;
        return {};
    }
    void setCurrentValue(const QVariant& value) override { field_.setText(QString::number(value.toInt())); }
    QVariant maximumValue() const override { return std::numeric_limits<std::int32_t>::max(); }
    QVariant minimumValue() const override { return std::numeric_limits<std::int32_t>::min(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    SpinEdit& field_;
};

QAccessibleInterface* spinEditFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("zor::SpinEdit"))
        if (auto* field = qobject_cast<SpinEdit*>(object))
            return new SpinEditAccessible(field, *field);
    if (className == QLatin1String("QAbstractSpinBox"))
        if (auto* box = qobject_cast<QAbstractSpinBox*>(object))
            if (auto* field = qobject_cast<SpinEdit*>(box->parentWidget()))
                return new SpinEditAccessible(box, *field);
    return nullptr;
}

} // namespace

void installSpinEditAccessible()
{
    static const bool installed = [] {
        QAccessible::installFactory(spinEditFactory);
        return true;
    }();
    (void)installed;
}

} // namespace zor
