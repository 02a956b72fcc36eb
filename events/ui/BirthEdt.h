#pragma once
// The birthday editor: the date (with or without its year) and the text of
// one line of a birthday file. "ОК" puts the line into the event list
// window's lines and has the whole file written.

#include "events/ui/EventEditor.h"
#include "widgets/GlobalInstance.h"

#include <memory>

namespace Ui {
class TfmBirthEdt;
}
class QCheckBox;
class QDateEdit;
class QPlainTextEdit;
class QPushButton;

namespace zor {

struct FixedDateFields;

class TfmBirthEdt : public EventEditor {
    Q_OBJECT
public:
    explicit TfmBirthEdt(TfmDatBirth& list);
    ~TfmBirthEdt() override;

    QPlainTextEdit* memEvent() const;
    QDateEdit* dtmPikc() const;
    QCheckBox* chbxYear() const;
    QPushButton* btnOk() const;
    QPushButton* btnCancel() const;

    // Handlers.
    void FormShow() override;
    void chbxYearChange();
    void btnOkClick();
    void btnCancelClick();

protected:
    std::optional<std::string> lineFromFields(QString& refusal) const override;

private:
    FixedDateFields fixedDate() const;

    std::unique_ptr<Ui::TfmBirthEdt> ui;
    GlobalInstance<TfmBirthEdt> instance_;
};

// The one birthday editor; nullptr until the event list window first needs it.
extern TfmBirthEdt* fmBirthEdt;

} // namespace zor
