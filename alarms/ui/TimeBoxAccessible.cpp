#include "alarms/ui/TimeBoxAccessible.h"

#include <QAccessibleWidget>
#include <QComboBox>

namespace zor::alarms {

namespace {

class TimeBoxAccessible final : public QAccessibleWidget {
public:
    explicit TimeBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        const auto* box = static_cast<const QComboBox*>(widget());
        switch (t) {
        case QAccessible::Name:
            return box->accessibleName();
        case QAccessible::Value:
            return box->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }
};

QAccessibleInterface* timeBoxFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String("QComboBox"))
        return nullptr;
    auto* box = qobject_cast<QComboBox*>(object);
    return box && box->property("timeBox").toBool() ? new TimeBoxAccessible(box) : nullptr;
}

} // namespace

void installTimeBoxAccessible()
{
    static const bool installed = [] {
        QAccessible::installFactory(timeBoxFactory);
        return true;
    }();
    (void)installed;
}

} // namespace zor::alarms
