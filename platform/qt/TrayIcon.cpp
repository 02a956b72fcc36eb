#include "platform/qt/TrayIcon.h"

#include <QApplication>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QWidget>

namespace zor {

// The desktop's notification-area icon.
class SystemTrayIcon final : public TrayIcon {
public:
    explicit SystemTrayIcon(QObject* parent) : TrayIcon(parent), icon_(this)
    {
        QObject::connect(&icon_, &QSystemTrayIcon::activated, this,
                         [this](QSystemTrayIcon::ActivationReason reason) {
                             if (reason == QSystemTrayIcon::Trigger)
                                 Q_EMIT clicked();
                             else if (reason == QSystemTrayIcon::DoubleClick)
                                 Q_EMIT doubleClicked();
                         });
        connect(&icon_, &QSystemTrayIcon::messageClicked, this, &TrayIcon::messageClicked);
    }
    bool isAvailable() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }
    // Windows' notification area tells a double-click from a click, as an
    // XEmbed tray does. On Linux Qt shows the icon as a StatusNotifier item
    // when a watcher was on the session bus as the icon was made, and docks
    // it into an XEmbed tray as a window of its own otherwise. That window is
    // the one sign of the choice Qt offers without its D-Bus module.
    bool clickActivates() const override
    {
        if (!icon_.isVisible() || !QSystemTrayIcon::isSystemTrayAvailable())
            return false;
        if (QGuiApplication::platformName() == QLatin1String("windows"))
            return false;
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QSystemTrayIconSys"))
                return false;
        return true;
    }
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
