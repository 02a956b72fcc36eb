#include "alarms/ui/BudU.h"

#include "alarms/ui/AlarmGrid.h"
#include "alarms/ui/BudEdtU.h"
#include "platform/qt/Boxes.h"
#include "platform/qt/Handler.h"
#include "platform/qt/WindowFrame.h"
#include "platform/qt/WindowOnDemand.h"
#include "ui_BudU.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QGuiApplication>

#include <system_error>

namespace zor {

TfmBud* fmBud = nullptr;

namespace {

const QString ChooseExisting = QStringLiteral("Выберите существующий будильник!");

void makeCurrent(const std::filesystem::path& dir)
{
    // Relative paths of the alarms resolve in the program's folder, as in the
    // tick; a folder that is gone changes nothing.
    std::error_code ec;
    std::filesystem::current_path(dir, ec);
}

} // namespace

TfmBud::TfmBud(const std::filesystem::path& appDir, QWidget* owner)
    : QDialog(owner), ui(std::make_unique<Ui::TfmBud>()), appDir_(appDir)
{
    ui->setupUi(this);
    setFixedDialogFrame(*this, QSize(640, 281));
    centreOnDesktop(*this);
    connectHandler(ui->btnAdd, &QPushButton::clicked, this, &TfmBud::btnAddClick);
    connectHandler(ui->btnEdt, &QPushButton::clicked, this, &TfmBud::btnEdtClick);
    connectHandler(ui->btnDel, &QPushButton::clicked, this, &TfmBud::btnDelClick);
    connectHandler(ui->btnClose, &QPushButton::clicked, this, &TfmBud::btnCloseClick);
    connect(ui->StringGrid1, &QTableWidget::cellDoubleClicked, this,
            [this] { runHandler(this, [this] { if (ui->btnEdt->isEnabled()) btnEdtClick(); }); });
    fmBud = this;
    FormCreate();
}

TfmBud::~TfmBud()
{
    if (fmBud == this)
        fmBud = nullptr;
}

QTableWidget* TfmBud::StringGrid1() const { return ui->StringGrid1; }

int TfmBud::RowCount() const { return ui->StringGrid1->rowCount() + 1; }

int TfmBud::Row() const
{
    const int current = ui->StringGrid1->currentRow();
    return current < 0 ? 0 : current + 1;
}

void TfmBud::selectRow(int row)
{
    ui->StringGrid1->selectRow(row - 1);
    ui->StringGrid1->setCurrentCell(row - 1, 0);
}

alarms::AlarmCells TfmBud::rowCells(int row) const
{
    if (row >= 1 && row <= static_cast<int>(rows_.size()))
        return rows_[static_cast<std::size_t>(row - 1)].cells;
    return {};
}

void TfmBud::FormCreate()
{
    alarms::setUpAlarmGrid(*ui->StringGrid1);
    ui->StringGrid1->setRowCount(1);
}

void TfmBud::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        runHandler(this, [this] { FormShow(); });
}

void TfmBud::FormShow()
{
    makeCurrent(appDir_);
    rows_ = alarms::loadAlarmRows(appDir_);
    fillGrid();
    selectRow(1);
}

void TfmBud::fillGrid()
{
    QTableWidget& grid = *ui->StringGrid1;
    const int keep = grid.currentRow();
    grid.clearContents();
    // The alarms, then the one empty row for a new alarm.
    grid.setRowCount(static_cast<int>(rows_.size()) + 1);
    for (std::size_t i = 0; i < rows_.size(); ++i)
        alarms::setGridRow(grid, static_cast<int>(i), rows_[i].cells);
    if (keep >= 0)
        grid.selectRow(std::min(keep, grid.rowCount() - 1));
}

bool TfmBud::selectedIsEmpty() const
{
    return rowCells(Row())[0].empty();
}

void TfmBud::openEditor(int targetRow)
{
    TfmBudEdt& editor = windowOnDemand(fmBudEdt, *this);
    editor.TargetRow = targetRow;
    editor.setWindowTitle(targetRow == -1 ? QStringLiteral("Добавление будильника")
                                          : QStringLiteral("Правка будильника"));
    editor.show();
    editor.raise();
    editor.activateWindow();
}

void TfmBud::btnAddClick()
{
    openEditor(-1);
}

void TfmBud::btnEdtClick()
{
    if (selectedIsEmpty()) {
        boxes().message(this, QGuiApplication::applicationDisplayName(), ChooseExisting);
        return;
    }
    openEditor(Row());
}

void TfmBud::btnDelClick()
{
    if (selectedIsEmpty()) {
        boxes().message(this, QGuiApplication::applicationDisplayName(), ChooseExisting);
        return;
    }
    const int row = Row();
    if (boxes().confirm(this, QStringLiteral("Вы действительно хотите удалить этот элемент?")) != Answer::Yes)
        return;
    rows_.erase(rows_.begin() + (row - 1));
    fillGrid();
}

void TfmBud::btnCloseClick()
{
    close();
}

void TfmBud::writeRow(int row, const alarms::AlarmCells& cells)
{
    if (row < 1 || row > static_cast<int>(rows_.size()) + 1)
        return;
    // An edited row is stored from its cells, whatever bytes it was read with.
    alarms::AlarmRow edited{cells, std::nullopt};
    if (row == static_cast<int>(rows_.size()) + 1)
        rows_.push_back(std::move(edited));
    else
        rows_[static_cast<std::size_t>(row - 1)] = std::move(edited);
    fillGrid();
}

void TfmBud::setEditorOpen(bool open)
{
    for (QPushButton* b : {ui->btnAdd, ui->btnEdt, ui->btnDel})
        b->setEnabled(!open);
}

void TfmBud::closeEvent(QCloseEvent* event)
{
    bool saved = false;
    runHandler(this, [&] { saved = FormClose(); });
    if (!saved) {
        // The rows stay, and the next close tries again.
        event->ignore();
        return;
    }
    // The editor writes only into the list it was opened over.
    if (fmBudEdt && fmBudEdt->isVisible())
        fmBudEdt->hide();
    // Accepted, the close hides the window; QDialog's own handler would
    // reject() it, which closes again.
    event->accept();
}

void TfmBud::saveAtEnd()
{
    if (isVisible())
        runHandler(this, [this] { FormClose(); });
}

bool TfmBud::FormClose()
{
    makeCurrent(appDir_);
    alarms::saveAlarmRows(appDir_, rows_);
    return true;
}

} // namespace zor
