#include "settings/ui/PrefU.h"

#include "platform/core/TextForms.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/Handler.h"
#include "platform/qt/KeyCodes.h"
#include "platform/qt/Text.h"
#include "settings/ui/FontColor.h"
#include "ui_PrefU.h"
#include "widgets/WindowFrame.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>

namespace zor {

TfmPref* fmPref = nullptr;

namespace {

constexpr int WriteToRegistryKey = 49234; // Ctrl+Alt+R
constexpr int LoadFromRegistryKey = 32851; // Alt+S

} // namespace

TfmPref::TfmPref(settings::RunningSettings& running, QWidget* owner)
    : QDialog(owner), ui(std::make_unique<Ui::TfmPref>()), running_(running),
      activation_(*this, [this] { FormActivate(); }), instance_(fmPref, this)
{
    ui->setupUi(this);
    // The controls stand as loaded until the showing loads them again, so an
    // Apply before that saves what is in force.
    running_.fill(*this);
    setFixedDialogFrame(*this, QSize(303, 244));
    centreOnDesktop(*this);

    writeToRegistry_ = makeRegistryAction(QStringLiteral("WriteToRegistry"), QStringLiteral("Применить"),
                                          WriteToRegistryKey, &TfmPref::WriteToRegistryExecute);
    loadFromRegistry_ = makeRegistryAction(QStringLiteral("LoadFromRegistry"), QStringLiteral("LoadFromRegistry"),
                                           LoadFromRegistryKey, &TfmPref::LoadFromRegistryExecute);

    connectHandler(ui->btnFont, &QPushButton::clicked, this, &TfmPref::btnFontClick);
    connectHandler(ui->btnColor, &QPushButton::clicked, this, &TfmPref::btnColorClick);
    connectHandler(ui->btnCancel, &QPushButton::clicked, this, &TfmPref::btnCancelClick);
    connectHandler(ui->btnApply, &QPushButton::clicked, this, &TfmPref::WriteToRegistryExecute);
    // OK shows a failed save itself, so it is not wrapped a second time.
    connect(ui->btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });

    FormCreate();
}

TfmPref::~TfmPref() = default;

QAction* TfmPref::makeRegistryAction(const QString& name, const QString& caption, int keyCode,
                                     void (TfmPref::*execute)())
{
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    action->setShortcut(keySequenceFromCode(keyCode));
    action->setShortcutContext(Qt::WindowShortcut);
    action->setProperty("category", QStringLiteral("registry"));
    connectHandler(action, &QAction::triggered, this, execute);
    addAction(action);
    return action;
}

void TfmPref::FormCreate()
{
    autoRunName_ = QStringLiteral("Quill");
}

QAction* TfmPref::actWriteToRegistry() const
{
    return writeToRegistry_;
}

QAction* TfmPref::actLoadFromRegistry() const
{
    return loadFromRegistry_;
}

// --- Activation ---------------------------------------------------------------

bool TfmPref::event(QEvent* e)
{
    const bool handled = QDialog::event(e);
    activation_.eventHandled(*e);
    return handled;
}

void TfmPref::FormActivate()
{
    LoadFromRegistryExecute();
}

void TfmPref::keyPressEvent(QKeyEvent* e)
{
    // No button answers Enter or Escape, and Escape does not close the window.
    switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Enter:
    case Qt::Key_Return:
        e->accept();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

// --- Load and save ------------------------------------------------------------

void TfmPref::LoadFromRegistryExecute()
{
    running_.load(*this);
}

void TfmPref::WriteToRegistryExecute()
{
    running_.save(*this);
}

// --- Buttons ------------------------------------------------------------------

void TfmPref::btnFontClick()
{
    const QPalette palette = QApplication::palette();
    const QColor presetColor = settings::toQColor(fontPreset_.color, palette, QPalette::Text);
    std::optional<Dialogs::FontChoice> choice;
    {
        const auto ownDialog = activation_.ownWindowOpen();
        choice = dialogs().chooseFont(this, settings::toQFont(fontPreset_), presetColor);
    }
    if (!choice)
        return;
    // A colour left as it was keeps its value, so a system colour stays one.
    const std::int32_t color = !choice->color.isValid() || choice->color == presetColor
                                   ? fontPreset_.color
                                   : settings::fromQColor(choice->color);
    fontPreset_ = settings::fromQFont(choice->font, color);
    running_.appSettings().font = fontPreset_;
}

void TfmPref::btnColorClick()
{
    const QColor preset = settings::toQColor(colorPreset_, QApplication::palette(), QPalette::Base);
    std::optional<QColor> choice;
    {
        const auto ownDialog = activation_.ownWindowOpen();
        choice = dialogs().chooseColor(this, preset);
    }
    if (!choice || !choice->isValid())
        return;
    colorPreset_ = settings::fromQColor(*choice);
    running_.appSettings().Color = colorPreset_;
}

void TfmPref::btnOkClick()
{
    if (runHandler(this, [this] { WriteToRegistryExecute(); }))
        hide();
}

void TfmPref::btnCancelClick()
{
    hide();
}

// --- Controls as load and save see them ---------------------------------------

void TfmPref::setAutoRun(bool on)
{
    ui->cbxAutoRun->setChecked(on);
}

bool TfmPref::autoRun() const
{
    return ui->cbxAutoRun->isChecked();
}

void TfmPref::setNoClose(bool on)
{
    ui->cbxNoClose->setChecked(on);
}

bool TfmPref::noClose() const
{
    return ui->cbxNoClose->isChecked();
}

void TfmPref::setNoImen(bool on)
{
    ui->cbxNoImen->setChecked(on);
}

bool TfmPref::noImen() const
{
    return ui->cbxNoImen->isChecked();
}

void TfmPref::setNotify(bool on)
{
    ui->cbxNotify->setChecked(on);
}

bool TfmPref::notify() const
{
    return ui->cbxNotify->isChecked();
}

void TfmPref::setShowMissed(bool on)
{
    ui->cbxShowMissed->setChecked(on);
}

bool TfmPref::showMissed() const
{
    return ui->cbxShowMissed->isChecked();
}

void TfmPref::setDays(std::int32_t days)
{
    ui->SpinEdit1->setText(QString::number(days));
}

std::optional<std::int32_t> TfmPref::typedDays() const
{
    return settings::parseWholeNumber(toUtf8(ui->SpinEdit1->text()));
}

std::int32_t TfmPref::days()
{
    if (const auto n = typedDays())
        return *n;
    ui->SpinEdit1->setText(QStringLiteral("0"));
    return 0;
}

void TfmPref::presetFontDialog(const settings::WorkingFont& font)
{
    fontPreset_ = font;
}

void TfmPref::presetColorDialog(std::int32_t color)
{
    colorPreset_ = color;
}

} // namespace zor
