#include "alarms/ui/GridKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTableWidget>

namespace zor::alarms {

namespace {

class GridKeyFilter final : public QObject {
public:
    GridKeyFilter(QTableWidget& grid, GridKeyActions actions) : QObject(&grid), grid_(grid), actions_(std::move(actions))
    {
        grid.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &grid_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~(Qt::KeypadModifier))
            return false;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
        case Qt::Key_F2:
            return run(actions_.open);
        case Qt::Key_Insert:
            return run(actions_.add);
        case Qt::Key_Delete:
            return run(actions_.remove);
        default:
            return false;
        }
    }

private:
    static bool run(const std::function<void()>& action)
    {
        if (!action)
            return false;
        action();
        return true;
    }

    QTableWidget& grid_;
    GridKeyActions actions_;
};

} // namespace

void setUpGridKeys(QTableWidget& grid, GridKeyActions actions)
{
    new GridKeyFilter(grid, std::move(actions));
}

} // namespace zor::alarms
