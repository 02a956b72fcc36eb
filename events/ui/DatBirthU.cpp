#include "events/ui/DatBirthU.h"

#include "events/core/ContactLines.h"
#include "events/core/EventSort.h"
#include "events/core/VCard.h"
#include "events/ui/BirthEdt.h"
#include "events/ui/DatBirthFilesU.h"
#include "events/ui/DatEdt.h"
#include "events/ui/ImportContacts.h"
#include "events/ui/LineLook.h"
#include "events/ui/OffThread.h"
#include "events/ui/SearchWindow.h"
#include "platform/core/AppError.h"
#include "platform/core/FreeMemory.h"
#include "platform/core/PathText.h"
#include "platform/core/TextEncoding.h"
#include "platform/core/TextFile.h"
#include "platform/qt/Boxes.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/Handler.h"
#include "platform/qt/LinkQuestion.h"
#include "platform/qt/Text.h"
#include "ui_DatBirthU.h"
#include "widgets/RowKeys.h"
#include "widgets/WindowFrame.h"
#include "widgets/WindowOnDemand.h"

#include <QAction>
#include <QGuiApplication>
#include <QHideEvent>
#include <QListView>
#include <QWindow>

#include <filesystem>
#include <system_error>

namespace zor {

TfmDatBirth* fmDatBirth = nullptr;

std::function<void()> TfmDatBirth::showSearch = [] { events::ui::showSearchWindow(); };
std::function<void()> TfmDatBirth::writeStarting;

TfmDatBirth::TfmDatBirth(TfmDatBirthFiles& files)
    : QDialog(&files), ui(std::make_unique<Ui::TfmDatBirth>()), files_(files),
      activation_(*this, [this] { FormActivate(); }), instance_(fmDatBirth, this)
{
    ui->setupUi(this);
    ui->lstLines->setModel(&lineModel_);
    // Every line is one row of the same height (the warning icon no taller
    // than the text), so the list need not measure each of many thousands.
    const int rowHeight = ui->lstLines->fontMetrics().height();
    ui->lstLines->setIconSize(QSize(rowHeight, rowHeight));
    ui->lstLines->setUniformItemSizes(true);
    setFixedDialogFrame(*this, QSize(492, 331));
    centreOnDesktop(*this);

    connectHandler(ui->btnAdd, &QPushButton::clicked, this, &TfmDatBirth::btnAddClick);
    connectHandler(ui->btnImport, &QPushButton::clicked, this, &TfmDatBirth::btnImportClick);
    // The same command in the list's context menu.
    auto* importAction = new QAction(QStringLiteral("Импорт из контактов…"), ui->lstLines);
    importAction->setObjectName(QStringLiteral("actImport"));
    connectHandler(importAction, &QAction::triggered, this, &TfmDatBirth::btnImportClick);
    ui->lstLines->addAction(importAction);
    ui->lstLines->setContextMenuPolicy(Qt::ActionsContextMenu);
    connectHandler(ui->btnEdt, &QPushButton::clicked, this, &TfmDatBirth::btnEdtClick);
    connectHandler(ui->btnDel, &QPushButton::clicked, this, &TfmDatBirth::btnDelClick);
    connectHandler(ui->btnSearch, &QPushButton::clicked, this, &TfmDatBirth::btnSearchClick);
    connectHandler(ui->btnClose, &QPushButton::clicked, this, &TfmDatBirth::btnCloseClick);
    connectHandler(ui->lstLines, &QListView::doubleClicked, this, &TfmDatBirth::btnEdtClick);
    installRowKeys(*ui->lstLines, {[this] { btnEdtClick(); }, ui->btnAdd, ui->btnDel});
    // The editors open over this window, yet coming back from them is a
    // return from another window: the list reloads.
    activation_.countAsOther([](const QWindow* window) {
        return (fmDatEdt && window == fmDatEdt->windowHandle())
               || (fmBirthEdt && window == fmBirthEdt->windowHandle());
    });

    setListEnabled();
}

TfmDatBirth::~TfmDatBirth() = default;

QListView* TfmDatBirth::lstLines() const { return ui->lstLines; }
QPushButton* TfmDatBirth::btnAdd() const { return ui->btnAdd; }
QPushButton* TfmDatBirth::btnImport() const
{
    return ui->btnImport;
}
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

void TfmDatBirth::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    // Each showing loads the file anew: a hidden window keeps nothing of it
    // (once a write that reads the lines is done).
    if (!e->spontaneous()) {
        if (saving_)
            hiddenWhileSaving_ = true;
        else
            releaseLines();
        linesTakeFocus_ = true;
    }
}

