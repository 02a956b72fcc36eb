#include "text/ui/PricU.h"

#include "platform/core/Process.h"
#include "platform/qt/Handler.h"
#include "text/core/TextFiles.h"
#include "ui_PricU.h"
#include "widgets/WindowFrame.h"

#include <QPlainTextEdit>
#include <QShowEvent>

namespace zor {

TfmPrik* fmPrik = nullptr;

TfmPrik::TfmPrik(std::filesystem::path folder, text::LookSource look, QWidget* owner)
    : QDialog(owner), ui(std::make_unique<Ui::TfmPrik>()), folder_(std::move(folder)), look_(std::move(look)),
      instance_(fmPrik, this)
{
    ui->setupUi(this);
    setFixedDialogFrame(*this, QSize(395, 272));
    centreOnDesktop(*this);
}

TfmPrik::~TfmPrik() = default;

QPlainTextEdit* TfmPrik::Memo1() const
{
    return ui->Memo1;
}

void TfmPrik::openCollection(const TextCollection& collection)
{
    setCurrentDirectory(folder_);
    const std::string bytes = text::loadShownText(folder_, collection.file);
    text::setMemoBytes(*ui->Memo1, bytes);
    setWindowTitle(QString::fromUtf8(collection.caption));
    ui->Memo1->setAccessibleName(windowTitle());
    show();
    raise();
    activateWindow();
}

void TfmPrik::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        runHandler(this, [this] { FormShow(); });
}

void TfmPrik::FormShow()
{
    if (look_)
        if (const std::optional<text::MemoLook> look = look_())
            text::applyMemoLook(*ui->Memo1, *look);
}

} // namespace zor
