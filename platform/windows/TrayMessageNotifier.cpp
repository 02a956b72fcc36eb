#include "platform/windows/TrayMessageNotifier.h"

#include <QMetaObject>

namespace zor {

void TrayMessageNotifier::notify(const DesktopNotice&)
{
    // On this object's thread after the call, as every notifier answers.
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT answered(false); }, Qt::QueuedConnection);
}

namespace {

class TrayMessageNotifierFactory final : public DesktopNotifierFactory {
public:
    DesktopNotifier* make(QObject* parent) override { return new TrayMessageNotifier(parent); }
};

TrayMessageNotifierFactory systemFactory;

} // namespace

template <>
Slot<DesktopNotifierFactory>& slotOf<DesktopNotifierFactory>()
{
    static constinit Slot<DesktopNotifierFactory> slot{systemFactory};
    return slot;
}

} // namespace zor