void TfmDatBirth::releaseLines()
{
    loaded_ = false;
    writable_ = false;
    lineModel_.clear();
    file_ = events::EditedEventFile();
    // The view's layout keeps room for a position per row it last laid out,
    // megabytes at the largest files, even when the rows are gone; it gives
    // them back only when it lays out in another mode. The list mode comes
    // back with its own defaults, which the window does not change.
    ui->lstLines->setViewMode(QListView::IconMode);
    ui->lstLines->setViewMode(QListView::ListMode);
    ui->lblStatus->clear();
    unreadable_ = 0;
    setListEnabled();
    returnFreedMemory();
}

bool TfmDatBirth::event(QEvent* e)
{
    const bool handled = QDialog::event(e);
    activation_.eventHandled(*e);
    return handled;
}

bool TfmDatBirth::editorOpen() const
{
    return (fmDatEdt && fmDatEdt->isVisible()) || (fmBirthEdt && fmBirthEdt->isVisible());
}

void TfmDatBirth::setListEnabled()
{
    // While an editor is open the list stays as it was opened on, so that
    // its "ОК" replaces the very line it shows; a file that could not be
    // read whole, or may not be written, is never written over, but what
    // was read of it can still be looked through.
    ui->lstLines->setEnabled(loaded_ && !editorOpen());
    const bool on = editable() && !editorOpen() && !saving_;
    ui->btnAdd->setEnabled(on);
    ui->btnImport->setEnabled(on);
    for (QAction* action : ui->lstLines->actions())
        action->setEnabled(on);
    ui->btnEdt->setEnabled(on);
    ui->btnDel->setEnabled(on);
}

void TfmDatBirth::editorClosed()
{
    setListEnabled();
    linesTakeFocus_ = true;
    // Back in the list window: it reloads, as after any other window.
    activation_.noteOtherWindowActive();
    if (isVisible()) {
        activateWindow();
        if (isActiveWindow())
            activation_.checkLater();
    }
}

// --- Lines --------------------------------------------------------------------

void TfmDatBirth::setVisible(bool visible)
{
    if (visible)
        showKind();
    QDialog::setVisible(visible);
}

void TfmDatBirth::showKind()
{
    const bool dates = datesMode();
    setWindowTitle(dates ? QStringLiteral("Даты") : QStringLiteral("Дни рождения и именины"));
    ui->btnSearch->setVisible(!dates);
    ui->btnImport->setVisible(!dates);
    for (QAction* action : ui->lstLines->actions())
        action->setVisible(!dates);
}

void TfmDatBirth::FormActivate()
{
    const bool dates = datesMode();
    showKind();
    if (editorOpen())
        return;
    // The write reads the lines: the load waits for it.
    if (saving_) {
        reloadAfterSave_ = true;
        return;
    }

    // Disabled while it reloads, the list would pass the focus on for good.
    const bool linesHadFocus = focusWidget() == ui->lstLines;
    loaded_ = false;
    file_ = events::EditedEventFile();
    showLines();
    setListEnabled();
    const std::filesystem::path path = pathFromUtf8(files_.curFilePath());
    try {
        file_.load(path, dates ? events::SortMode::Dates : events::SortMode::Birthdays);
    } catch (const events::EventFileTooLarge&) {
        ui->lblStatus->setText(QStringLiteral("Файл слишком велик: он не открыт и не будет изменён"));
        throw;
    }
    writable_ = isWritableFile(path);
    loaded_ = true;
    showLines();
    setListEnabled();
    if (linesTakeFocus_ || linesHadFocus) {
        linesTakeFocus_ = false;
        ui->lstLines->setFocus(Qt::OtherFocusReason);
    }
}

void TfmDatBirth::showLines()
{
    const events::SortMode mode = datesMode() ? events::SortMode::Dates : events::SortMode::Birthdays;
    lineModel_.show(file_.lines(), mode, file_.encoding() == TextEncoding::Cp1251AfterBom);
    unreadable_ = lineModel_.markedCount();
    QString status;
    if (loaded_ && !file_.whole())
        status = QStringLiteral("Файл содержит нулевой байт: показано только начало, файл не будет изменён");
    else if (loaded_ && !writable_)
        status = QStringLiteral("Файл только для чтения: изменить его нельзя");
    else if (loaded_)
        status = unreadableLinesStatus(unreadable_);
    if (loaded_)
        status += QStringLiteral(". ") + encodingStatus(file_.encoding());
    ui->lblStatus->setText(status);
    // The line may be wider than the label.
    ui->lblStatus->setToolTip(status);
}

