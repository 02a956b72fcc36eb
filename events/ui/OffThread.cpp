#include "events/ui/OffThread.h"

#include "platform/core/TextFile.h"

#include <QEventLoop>
#include <QThreadPool>

#include <optional>
#include <thread>

namespace zor {

void runOffThread(const std::function<void()>& job)
{
    QEventLoop loop;
    const auto consent = LinkWriteConsent::inForce();
    std::thread worker([&] {
        {
            std::optional<LinkWriteConsent> given;
            if (consent)
                given.emplace(consent->first, consent->second);
            job();
        }
        // Posted, not called: the loop may not have begun yet.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
}

void runInPool(std::function<void()> job)
{
    QThreadPool::globalInstance()->start(std::move(job));
}

} // namespace zor
