#include "alarms/ui/BudU.h"

#include "alarms/core/AlarmFile.h"
#include "alarms/ui/AlarmGrid.h"
#include "alarms/ui/BudEdtU.h"
#include "alarms/ui/GridKeys.h"
#include "platform/core/AppError.h"
#include "platform/qt/Boxes.h"
#include "platform/qt/Handler.h"
#include "platform/qt/LinkQuestion.h"
#include "platform/qt/Text.h"
#include "ui_BudU.h"
#include "widgets/WindowFrame.h"
#include "widgets/WindowOnDemand.h"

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
    // Relative paths of the alarms resolve in the data folder, as in the
    // tick; a folder that is gone changes nothing.
    std::error_code ec;
    std::filesystem::current_path(dir, ec);
}

// An alarm as the user knows it: its time and days, and its message if any.
QString alarmName(const alarms::AlarmCells& cells)
{
    QString name = QString::fromStdString(cells[0]);
    if (!cells[1].empty())
        name += QStringLiteral(" — ") + QString::fromStdString(cells[1]);
    return QStringLiteral("«") + name + QStringLiteral("»");
}

QString alarmName(const std::string& recordBytes)
{
    return alarmName(alarms::alarmToCells(alarms::decodeAlarm(recordBytes)));
}

} // namespace

TfmBud::TfmBud(const std::filesystem::path& dataDir, QWidget* owner)
    : QDialog(owner), ui(std::make_unique<Ui::TfmBud>()), dataDir_(dataDir), instance_(fmBud, this)
{
    ui->setupUi(this);
    setFixedDialogFrame(*this, QSize(640, 281));
    centreOnDesktop(*this);
    connectHandler(ui->btnAdd, &QPushButton::clicked, this, &TfmBud::btnAddClick);
    connectHandler(ui->btnEdt, &QPushButton::clicked, this, &TfmBud::btnEdtClick);
    connectHandler(ui->btnDel, &QPushButton::clicked, this, &TfmBud::btnDelClick);
    connectHandler(ui->btnClose, &QPushButton::clicked, this, &TfmBud::btnCloseClick);
    connect(ui->StringGrid1, &QTableWidget::cellDoubleClicked, this, [this] { pressIfEnabled(*ui->btnEdt); });
    // The grid's keys do what its buttons do, and nothing while a button is disabled.
    alarms::setUpGridKeys(*ui->StringGrid1, {[this] { pressIfEnabled(*ui->btnEdt); },
                                             [this] { pressIfEnabled(*ui->btnAdd); },
                                             [this] { pressIfEnabled(*ui->btnDel); }});
    FormCreate();
}

TfmBud::~TfmBud() = default;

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

void TfmBud::pressIfEnabled(QPushButton& button)
{
    if (button.isEnabled())
        button.click();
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
    makeCurrent(dataDir_);
    alarms::AlarmListLoad load = alarms::loadAlarmList(dataDir_);
    readable_ = load.state != alarms::AlarmListLoad::State::Unreadable;
    fileRows_ = std::move(load.rows);
    identity_ = load.identity;
    changes_.clear();
    editorTarget_.reset();
    rows_ = fileRows_;
    ui->lblState->setText(readable_ ? QString()
                                    : QStringLiteral("Файл «Bud.dat» не читается: ") + QString::fromStdString(load.why)
                                          + QStringLiteral(". Будильники не будут изменены."));
    showReadable();
    fillGrid();
    selectRow(1);
    // Every showing starts in the list, whatever had the focus when it closed.
    ui->StringGrid1->setFocus(Qt::OtherFocusReason);
}

void TfmBud::showReadable()
{
    ui->lblState->setVisible(!readable_);
    // The grid leaves room for the label below it.
    QRect grid = ui->StringGrid1->geometry();
    grid.setBottom(readable_ ? ui->lblState->geometry().bottom() : ui->lblState->geometry().top() - 8);
    ui->StringGrid1->setGeometry(grid);
    setEditorOpen(fmBudEdt && fmBudEdt->isVisible());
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
    editorRow_ = targetRow;
    if (targetRow >= 1 && targetRow <= static_cast<int>(rows_.size()))
        editorTarget_ = alarms::replaceChange(rows_, static_cast<std::size_t>(targetRow - 1), {});
    else
        editorTarget_.reset();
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
    change(alarms::deleteChange(rows_, static_cast<std::size_t>(row - 1)));
}

void TfmBud::btnCloseClick()
{
    close();
}

void TfmBud::writeRow(int row, const alarms::AlarmCells& cells)
{
    if (!readable_)
        return;
    // An edited row is stored from its cells, whatever bytes it was read with.
    if (editorTarget_ && row == editorRow_) {
        alarms::AlarmChange replace = *editorTarget_;
        replace.now = cells;
        editorTarget_.reset();
        change(std::move(replace));
    } else if (row == static_cast<int>(rows_.size()) + 1) {
        change(alarms::addChange(cells));
    } else if (row >= 1 && row <= static_cast<int>(rows_.size())) {
        change(alarms::replaceChange(rows_, static_cast<std::size_t>(row - 1), cells));
    }
}

void TfmBud::setEditorOpen(bool open)
{
    for (QPushButton* b : {ui->btnAdd, ui->btnEdt, ui->btnDel})
        b->setEnabled(readable_ && !open);
}