bool TfmDatBirth::putLine(int index, const std::string& bytes)
{
    if (saving_)
        return false;
    file_.put(index, bytes);
    showLines();
    return true;
}

// --- Saving -------------------------------------------------------------------

void TfmDatBirth::saveOnce()
{
    const QString path = curFile();
    // A link at the path itself is asked about by the write; a folder on the
    // way that names another one now, here, with the same question.
    const std::filesystem::path p = toPath(path);
    std::error_code ec;
    if (file_.pathNowNamesAnotherFile() && !std::filesystem::is_symlink(p, ec)) {
        bool agreed = false;
        {
            const auto ownBox = activation_.ownWindowOpen();
            agreed = agreesToWriteLinkTarget(this, p, std::filesystem::weakly_canonical(p, ec));
        }
        if (!agreed)
            throw AppError("Файл не записан: путь «" + toUtf8(path) + "» теперь указывает на другой файл");
    }
    const events::EditedEventFile::Saved saved = writeOffThread();
    // Hidden meanwhile (the program ends): nobody is left to tell.
    if (hiddenWhileSaving_)
        return;
    // Written as shown, the lines stand as they are.
    if (saved != events::EditedEventFile::Saved::Written)
        showLines();
    if (saved == events::EditedEventFile::Saved::Merged) {
        const auto ownBox = activation_.ownWindowOpen();
        boxes().message(this, QGuiApplication::applicationDisplayName(),
                        QStringLiteral("Файл «%1» изменила другая программа. Ваши изменения внесены в его "
                                       "новое содержание.")
                            .arg(path));
    }
}

events::EditedEventFile::Saved TfmDatBirth::writeOffThread()
{
    saving_ = true;
    const QString status = ui->lblStatus->text();
    ui->lblStatus->setText(QStringLiteral("Сохранение файла…"));
    setListEnabled();
    events::EditedEventFile::Pending pending;
    runOffThread([this, &pending] {
        if (writeStarting)
            writeStarting();
        pending = file_.writeForSave();
    });
    saving_ = false;
    ui->lblStatus->setText(status);
    setListEnabled();
    // The lines replaced (hundreds of thousands at the largest files) are
    // freed off the interface thread too.
    struct FreeElsewhere {
        events::EditedEventFile::Pending& pending;
        ~FreeElsewhere() { freeOffThread(std::move(pending)); }
    } freeElsewhere{pending};
    if (hiddenWhileSaving_) {
        // The program ends: the file is whole, old or new; no box is left to
        // offer a way out.
        try {
            return file_.finishSave(pending);
        } catch (const AppError&) {
            return events::EditedEventFile::Saved::Untouched;
        }
    }
    return file_.finishSave(pending);
}

void TfmDatBirth::afterSave(bool wentBack)
{
    if (hiddenWhileSaving_) {
        hiddenWhileSaving_ = false;
        closeAfterSave_ = false;
        reloadAfterSave_ = false;
        releaseLines();
        return;
    }
    if (reloadAfterSave_) {
        reloadAfterSave_ = false;
        activation_.noteOtherWindowActive();
        activation_.checkLater();
    }
    // A close asked for during the write comes now, unless the user chose to
    // go back to the window from a failed one.
    if (closeAfterSave_) {
        closeAfterSave_ = false;
        if (!wentBack)
            QMetaObject::invokeMethod(
                this, [this] { close(); }, Qt::QueuedConnection);
    }
}

bool TfmDatBirth::saveChanges(const QString& lost)
{
    // Nothing of the user's: the file stays as it is, bytes and times.
    if (!file_.changed())
        return true;
    SaveAttempt attempt;
    attempt.save = [this] { saveOnce(); };
    attempt.saveTo = [this](const std::filesystem::path& elsewhere) { writeFileAtomically(elsewhere, file_.bytes()); };
    attempt.lost = lost;
    const auto ownBox = activation_.ownWindowOpen();
    const SaveOutcome outcome = zor::saveWithWayOut(this, attempt);
    // Whatever did not reach the file is no longer shown as if it had.
    if (outcome != SaveOutcome::Saved && !hiddenWhileSaving_) {
        file_.discardChanges();
        showLines();
    }
    afterSave(outcome == SaveOutcome::Cancelled);
    return outcome != SaveOutcome::Cancelled;
}

bool TfmDatBirth::commitChange()
{
    return saveChanges(QStringLiteral("это изменение не попадёт в файл."));
}

