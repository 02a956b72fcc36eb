#include "widgets/RowKeys.h"

#include "platform/qt/Handler.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>

namespace zor {

namespace {

class RowKeyFilter : public QObject {
public:
    RowKeyFilter(QAbstractItemView& view, RowKeys keys) : QObject(&view), view_(view), keys_(std::move(keys)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &view_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!keys_.open)
                return false;
            selectFocusedRow();
            runHandler(view_.window(), keys_.open);
            return true;
        case Qt::Key_Insert: return press(keys_.add);
        case Qt::Key_Delete: selectFocusedRow(); return press(keys_.remove);
        case Qt::Key_Down:
            // Focus alone makes a row current without selecting it; Down
            // would then select the one below and the first is never reached.
            return selectFocusedRow();
        default: return false;
        }
    }

private:
    static bool press(QAbstractButton* button)
    {
        if (!button)
            return false;
        if (button->isEnabled())
            button->click();
        return true;
    }

    // Selects the current row, or the first, while no row is selected; true
    // when it did.
    bool selectFocusedRow()
    {
        QItemSelectionModel* selection = view_.selectionModel();
        QAbstractItemModel* model = view_.model();
        if (!selection || !model || selection->hasSelection() || model->rowCount(view_.rootIndex()) == 0)
            return false;
        QModelIndex row = view_.currentIndex();
        if (!row.isValid())
            row = model->index(0, 0, view_.rootIndex());
        selection->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return true;
    }

    QAbstractItemView& view_;
    RowKeys keys_;
};

} // namespace

void installRowKeys(QAbstractItemView& view, RowKeys keys)
{
    view.setTabKeyNavigation(false);
    view.installEventFilter(new RowKeyFilter(view, std::move(keys)));
}

} // namespace zor
