#include "events/ui/DatBirthU.h"

#include "events/core/EventSort.h"
#include "events/core/LineProblems.h"
#include "events/ui/BirthEdt.h"
#include "events/ui/DatBirthFilesU.h"
#include "events/ui/DatEdt.h"
#include "events/ui/LineLook.h"
#include "events/ui/SearchWindow.h"
#include "platform/core/TextFile.h"
#include "platform/qt/Boxes.h"
#include "platform/qt/Handler.h"
#include "platform/qt/Text.h"
#include "platform/qt/WindowFrame.h"
#include "platform/qt/WindowOnDemand.h"
#include "ui_DatBirthU.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QWindow>

namespace zor {

TfmDatBirth* fmDatBirth = nullptr;
std::function<void()> TfmDatBirth::showSearch = [] { events::ui::showSearchWindow(); };

TfmDatBirth::TfmDatBirth(TfmDatBirthFiles& files)
    : QDialog(&files), ui(std::make_unique<Ui::TfmDatBirth>()), files_(files)
{
    ui->setupUi(this);
    setFixedDialogFrame(*this, QSize(492, 331));
    centreOnDesktop(*this);

    connectHandler(ui->btnAdd, &QPushButton::clicked, this, &TfmDatBirth::btnAddClick);
    connectHandler(ui->btnEdt, &QPushButton::clicked, this, &TfmDatBirth::btnEdtClick);
    connectHandler(ui->btnDel, &QPushButton::clicked, this, &TfmDatBirth::btnDelClick);
    connectHandler(ui->btnSearch, &QPushButton::clicked, this, &TfmDatBirth::btnSearchClick);
    connectHandler(ui->btnClose, &QPushButton::clicked, this, &TfmDatBirth::btnCloseClick);
    connectHandler(ui->lstLines, &QListWidget::itemDoubleClicked, this, &TfmDatBirth::btnEdtClick);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &TfmDatBirth::noteFocusWindow);

    fmDatBirth = this;
    setListEnabled();
}

TfmDatBirth::~TfmDatBirth()
{
    if (fmDatBirth == this)
        fmDatBirth = nullptr;
}

QListWidget* TfmDatBirth::lstLines() const { return ui->lstLines; }
QPushButton* TfmDatBirth::btnAdd() const { return ui->btnAdd; }
QPushButton* TfmDatBirth::btnEdt() const { return ui->btnEdt; }
QPushButton* TfmDatBirth::btnDel() const { return ui->btnDel; }
QPushButton* TfmDatBirth::btnSearch() const { return ui->btnSearch; }
QPushButton* TfmDatBirth::btnClose() const { return ui->btnClose; }
QLabel* TfmDatBirth::lblStatus() const { return ui->lblStatus; }

bool TfmDatBirth::datesMode() const
{
    return files_.DatesMode;
}

QString TfmDatBirth::curFile() const
{
    return files_.CurFile;
}

// --- Activation ---------------------------------------------------------------

void TfmDatBirth::noteFocusWindow(QWindow* window)
{
    // No focus window: another application took over, which does not count.
    if (!window || ownBoxOpen_)
        return;
    if (window->type() == Qt::Popup || window->type() == Qt::ToolTip)
        return;
    const bool editor = (fmDatEdt && window == fmDatEdt->windowHandle())
                        || (fmBirthEdt && window == fmBirthEdt->windowHandle());
    if (!editor) {
        // Boxes opened over this window (its error box above all, which would
        // otherwise bring another load and another box) are its own.
        for (const QWindow* w = window; w; w = w->transientParent())
            if (w == windowHandle())
                return;
    }
    otherWindowWasActive_ = true;
}

bool TfmDatBirth::event(QEvent* e)
{
    const bool handled = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate)
        activateIfReturned();
    return handled;
}

void TfmDatBirth::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A showing loads even where the platform reports no new activation.
    QMetaObject::invokeMethod(this, &TfmDatBirth::activateIfReturned, Qt::QueuedConnection);
}

void TfmDatBirth::hideEvent(QHideEvent* e)
{
    otherWindowWasActive_ = true;
    QDialog::hideEvent(e);
}

void TfmDatBirth::activateIfReturned()
{
    if (!otherWindowWasActive_ || ownBoxOpen_ || !isVisible())
        return;
    otherWindowWasActive_ = false;
    runHandler(this, [this] { FormActivate(); });
}

bool TfmDatBirth::editorOpen() const
{
    return (fmDatEdt && fmDatEdt->isVisible()) || (fmBirthEdt && fmBirthEdt->isVisible());
}

void TfmDatBirth::setListEnabled()
{
    // While an editor is open the list stays as it was opened on, so that
    // its "ОК" replaces the very line it shows; a file that could not be
    // read is never written over.
    const bool on = loaded_ && !editorOpen();
    ui->lstLines->setEnabled(on);
    ui->btnAdd->setEnabled(on);
    ui->btnEdt->setEnabled(on);
    ui->btnDel->setEnabled(on);
}

