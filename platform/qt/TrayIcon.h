#pragma once
// The notification-area icon. The real one is a QSystemTrayIcon; tests use
// FakeTrayIcon and emit doubleClicked themselves.

#include <QIcon>
#include <QObject>

class QMenu;

namespace zor {

class TrayIcon : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // False when the desktop has no notification area.
    virtual bool isAvailable() const = 0;
    virtual void setIcon(const QIcon& icon) = 0;
    virtual void setToolTip(const QString& tip) = 0;
    virtual void setContextMenu(QMenu* menu) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;

Q_SIGNALS:
    void doubleClicked();
};

class SystemTrayIcon;

// Makes the icon the program uses: the system's, unless a test installed a factory.
TrayIcon* createTrayIcon(QObject* parent);
using TrayIconFactory = TrayIcon* (*)(QObject* parent);
TrayIconFactory installTrayIconFactory(TrayIconFactory factory);

} // namespace zor
