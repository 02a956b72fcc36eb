#include "alarms/ui/BudEdtU.h"

#include "alarms/ui/BudU.h"
#include "alarms/ui/TimeBoxAccessible.h"
#include "platform/qt/Boxes.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/Handler.h"
#include "ui_BudEdtU.h"
#include "widgets/WindowFrame.h"

#include <QFileInfo>
#include <QHideEvent>
#include <QShowEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTimer>
#include <QValidator>

namespace zor {

TfmBudEdt* fmBudEdt = nullptr;

namespace {

// A time box takes only its listed values: what is typed must be one of them
// or the beginning of one.
class ItemValidator final : public QValidator {
public:
    ItemValidator(QStringList items, QObject* parent) : QValidator(parent), items_(std::move(items)) {}
    State validate(QString& input, int&) const override
    {
        if (items_.contains(input))
            return Acceptable;
        for (const QString& item : items_)
            if (item.startsWith(input))
                return Intermediate;
        return Invalid;
    }

private:
    QStringList items_;
};

// A time box's text is chosen whole whenever the box (which holds the focus
// for its line edit) gets the focus, by Tab, by a click or at the editor's
// showing, so what is typed replaces it: the text is always two digits, and
// the validator would refuse a third.
class SelectOnFocus final : public QObject {
public:
    explicit SelectOnFocus(QComboBox& box) : QObject(&box), box_(box) { box.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // After the event: a click places the cursor once the focus is in.
        if (watched == &box_ && event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, &box_, [box = &box_] {
                if (box->hasFocus())
                    box->lineEdit()->selectAll();
            });
        return false;
    }

private:
    QComboBox& box_;
};

void setUpTimeBox(QComboBox& box, int count)
{
    QStringList items;
    for (const std::string& item : alarms::timeBoxItems(count))
        items << QString::fromStdString(item);
    box.addItems(items);
    box.setEditable(true);
    box.setInsertPolicy(QComboBox::NoInsert);
    box.lineEdit()->setValidator(new ItemValidator(items, &box));
    new SelectOnFocus(box);
}

std::string text(const QLineEdit& edit) { return edit.text().toStdString(); }

} // namespace

TfmBudEdt::TfmBudEdt(TfmBud& list)
    : QDialog(&list), ui(std::make_unique<Ui::TfmBudEdt>()), list_(list), instance_(fmBudEdt, this)
{
    alarms::installTimeBoxAccessible();
    ui->setupUi(this);
    setFixedDialogFrame(*this, QSize(361, 321));
    centreOnDesktop(*this);
    setUpTimeBox(*ui->cbxHours, 24);
    setUpTimeBox(*ui->cbxMin, 60);
    setUpTimeBox(*ui->cbxSec, 60);

    // The fields follow their boxes whoever changes them, FormShow included.
    connect(ui->cbxMessage, &QCheckBox::toggled, this, [this] { cbxMessageClick(); });
    connect(ui->cbxRun, &QCheckBox::toggled, this, [this] { cbxRunClick(); });
    connect(ui->cbxSound, &QCheckBox::toggled, this, [this] { cbxSoundClick(); });
    connectHandler(ui->btnEveryDay, &QPushButton::clicked, this, &TfmBudEdt::btnEveryDayClick);
    connectHandler(ui->btnBrowseRun, &QPushButton::clicked, this, &TfmBudEdt::btnBrowseRunClick);
    connectHandler(ui->btnBrowseWav, &QPushButton::clicked, this, &TfmBudEdt::btnBrowseWavClick);
    connectHandler(ui->btnOk, &QPushButton::clicked, this, &TfmBudEdt::btnOkClick);
    connectHandler(ui->btnCancel, &QPushButton::clicked, this, &TfmBudEdt::btnCancelClick);
    cbxMessageClick();
    cbxRunClick();
    cbxSoundClick();
}

TfmBudEdt::~TfmBudEdt() = default;

void TfmBudEdt::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        list_.setEditorOpen(true);
        runHandler(this, [this] { FormShow(); });
    }
}

void TfmBudEdt::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        list_.setEditorOpen(false);
}