void TfmDatBirth::editorClosed()
{
    setListEnabled();
    // Back in the list window: it reloads, as after any other window.
    otherWindowWasActive_ = true;
    if (isVisible()) {
        activateWindow();
        if (isActiveWindow())
            QMetaObject::invokeMethod(this, &TfmDatBirth::activateIfReturned, Qt::QueuedConnection);
    }
}

// --- Lines --------------------------------------------------------------------

void TfmDatBirth::FormActivate()
{
    const bool dates = datesMode();
    setWindowTitle(dates ? QStringLiteral("Даты") : QStringLiteral("Дни рождения и именины"));
    ui->btnSearch->setVisible(!dates);
    if (editorOpen())
        return;

    loaded_ = false;
    lines_.clear();
    showLines();
    setListEnabled();
    std::vector<std::string> lines = loadTextLines(files_.curFilePath());
    events::sortEventLines(lines, dates ? events::SortMode::Dates : events::SortMode::Birthdays);
    lines_ = std::move(lines);
    loaded_ = true;
    showLines();
    setListEnabled();
}

void TfmDatBirth::showLines()
{
    const events::SortMode mode = datesMode() ? events::SortMode::Dates : events::SortMode::Birthdays;
    QListWidget* list = ui->lstLines;
    list->setUpdatesEnabled(false);
    list->clear();
    unreadable_ = 0;
    for (const std::string& line : lines_) {
        auto* item = new QListWidgetItem(fromCp1251(line));
        const auto problem = events::lineProblem(line, mode);
        if (problem)
            ++unreadable_;
        showLineProblem(*item, problem);
        list->addItem(item);
    }
    list->setCurrentRow(-1);
    list->clearSelection();
    list->setUpdatesEnabled(true);
    ui->lblStatus->setText(loaded_ ? unreadableLinesStatus(unreadable_) : QString());
}

void TfmDatBirth::putLine(int index, const std::string& bytes)
{
    if (index < 0 || static_cast<std::size_t>(index) >= lines_.size())
        lines_.push_back(bytes);
    else
        lines_[static_cast<std::size_t>(index)] = bytes;
    showLines();
}

void TfmDatBirth::saveLines()
{
    if (!loaded_)
        return;
    saveTextLines(files_.curFilePath(), lines_);
}

// --- Buttons ------------------------------------------------------------------

void TfmDatBirth::openEditor(int index, bool change)
{
    if (datesMode()) {
        TfmDatEdt& editor = windowOnDemand(fmDatEdt, *this);
        editor.EditIndex = index;
        editor.setWindowTitle(change ? QStringLiteral("Править событие") : QStringLiteral("Добавить событие"));
        showOnDemand(fmDatEdt, *this);
    } else {
        TfmBirthEdt& editor = windowOnDemand(fmBirthEdt, *this);
        editor.EditIndex = index;
        editor.setWindowTitle(change ? QStringLiteral("Править день рождения")
                                     : QStringLiteral("Добавить день рождения"));
        showOnDemand(fmBirthEdt, *this);
    }
    setListEnabled();
}

int TfmDatBirth::selectedRow() const
{
    // The selected line, not the current one: the list makes its first line
    // current when it gets the focus, without selecting it.
    const QList<QListWidgetItem*> selected = ui->lstLines->selectedItems();
    return selected.isEmpty() ? -1 : ui->lstLines->row(selected.first());
}

void TfmDatBirth::btnAddClick()
{
    if (!loaded_)
        return;
    openEditor(-1, false);
}

void TfmDatBirth::btnEdtClick()
{
    if (!loaded_)
        return;
    openEditor(selectedRow(), true);
}

void TfmDatBirth::btnDelClick()
{
    if (!loaded_)
        return;
    Answer answer;
    {
        const QScopedValueRollback guard(ownBoxOpen_, true);
        answer = boxes().confirm(this, QStringLiteral("Вы действительно хотите удалить этот элемент?"));
    }
    if (answer != Answer::Yes)
        return;
    const int row = selectedRow();
    if (row < 0 || static_cast<std::size_t>(row) >= lines_.size())
        return;
    lines_.erase(lines_.begin() + row);
    showLines();
    // Written at once, so that a reload cannot bring the line back.
    saveLines();
}

void TfmDatBirth::btnSearchClick()
{
    if (!showSearch)
        return;
    const QScopedValueRollback guard(ownBoxOpen_, true);
    showSearch();
}

void TfmDatBirth::btnCloseClick()
{
    close();
}

void TfmDatBirth::FormClose()
{
    saveLines();
}

void TfmDatBirth::done(int result)
{
    if (!runHandler(this, [this] { FormClose(); }))
        return;
    // An editor left open goes with its list window, as cancelled.
    if (fmDatEdt)
        fmDatEdt->hide();
    if (fmBirthEdt)
        fmBirthEdt->hide();
    QDialog::done(result);
}

} // namespace zor
