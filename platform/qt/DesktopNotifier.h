#pragma once
// The desktop's notifications: a notice with a title and a text that the
// desktop shows by itself, outside the program's windows. The system's
// notifier is made unless a test installed another factory in its slot.

#include "platform/core/Installable.h"

#include <QImage>
#include <QObject>
#include <QString>

namespace zor {

struct DesktopNotice {
    QString appName;
    QString iconName; // a name of the icon theme
    QString summary;
    QString body;
    QString defaultAction; // the caption of the click on the notice; empty: no action
    // The icon itself, for desktops whose theme lacks iconName (a program run
    // from its build folder): sent as the notice's image when not null.
    QImage image;
};

class DesktopNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Hands the notice over without waiting for the desktop; answered()
    // follows on this object's thread. A notice replaces the one before it.
    virtual void notify(const DesktopNotice& notice) = 0;

Q_SIGNALS:
    // Whether the desktop took the notice (false: no service, a failure or no
    // answer in time).
    void answered(bool shown);
    // The user clicked the last notice.
    void clicked();
};

class DesktopNotifierFactory {
public:
    virtual ~DesktopNotifierFactory() = default;
    virtual DesktopNotifier* make(QObject* parent) = 0;
};

template <>
Slot<DesktopNotifierFactory>& slotOf<DesktopNotifierFactory>();

// Makes the notifier the program uses, owned by parent.
inline DesktopNotifier* createDesktopNotifier(QObject* parent)
{
    return slotOf<DesktopNotifierFactory>().get().make(parent);
}

} // namespace zor
