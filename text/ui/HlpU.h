#pragma once
// The help window: the program's fixed description and "ОК".

#include "widgets/GlobalInstance.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TfmHelp;
}
class QPushButton;
class QTextEdit;

namespace zor {

class TfmHelp : public QDialog {
    Q_OBJECT
public:
    explicit TfmHelp(QWidget* owner);
    ~TfmHelp() override;

    QTextEdit* RichEdit1() const;
    QPushButton* Button1() const;

    void Button1Click();

private:
    std::unique_ptr<Ui::TfmHelp> ui;
    GlobalInstance<TfmHelp> instance_;
};

// The one help window of the run; nullptr until the first opening.
extern TfmHelp* fmHelp;

} // namespace zor
