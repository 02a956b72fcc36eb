#include "events/ui/DatBirthFilesU.h"

#include "events/core/FileLists.h"
#include "events/ui/DatBirthU.h"
#include "platform/core/AppError.h"
#include "platform/core/PathText.h"
#include "platform/core/TextEncoding.h"
#include "platform/core/TextFile.h"
#include "platform/qt/Boxes.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/Handler.h"
#include "platform/qt/SaveWayOut.h"
#include "platform/qt/Text.h"
#include "ui_DatBirthFilesU.h"
#include "widgets/RowKeys.h"
#include "widgets/WindowFrame.h"
#include "widgets/WindowOnDemand.h"

#include <algorithm>

#include <QEvent>
#include <QShowEvent>
#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>

namespace zor {

TfmDatBirthFiles* fmDatBirthFiles = nullptr;

QString fileNamePart(const QString& path)
{
    const qsizetype cut = std::max({path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')});
    return path.mid(cut + 1);
}

TfmDatBirthFiles::TfmDatBirthFiles(SettingsStore& store, std::filesystem::path userDir, QWidget* owner)
    : QDialog(owner), ui(std::make_unique<Ui::TfmDatBirthFiles>()), store_(store), userDir_(std::move(userDir)),
      instance_(fmDatBirthFiles, this)
{
    ui->setupUi(this);
    setFixedDialogFrame(*this, QSize(585, 173));
    centreOnDesktop(*this);

    ui->spdbtnAdd->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    ui->spdbtnDel->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    ui->SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    // A picture button is named by its hint's words.
    for (QToolButton* b : {ui->spdbtnAdd, ui->spdbtnDel, ui->SpeedButton1})
        b->setAccessibleName(b->toolTip());

    QTableWidget* grid = ui->strgrdFiles;
    grid->setColumnWidth(0, 111);
    grid->setColumnWidth(1, 400);
    grid->verticalHeader()->setDefaultSectionSize(18);
    grid->verticalHeader()->setMinimumSectionSize(18);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    connectHandler(ui->spdbtnAdd, &QToolButton::clicked, this, &TfmDatBirthFiles::spdbtnAddClick);
    connectHandler(ui->spdbtnDel, &QToolButton::clicked, this, &TfmDatBirthFiles::spdbtnDelClick);
    connectHandler(ui->SpeedButton1, &QToolButton::clicked, this, &TfmDatBirthFiles::SpeedButton1Click);
    connectHandler(ui->btnClose, &QPushButton::clicked, this, &TfmDatBirthFiles::btnCloseClick);
    connectHandler(grid, &QTableWidget::cellDoubleClicked, this, &TfmDatBirthFiles::strgrdFilesDblClick);
    installRowKeys(*grid, {[this] { strgrdFilesDblClick(); }, ui->spdbtnAdd, ui->spdbtnDel});
    ui->Panel1->installEventFilter(this);

    FormCreate();
}

TfmDatBirthFiles::~TfmDatBirthFiles() = default;

QTableWidget* TfmDatBirthFiles::strgrdFiles() const { return ui->strgrdFiles; }
QWidget* TfmDatBirthFiles::Panel1() const { return ui->Panel1; }
QToolButton* TfmDatBirthFiles::spdbtnAdd() const { return ui->spdbtnAdd; }
QToolButton* TfmDatBirthFiles::spdbtnDel() const { return ui->spdbtnDel; }
QToolButton* TfmDatBirthFiles::SpeedButton1() const { return ui->SpeedButton1; }
QPushButton* TfmDatBirthFiles::btnClose() const { return ui->btnClose; }

void TfmDatBirthFiles::FormCreate()
{
    ui->strgrdFiles->setHorizontalHeaderLabels({QStringLiteral("Имя файла"), QStringLiteral("Путь")});
}

void TfmDatBirthFiles::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        runHandler(this, [this] { FormShow(); });
}

bool TfmDatBirthFiles::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->Panel1 && event->type() == QEvent::Resize)
        Panel1Resize();
    return QDialog::eventFilter(watched, event);
}

