#include "platform/qt/TrayIcon.h"

#include <QSystemTrayIcon>

namespace zor {

// The desktop's notification-area icon.
class SystemTrayIcon final : public TrayIcon {
public:
    explicit SystemTrayIcon(QObject* parent) : TrayIcon(parent), icon_(this)
    {
        QObject::connect(&icon_, &QSystemTrayIcon::activated, this,
                         [this](QSystemTrayIcon::ActivationReason reason) {
                             if (reason == QSystemTrayIcon::DoubleClick)
                                 Q_EMIT doubleClicked();
                         });
    }
    bool isAvailable() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }
    void setIcon(const QIcon& icon) override { icon_.setIcon(icon); }
    void setToolTip(const QString& tip) override { icon_.setToolTip(tip); }
    void setContextMenu(QMenu* menu) override { icon_.setContextMenu(menu); }
    void show() override { icon_.show(); }
    void hide() override { icon_.hide(); }
    void showMessage(const QString& title, const QString& text) override
    {
        icon_.showMessage(title, text, icon_.icon());
    }

private:
    QSystemTrayIcon icon_;
};

namespace {

class SystemTrayIconFactory final : public TrayIconFactory {
public:
    TrayIcon* make(QObject* parent) override { return new SystemTrayIcon(parent); }
};

SystemTrayIconFactory systemFactory;

} // namespace

template <>
Slot<TrayIconFactory>& slotOf<TrayIconFactory>()
{
    static constinit Slot<TrayIconFactory> slot{systemFactory};
    return slot;
}

} // namespace zor
