#include "events/ui/SearchU.h"

#include "events/core/BirthSearch.h"
#include "events/core/EditedEventFile.h"
#include "platform/core/AppError.h"
#include "platform/core/TextFile.h"
#include "platform/qt/Handler.h"
#include "platform/qt/Text.h"
#include "ui_SearchU.h"
#include "widgets/WindowFrame.h"

#include <QShowEvent>

namespace zor {

TfmSearch* fmSearch = nullptr;

TfmSearch::TfmSearch(std::filesystem::path dataDir, QWidget* owner)
    : QDialog(owner), ui(std::make_unique<Ui::TfmSearch>()), dataDir_(std::move(dataDir)), instance_(fmSearch, this)
{
    ui->setupUi(this);
    ui->ListBox2->hide();
    setFixedDialogFrame(*this, QSize(149, 305));
    centreOnDesktop(*this);
    connectHandler(ui->Button1, &QPushButton::clicked, this, &TfmSearch::Button1Click);
    connectHandler(ui->Button2, &QPushButton::clicked, this, &TfmSearch::Button2Click);
}

TfmSearch::~TfmSearch() = default;

QLabel* TfmSearch::Label1() const { return ui->Label1; }
QLineEdit* TfmSearch::Edit1() const { return ui->Edit1; }
QPushButton* TfmSearch::Button1() const { return ui->Button1; }
QListWidget* TfmSearch::ListBox1() const { return ui->ListBox1; }
QPushButton* TfmSearch::Button2() const { return ui->Button2; }
QListWidget* TfmSearch::ListBox2() const { return ui->ListBox2; }

void TfmSearch::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt reports the showing of a window again when it comes back from being
    // minimised; only a real showing reloads.
    if (!event->spontaneous())
        runHandler(this, [this] { FormShow(); });
}

void TfmSearch::FormShow()
{
    // A file that cannot be read leaves the lines of the last load in place.
    TextEncoding encoding = TextEncoding::Cp1251;
    std::vector<std::string> lines = events::loadEventFileLines(searchedFile(), &encoding);
    lines_ = std::move(lines);
    utf8File_ = isUtf8(encoding);
    ui->ListBox2->clear();
    for (const std::string& line : lines_)
        ui->ListBox2->addItem(fromEventBytes(line));
}

void TfmSearch::Button1Click()
{
    const QString typed = ui->Edit1->text();
    if (typed.isEmpty())
        return;
    QString bad;
    // A Windows-1251 file holds no character outside it, so such a text
    // could never match; a UTF-8 file may.
    const std::optional<std::string> text = toCp1251(typed, &bad, utf8File_);
    if (!text)
        throw AppError(toUtf8(cannotEncodeMessage(bad)));
    for (const std::string& date : events::searchBirthLines(lines_, *text))
        ui->ListBox1->addItem(fromEventBytes(date));
}

void TfmSearch::Button2Click()
{
    close();
}

} // namespace zor