void TfmBud::change(alarms::AlarmChange change)
{
    changes_.push_back(std::move(change));
    rows_ = alarms::applyChanges(fileRows_, changes_).rows;
    fillGrid();
    saveNow();
}

void TfmBud::saveNow()
{
    try {
        writeAskingAboutLinks(this, [this] { saveChanges(); });
    } catch (const AppError& e) {
        showError(this, QStringLiteral("Изменение не записано в файл будильников: ") + fromUtf8(e.what())
                            + QStringLiteral(".\nСписок попробует записать его ещё раз, когда закроется"));
    }
}

void TfmBud::saveChanges()
{
    makeCurrent(dataDir_);
    const std::filesystem::path path = alarms::alarmFilePath(dataDir_);
    if (identifyFile(path) != identity_) {
        // Another program wrote Bud.dat since it was read: the changes go
        // onto what it holds now.
        alarms::AlarmListLoad load = alarms::loadAlarmList(dataDir_);
        if (load.state == alarms::AlarmListLoad::State::Unreadable)
            throw AppError("Файл «Bud.dat» изменён другой программой и не читается: " + load.why);
        fileRows_ = std::move(load.rows);
        identity_ = load.identity;
    }
    alarms::AppliedChanges applied = alarms::applyChanges(fileRows_, changes_);
    if (!applied.unmatched.empty()) {
        resolveUnmatched(applied.unmatched);
        applied = alarms::applyChanges(fileRows_, changes_);
    }
    rows_ = std::move(applied.rows);
    fillGrid();
    const std::string bytes = alarms::encodeAlarmRows(rows_);
    identity_ = writeFileAtomically(path, bytes, &identity_);
    // Written: these bytes are now what the file holds, and what later
    // changes find their records by.
    fileRows_ = alarms::decodeAlarmRows(bytes);
    rows_ = fileRows_;
    changes_.clear();
    Q_EMIT saved();
}

void TfmBud::resolveUnmatched(const std::vector<std::size_t>& unmatched)
{
    std::vector<bool> drop(changes_.size(), false);
    for (std::size_t index : unmatched) {
        alarms::AlarmChange& c = changes_[index];
        const QString was = alarmName(c.was);
        if (c.kind == alarms::AlarmChange::Kind::Replace) {
            const Answer answer = boxes().confirm(
                this, QStringLiteral("Будильник ") + was
                          + QStringLiteral(", который вы изменили, тем временем изменён или удалён другой программой.\n"
                                           "Добавить ваш вариант ")
                          + alarmName(c.now) + QStringLiteral(" как новый будильник?"));
            if (answer == Answer::Yes)
                c = alarms::addChange(c.now);
            else
                drop[index] = true;
        } else {
            boxes().message(this, QGuiApplication::applicationDisplayName(),
                            QStringLiteral("Будильник ") + was
                                + QStringLiteral(", который вы удалили, тем временем изменён или удалён другой "
                                                 "программой; то, что она записала, остаётся."));
            drop[index] = true;
        }
    }
    std::vector<alarms::AlarmChange> kept;
    for (std::size_t i = 0; i < changes_.size(); ++i)
        if (!drop[i])
            kept.push_back(std::move(changes_[i]));
    changes_ = std::move(kept);
}

QString TfmBud::lostText() const
{
    QStringList lost;
    for (const alarms::AlarmChange& c : changes_) {
        switch (c.kind) {
        case alarms::AlarmChange::Kind::Add:
            lost << QStringLiteral("добавленный будильник ") + alarmName(c.now);
            break;
        case alarms::AlarmChange::Kind::Replace:
            lost << QStringLiteral("изменение будильника ") + alarmName(c.was) + QStringLiteral(" на ")
                        + alarmName(c.now);
            break;
        case alarms::AlarmChange::Kind::Delete:
            lost << QStringLiteral("удаление будильника ") + alarmName(c.was);
            break;
        }
    }
    return QStringLiteral("в Bud.dat не попадут ") + lost.join(QStringLiteral("; ")) + QStringLiteral(".");
}

SaveOutcome TfmBud::saveAskingWayOut()
{
    SaveAttempt attempt;
    attempt.save = [this] { saveChanges(); };
    // Elsewhere goes the list as the window shows it.
    attempt.saveTo = [this](const std::filesystem::path& other) {
        writeFileAtomically(other, alarms::encodeAlarmRows(rows_));
    };
    attempt.lost = lostText();
    const SaveOutcome outcome = saveWithWayOut(this, attempt);
    if (outcome != SaveOutcome::Cancelled)
        changes_.clear();
    return outcome;
}

void TfmBud::closeEvent(QCloseEvent* event)
{
    bool saved = false;
    runHandler(this, [&] { saved = FormClose(); });
    if (!saved) {
        // Back to the window from a failed save: the changes stay, and the
        // next close tries again.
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

void TfmBud::saveAtEnd(bool mayAsk)
{
    if (!isVisible() || changes_.empty())
        return;
    // Every answer ends the program, going back to the window too. Without
    // leave to ask (the session ending) one try is all there is.
    if (mayAsk) {
        runHandler(this, [this] { saveAskingWayOut(); });
        return;
    }
    try {
        saveChanges();
    } catch (const AppError&) {
    }
}

bool TfmBud::FormClose()
{
    // Everything written already: the close writes nothing.
    if (changes_.empty())
        return true;
    return saveAskingWayOut() != SaveOutcome::Cancelled;
}

} // namespace zor
