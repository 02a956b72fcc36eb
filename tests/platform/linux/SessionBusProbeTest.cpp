// The start-up's question to the session bus: a bus that takes the
// connection and never answers, with or without the authentication, is
// found silent by the deadline and no later; a real bus answers at once; a
// socket that is not there is missing at once, and the next entry is tried.

#include "platform/linux/SessionBusProbe.h"

#include "tests/support/MuteBus.h"
#include "tests/support/PrivateSessionBus.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>

namespace zor {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

struct Probed {
    SessionBusState state;
    milliseconds took;
};

Probed timedProbe(milliseconds within, const std::string& address)
{
    const auto start = steady_clock::now();
    const SessionBusState state = probeSessionBus(within, address);
    return {state, std::chrono::duration_cast<milliseconds>(steady_clock::now() - start)};
}

TEST(SessionBusProbeTest, ABusThatNeverAnswersIsSilentByTheDeadline)
{
    const milliseconds within{700};
    for (const test::MuteBus::Mode mode : {test::MuteBus::Mode::Mute, test::MuteBus::Mode::AuthOnly}) {
        SCOPED_TRACE(mode == test::MuteBus::Mode::Mute ? "mute" : "auth only");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        test::MuteBus bus(QDir(dir.path()).filePath(QStringLiteral("bus")).toStdString(), mode);
        ASSERT_TRUE(bus.listening());
        const Probed probed = timedProbe(within, bus.address());
        EXPECT_EQ(probed.state, SessionBusState::Silent);
        EXPECT_GE(probed.took.count(), within.count() - 20);
        EXPECT_LT(probed.took.count(), within.count() + 250);
        EXPECT_EQ(bus.accepted(), 1);
        // The authentication went through: the wait was for the Hello's answer.
        EXPECT_EQ(bus.begun(), mode == test::MuteBus::Mode::AuthOnly ? 1 : 0);
    }
}

TEST(SessionBusProbeTest, ARealBusAnswersAndAMissingOneIsToldAtOnce)
{
    test::PrivateSessionBus daemon;
    ASSERT_NO_FATAL_FAILURE(daemon.start());
    const Probed live = timedProbe(milliseconds(1500), daemon.address().toStdString());
    EXPECT_EQ(live.state, SessionBusState::Answers);
    EXPECT_LT(live.took.count(), 1000);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An entry that refuses is passed over for the next.
    const std::string none = "unix:path=" + QDir(dir.path()).filePath(QStringLiteral("none")).toStdString();
    EXPECT_EQ(timedProbe(milliseconds(1500), none + ";" + daemon.address().toStdString()).state,
              SessionBusState::Answers);
    for (const std::string& address : {none, std::string("disabled:"), std::string("tcp:host=127.0.0.1,port=9")}) {
        SCOPED_TRACE(address);
        const Probed missing = timedProbe(milliseconds(1500), address);
        EXPECT_EQ(missing.state, SessionBusState::Missing);
        EXPECT_LT(missing.took.count(), 500);
    }
}

} // namespace
} // namespace zor
