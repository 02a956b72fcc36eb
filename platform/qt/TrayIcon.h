#pragma once
// The notification-area icon. The real one is a QSystemTrayIcon; tests use
// FakeTrayIcon and emit clicked and doubleClicked themselves.
//
// Two kinds of notification area meet the program. An XEmbed tray docks the
// icon as a small window: a click there is reported as clicked, a double-click
// as clicked (its first press) and then doubleClicked. A StatusNotifier panel
// shows the icon as an item on the session bus: its click is the item's
// activation, reported as clicked, and no double-click ever arrives.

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
    // True when the icon is shown as a StatusNotifier item, where a single
    // click is the panel's way of activating it.
    virtual bool clickActivates() const = 0;
    virtual void setIcon(const QIcon& icon) = 0;
    virtual void setToolTip(const QString& tip) = 0;
    virtual void setContextMenu(QMenu* menu) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    // A message beside the icon, gone after a while or a click.
    virtual void showMessage(const QString& title, const QString& text) = 0;

Q_SIGNALS:
    void clicked();
    void doubleClicked();
    // The user clicked the message shown beside the icon (where the system
    // reports it: Windows does, an XEmbed tray does not).
    void messageClicked();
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