void TfmDatBirthFiles::FormShow()
{
    FileCount = 0;
    StoredCount = 0;
    passedOver_.clear();
    readPaths_.clear();
    readNames_.clear();
    ui->strgrdFiles->setRowCount(0);
    setWindowTitle(DatesMode ? QStringLiteral("Файлы событий") : QStringLiteral("Файлы дней рождения"));

    const events::FileList list = DatesMode ? events::FileList::Dates : events::FileList::Birthdays;
    events::StoredFileList stored = events::readFileListPassingOver(store_, list);
    StoredCount = static_cast<std::int32_t>(stored.storedCount);
    passedOver_ = std::move(stored.skipped);
    readPaths_ = stored.paths;
    readNames_ = std::move(stored.names);
    // A file missing now (an unplugged stick, a share not mounted, a rename)
    // keeps its row, marked: only the user takes a path off the list.
    for (const std::string& path : stored.paths)
        if (!path.empty())
            appendFileRow(path);
    if (FileCount > 0)
        ui->strgrdFiles->setCurrentCell(0, 0);
    ui->strgrdFiles->setFocus(Qt::OtherFocusReason);
    shownPaths_ = listedPaths();

    if (!passedOver_.empty()) {
        QStringList names;
        for (const std::string& n : passedOver_)
            names << QStringLiteral("«%1»").arg(fromUtf8(n));
        showError(this, QStringLiteral("В списке файлов значение %1 не текст: оно пропущено и останется в "
                                       "настройках, пути после него показаны и будут сохранены")
                            .arg(names.join(QStringLiteral(", "))));
    }
}

namespace {

// The path's bytes ride with its cell: a path that is not UTF-8 is shown
// with replacement characters, and only the bytes still name its file.
constexpr int PathBytesRole = Qt::UserRole;

// What a missing file's path reads with, on screen and to a screen reader.
const QString MissingMark = QStringLiteral(" — нет файла");

std::string pathOf(const QTableWidgetItem* item)
{
    if (!item)
        return {};
    const QVariant bytes = item->data(PathBytesRole);
    return bytes.isValid() ? bytes.toByteArray().toStdString() : toUtf8(item->text());
}

} // namespace

void TfmDatBirthFiles::appendFileRow(const std::string& path)
{
    QTableWidget* grid = ui->strgrdFiles;
    // The one empty row left by removing the last file is taken first.
    if (grid->rowCount() <= FileCount)
        grid->setRowCount(FileCount + 1);
    grid->setItem(FileCount, 0, new QTableWidgetItem(fileNamePart(fromUtf8(path))));
    auto* cell = new QTableWidgetItem;
    cell->setData(PathBytesRole, QByteArray::fromStdString(path));
    grid->setItem(FileCount, 1, cell);
    showPresence(FileCount);
    ++FileCount;
}

bool TfmDatBirthFiles::showPresence(int row)
{
    QTableWidgetItem* name = ui->strgrdFiles->item(row, 0);
    QTableWidgetItem* cell = ui->strgrdFiles->item(row, 1);
    if (!name || !cell)
        return false;
    const std::string path = pathOf(cell);
    const bool present = fileExists(pathFromUtf8(path));
    const QString shown = fromUtf8(path);
    cell->setText(present ? shown : shown + MissingMark);
    // What the eye gets from the greyed row, a screen reader gets in words.
    // A present file's row has none of it: the grid's own look.
    const auto missingOnly = [present](const QVariant& v) { return present ? QVariant() : v; };
    for (QTableWidgetItem* item : {name, cell}) {
        item->setData(Qt::AccessibleDescriptionRole, missingOnly(QStringLiteral("нет файла")));
        item->setData(Qt::ForegroundRole, missingOnly(palette().brush(QPalette::Disabled, QPalette::Text)));
        item->setData(Qt::ToolTipRole, missingOnly(QStringLiteral("Файл не найден: %1").arg(shown)));
    }
    return present;
}

std::vector<std::string> TfmDatBirthFiles::listedPaths() const
{
    std::vector<std::string> paths;
    for (int r = 0; r < FileCount; ++r)
        paths.push_back(pathOf(ui->strgrdFiles->item(r, 1)));
    return paths;
}

void TfmDatBirthFiles::setCurFile(const std::string& path)
{
    CurFile = fromUtf8(path);
    curFileBytes_ = path;
}

std::string TfmDatBirthFiles::curFilePath() const
{
    return fromUtf8(curFileBytes_) == CurFile ? curFileBytes_ : toUtf8(CurFile);
}

int TfmDatBirthFiles::currentFileRow() const
{
    const int row = ui->strgrdFiles->currentRow();
    return row < 0 ? 0 : std::min(row, FileCount - 1);
}