bool TfmDatBirth::saveAtClose()
{
    if (!loaded_ || !file_.whole())
        return true;
    return saveChanges(QStringLiteral("изменения строк не попадут в файл."));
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
    const QModelIndexList selected = ui->lstLines->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void TfmDatBirth::btnAddClick()
{
    if (!editable() || saving_)
        return;
    openEditor(-1, false);
}

void TfmDatBirth::btnImportClick()
{
    if (datesMode() || !editable() || saving_)
        return;
    FileDialogOptions options;
    options.title = QStringLiteral("Импорт из контактов");
    options.filter = QStringLiteral("Контакты vCard (*.vcf *.vcard);;Все файлы (*)");
    std::optional<QString> vcf;
    {
        const auto ownBox = activation_.ownWindowOpen();
        vcf = dialogs().openFile(this, options);
    }
    if (vcf)
        importContacts(*vcf);
}

void TfmDatBirth::importContacts(const QString& vcf)
{
    const auto ownBox = activation_.ownWindowOpen();
    std::string bytes;
    if (!readRegularFile(toPath(vcf), bytes)) {
        boxes().error(this, QStringLiteral("Не удалось прочитать файл «%1»").arg(vcf));
        return;
    }
    const events::ContactDates found = events::readContactDates(bytes);
    if (!found.isVCard) {
        boxes().error(this, QStringLiteral("Файл «%1» — не файл контактов vCard").arg(vcf));
        return;
    }
    if (found.dates.empty()) {
        boxes().message(this, QStringLiteral("Импорт из контактов"),
                        QStringLiteral("В файле «%1» нет ни одного контакта с днём рождения.").arg(vcf));
        return;
    }
    const bool utf8 = fileIsUtf8();
    std::vector<TfmImportContacts::Person> people;
    for (const events::ContactDate& d : found.dates) {
        TfmImportContacts::Person p;
        p.name = fromUtf8(d.name);
        p.line = fromUtf8(events::birthLineFor(d));
        p.date = p.line.left(d.year ? 10 : 5);
        const std::optional<std::string> form = toCp1251(p.line, nullptr, utf8);
        p.present = form && events::holdsBirthLine(file_.lines(), *form);
        people.push_back(std::move(p));
    }
    TfmImportContacts dialog(this, people);
    if (dialog.exec() != QDialog::Accepted)
        return;

    QStringList refused;
    bool added = false;
    for (const QString& line : dialog.checkedLines()) {
        QString bad;
        const std::optional<std::string> form = toCp1251(line, &bad, utf8);
        if (!form) {
            refused << QStringLiteral("«%1»: нет символа «%2»").arg(line, bad);
            continue;
        }
        // Never a second copy, neither of a line the file has nor of one just added.
        if (events::holdsBirthLine(file_.lines(), *form))
            continue;
        file_.put(-1, *form);
        added = true;
    }
    if (added) {
        showLines();
        commitChange();
    }
    if (!refused.isEmpty())
        boxes().error(this, QStringLiteral("В кодировке этого файла (Windows-1251) нельзя записать эти строки, "
                                           "они не добавлены:\n")
                                + refused.join(u'\n'));
}

void TfmDatBirth::btnEdtClick()
{
    if (!editable() || saving_)
        return;
    openEditor(selectedRow(), true);
}

void TfmDatBirth::btnDelClick()
{
    if (!editable() || saving_)
        return;
    Answer answer;
    {
        const auto ownBox = activation_.ownWindowOpen();
        answer = boxes().confirm(this, QStringLiteral("Вы действительно хотите удалить этот элемент?"));
    }
    if (answer != Answer::Yes)
        return;
    if (!file_.erase(selectedRow()))
        return;
    showLines();
    // Written at once, so that a reload cannot bring the line back.
    commitChange();
}

void TfmDatBirth::btnSearchClick()
{
    if (!showSearch)
        return;
    const auto ownBox = activation_.ownWindowOpen();
    showSearch();
}

void TfmDatBirth::btnCloseClick()
{
    close();
}

void TfmDatBirth::FormClose()
{
    closeRefused_ = !saveAtClose();
}

void TfmDatBirth::done(int result)
{
    // The write in progress ends first; the close follows it.
    if (saving_) {
        closeAfterSave_ = true;
        return;
    }
    closeRefused_ = false;
    runHandler(this, [this] { FormClose(); });
    if (closeRefused_)
        return;
    // An editor left open goes with its list window, as cancelled.
    if (fmDatEdt)
        fmDatEdt->hide();
    if (fmBirthEdt)
        fmBirthEdt->hide();
    QDialog::done(result);
}

} // namespace zor
