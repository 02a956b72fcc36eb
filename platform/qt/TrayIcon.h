#pragma once
// The notification-area icon. The real one is a QSystemTrayIcon; tests use
// FakeTrayIcon and emit doubleClicked themselves.

#include "platform/core/Installable.h"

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
    // A message beside the icon, gone after a while or a click.
    virtual void showMessage(const QString& title, const QString& text) = 0;

Q_SIGNALS:
    void doubleClicked();
};

class SystemTrayIcon;

// Makes the icons: the system's, unless a test installed another factory in its slot.
class TrayIconFactory {
public:
    virtual ~TrayIconFactory() = default;
    virtual TrayIcon* make(QObject* parent) = 0;
};

template <>
Slot<TrayIconFactory>& slotOf<TrayIconFactory>();

// Makes the icon the program uses, owned by parent.
inline TrayIcon* createTrayIcon(QObject* parent)
{
    return slotOf<TrayIconFactory>().get().make(parent);
}

} // namespace zor