FileDialogOptions TfmDatBirthFiles::fileDialogOptions() const
{
    FileDialogOptions o;
    o.title = DatesMode ? QStringLiteral("Выберите файл событий") : QStringLiteral("Выберите файл дней рождения");
    o.filter = QStringLiteral("Текстовые файлы (*.txt);;Все файлы (*)");
    o.defaultSuffix = QStringLiteral("txt");
    std::filesystem::path folder = userDir_;
    if (FileCount > 0 && ui->strgrdFiles->currentRow() >= 0)
        folder = pathFromUtf8(pathOf(ui->strgrdFiles->item(currentFileRow(), 1))).parent_path();
    o.directory = fromPath(folder);
    return o;
}

void TfmDatBirthFiles::spdbtnAddClick()
{
    const std::optional<QString> path = dialogs().openFile(this, fileDialogOptions());
    if (!path)
        return;
    if (fileExists(toPath(*path)))
        appendFileRow(toUtf8(*path));
}

void TfmDatBirthFiles::SpeedButton1Click()
{
    // A new file is Windows-1251 unless the user asks for UTF-8 in this step;
    // a UTF-8 one begins with the mark, which tells it apart while it is empty.
    bool utf8 = false;
    FileDialogOptions options = fileDialogOptions();
    options.checkBoxText = QStringLiteral("Создать в кодировке UTF-8");
    options.checkBoxState = &utf8;
    const std::optional<QString> path = dialogs().saveFile(this, options);
    if (!path)
        return;
    const std::filesystem::path file = toPath(*path);
    if (fileExists(file)
        && boxes().confirm(this, QStringLiteral("Выбранный Вами файл уже существует. Переписать?")) != Answer::Yes)
        return;
    appendFileRow(toUtf8(*path));
    try {
        writeFileAtomically(file, utf8 ? std::string(utf8Bom) : std::string());
    } catch (const AppError&) {
        // A file that cannot be created is not reported; its row stays.
    }
}

void TfmDatBirthFiles::spdbtnDelClick()
{
    if (FileCount == 0)
        return;
    QTableWidget* grid = ui->strgrdFiles;
    const int row = currentFileRow();
    --FileCount;
    if (FileCount > 0) {
        grid->removeRow(row);
    } else {
        grid->setRowCount(1);
        grid->setItem(0, 0, new QTableWidgetItem);
        grid->setItem(0, 1, new QTableWidgetItem);
    }
}

void TfmDatBirthFiles::strgrdFilesDblClick()
{
    if (FileCount == 0)
        return;
    const int row = currentFileRow();
    const std::string path = pathOf(ui->strgrdFiles->item(row, 1));
    // Looked at again: the file may have come back, or gone, since the showing.
    if (!showPresence(row)) {
        showError(this, QStringLiteral("Файла «%1» нет: возможно, его носитель не подключён или файл переименован. "
                                       "Строка остаётся в списке; убрать её можно кнопкой «Удалить файл»")
                            .arg(fromUtf8(path)));
        return;
    }
    setCurFile(path);
    windowOnDemand(fmDatBirth, *this).exec();
    showPresence(row);
}

void TfmDatBirthFiles::btnCloseClick()
{
    close();
}

void TfmDatBirthFiles::FormClose()
{
    closeRefused_ = false;
    // A look without a change leaves the store as it is: not even renumbered.
    if (listedPaths() == readPaths_)
        return;
    const auto write = [this] {
        const events::FileList list = DatesMode ? events::FileList::Dates : events::FileList::Birthdays;
        events::writeFileList(store_, list, static_cast<std::size_t>(std::max(StoredCount, 0)), listedPaths(),
                              passedOver_, readNames_);
    };
    // The list as it was shown: a write that fails then loses nothing of the
    // user's, and never holds the window.
    if (listedPaths() == shownPaths_) {
        try {
            write();
        } catch (const AppError&) {
        }
        return;
    }
    SaveAttempt attempt;
    attempt.save = write;
    attempt.lost = QStringLiteral("изменения списка файлов не сохранятся в настройках.");
    closeRefused_ = saveWithWayOut(this, attempt) == SaveOutcome::Cancelled;
}

void TfmDatBirthFiles::done(int result)
{
    runHandler(this, [this] { FormClose(); });
    if (closeRefused_)
        return;
    QDialog::done(result);
}

void TfmDatBirthFiles::Panel1Resize()
{
    QPushButton* b = ui->btnClose;
    b->move(b->x(), ui->Panel1->height() - 5 - b->height());
}

} // namespace zor
