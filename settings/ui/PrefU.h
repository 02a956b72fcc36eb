#pragma once
// The preferences window: the running settings' controls, made at its first
// showing.

#include "settings/core/SettingsOps.h"
#include "settings/ui/RunningSettings.h"
#include "widgets/GlobalInstance.h"
#include "widgets/ReturnActivation.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TfmPref;
}
class QAction;
class QKeyEvent;

namespace zor {

class TfmPref : public QDialog, public settings::PrefControls {
    Q_OBJECT
public:
    // The window loads and saves into running's record.
    TfmPref(settings::RunningSettings& running, QWidget* owner);
    ~TfmPref() override;

    // Load and save through the controls; both throw AppError (the callers show it).
    void LoadFromRegistryExecute();
    void WriteToRegistryExecute();

    QAction* actWriteToRegistry() const;
    QAction* actLoadFromRegistry() const;

    // The autostart value's name, set by FormCreate.
    const QString& autoRunName() const { return autoRunName_; }

    // PrefControls
    void setAutoRun(bool on) override;
    bool autoRun() const override;
    void setNoClose(bool on) override;
    bool noClose() const override;
    void setNoImen(bool on) override;
    bool noImen() const override;
    void setNotify(bool on) override;
    bool notify() const override;
    void setShowMissed(bool on) override;
    bool showMissed() const override;
    void setDays(std::int32_t days) override;
    std::int32_t days() override;
    std::optional<std::int32_t> typedDays() const override;
    void presetFontDialog(const settings::WorkingFont& font) override;
    void presetColorDialog(std::int32_t color) override;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void FormCreate();
    void FormActivate();
    void btnFontClick();
    void btnColorClick();
    void btnOkClick();
    void btnCancelClick();

    QAction* makeRegistryAction(const QString& name, const QString& caption, int keyCode,
                                void (TfmPref::*execute)());

    std::unique_ptr<Ui::TfmPref> ui;
    settings::RunningSettings& running_;
    settings::WorkingFont fontPreset_;
    std::int32_t colorPreset_ = settings::clBtnHighlight;
    QString autoRunName_;
    QAction* writeToRegistry_ = nullptr;
    QAction* loadFromRegistry_ = nullptr;
    // The first showing, and every activation after another window of the
    // program, reloads; the font and colour dialogs are the window's own.
    ReturnActivation activation_;
    GlobalInstance<TfmPref> instance_;
};

// The one preferences window of the run; nullptr until its first showing.
extern TfmPref* fmPref;

} // namespace zor
