#include "text/ui/HlpU.h"

#include "platform/qt/Handler.h"
#include "text/ui/HelpText.h"
#include "ui_HlpU.h"
#include "widgets/WindowFrame.h"

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace zor {

TfmHelp* fmHelp = nullptr;

TfmHelp::TfmHelp(QWidget* owner) : QDialog(owner), ui(std::make_unique<Ui::TfmHelp>()), instance_(fmHelp, this)
{
    ui->setupUi(this);
    setFixedDialogFrame(*this, QSize(399, 605));
    centreOnDesktop(*this);

    // Every line of the text a paragraph of its own, centred.
    ui->RichEdit1->setPlainText(text::helpText());
    QTextCursor all(ui->RichEdit1->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centred);

    connectHandler(ui->Button1, &QPushButton::clicked, this, &TfmHelp::Button1Click);
}

TfmHelp::~TfmHelp() = default;

QTextEdit* TfmHelp::RichEdit1() const
{
    return ui->RichEdit1;
}

QPushButton* TfmHelp::Button1() const
{
    return ui->Button1;
}

void TfmHelp::Button1Click()
{
    hide();
}

} // namespace zor
