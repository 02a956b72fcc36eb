#pragma once
// A desktop notifier for tests: keeps every notice it is handed and answers
// as the test set it, on the next turn of the event loop as the real one
// would; tests call click() for the user's click on the notice. Installed
// with ScopedInstall<DesktopNotifierFactory> and a FakeDesktopNotifierFactory.

#include "platform/qt/DesktopNotifier.h"

#include <QPointer>

#include <vector>

namespace zor::fakes {

class FakeDesktopNotifier final : public zor::DesktopNotifier {
    Q_OBJECT
public:
    FakeDesktopNotifier(QObject* parent, bool available) : DesktopNotifier(parent), available_(available) {}

    void notify(const DesktopNotice& notice) override;
    void click() { Q_EMIT clicked(); }

    std::vector<DesktopNotice> notices;

private:
    bool available_;
};

class FakeDesktopNotifierFactory final : public zor::DesktopNotifierFactory {
public:
    DesktopNotifier* make(QObject* parent) override;

    // Whether the notifiers made from now on find a notification service.
    bool available = true;
    // The notifier made most recently, while it lives.
    QPointer<FakeDesktopNotifier> last;
};

} // namespace zor::fakes
