#pragma once
// A second copy's start against the running one in this process, made on a
// thread of its own as another process would make it: the running copy's
// event loop goes on meanwhile and takes the second copy's words. (Windows'
// pipes hear a client only while the listening side's loop runs.)

#include "platform/qt/SingleInstance.h"

#include <QTest>

#include <chrono>
#include <future>

namespace zor::testing {

// What the second copy's claim says: false when it gave way.
inline bool secondCopyClaims()
{
    std::future<bool> claim = std::async(std::launch::async, [] { return makeSingleInstance()->claim(); });
    const bool done =
        QTest::qWaitFor([&] { return claim.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 10000);
    return done ? claim.get() : true; // a claim that never ends did not give way
}

} // namespace zor::testing
