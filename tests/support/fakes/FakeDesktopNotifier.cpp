#include "tests/support/fakes/FakeDesktopNotifier.h"

namespace zor::fakes {

void FakeDesktopNotifier::notify(const DesktopNotice& notice)
{
    notices.push_back(notice);
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT answered(available_); }, Qt::QueuedConnection);
}

DesktopNotifier* FakeDesktopNotifierFactory::make(QObject* parent)
{
    auto* notifier = new FakeDesktopNotifier(parent, available);
    last = notifier;
    return notifier;
}

} // namespace zor::fakes