void TfmBudEdt::FormShow()
{
    if (TargetRow == -1) {
        setWindowTitle(QStringLiteral("Добавление будильника"));
        setFields(alarms::AlarmEdit{});
    } else {
        setWindowTitle(QStringLiteral("Правка будильника"));
        setFields(alarms::editFromCells(list_.rowCells(TargetRow), fields()));
    }
    // Each showing starts at the hour, whatever had the focus when it was last hidden.
    ui->cbxHours->setFocus(Qt::OtherFocusReason);
    ui->cbxHours->lineEdit()->selectAll();
}

alarms::AlarmEdit TfmBudEdt::fields() const
{
    alarms::AlarmEdit e;
    e.hour = ui->cbxHours->currentText().toStdString();
    e.minute = ui->cbxMin->currentText().toStdString();
    e.second = ui->cbxSec->currentText().toStdString();
    for (int d = 0; d < ui->chklstWeekdays->count(); ++d)
        if (ui->chklstWeekdays->item(d)->checkState() == Qt::Checked)
            e.days.push_back(d);
    e.message = ui->cbxMessage->isChecked();
    e.msg = text(*ui->edtMsg);
    e.run = ui->cbxRun->isChecked();
    e.runPath = text(*ui->edtRun);
    e.sound = ui->cbxSound->isChecked();
    e.wav = text(*ui->edtWav);
    e.shutDown = ui->cbxShutDown->isChecked();
    return e;
}

void TfmBudEdt::setFields(const alarms::AlarmEdit& e)
{
    ui->cbxHours->setCurrentText(QString::fromStdString(e.hour));
    ui->cbxMin->setCurrentText(QString::fromStdString(e.minute));
    ui->cbxSec->setCurrentText(QString::fromStdString(e.second));
    for (int d = 0; d < ui->chklstWeekdays->count(); ++d)
        ui->chklstWeekdays->item(d)->setCheckState(Qt::Unchecked);
    for (int d : e.days)
        ui->chklstWeekdays->item(d)->setCheckState(Qt::Checked);
    ui->edtMsg->setText(QString::fromStdString(e.msg));
    ui->edtRun->setText(QString::fromStdString(e.runPath));
    ui->edtWav->setText(QString::fromStdString(e.wav));
    ui->cbxMessage->setChecked(e.message);
    ui->cbxRun->setChecked(e.run);
    ui->cbxSound->setChecked(e.sound);
    ui->cbxShutDown->setChecked(e.shutDown);
}

void TfmBudEdt::cbxMessageClick() { ui->edtMsg->setEnabled(ui->cbxMessage->isChecked()); }
void TfmBudEdt::cbxRunClick() { ui->edtRun->setEnabled(ui->cbxRun->isChecked()); }
void TfmBudEdt::cbxSoundClick() { ui->edtWav->setEnabled(ui->cbxSound->isChecked()); }

void TfmBudEdt::btnEveryDayClick()
{
    for (int d = 0; d < ui->chklstWeekdays->count(); ++d)
        ui->chklstWeekdays->item(d)->setCheckState(Qt::Checked);
}

void TfmBudEdt::btnBrowseRunClick()
{
    if (const std::optional<QString> chosen = dialogs().openFile(this, {}); chosen && QFileInfo::exists(*chosen))
        ui->edtRun->setText(QFileInfo(*chosen).absoluteFilePath());
}

void TfmBudEdt::btnBrowseWavClick()
{
    if (const std::optional<QString> chosen = dialogs().openFile(this, {}); chosen && QFileInfo::exists(*chosen))
        ui->edtWav->setText(QFileInfo(*chosen).absoluteFilePath());
}

void TfmBudEdt::btnOkClick()
{
    const alarms::AlarmEdit edit = fields();
    if (edit.days.empty()) {
        boxes().message(this, QGuiApplication::applicationDisplayName(),
                        QStringLiteral("Не отмечен ни один день.\nОтметьте хотя бы один."));
        return;
    }
    // A message to show needs its text; an alarm would otherwise show an empty box.
    if (edit.message && ui->edtMsg->text().trimmed().isEmpty()) {
        boxes().message(this, QGuiApplication::applicationDisplayName(), QStringLiteral("Введите текст сообщения."));
        ui->edtMsg->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Throws, with the editor left open, when a text cannot be stored.
    const alarms::AlarmCells cells = alarms::cellsFromEdit(edit);
    const int row = TargetRow == -1 ? list_.RowCount() - 1 : TargetRow;
    hide();
    list_.writeRow(row, cells);
}

void TfmBudEdt::btnCancelClick()
{
    hide();
}

} // namespace zor
