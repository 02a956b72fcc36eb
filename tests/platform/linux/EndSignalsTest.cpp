#include "platform/linux/UnixEndSignals.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <csignal>

namespace zor {
namespace {

// Gives a signal the handling a test needs and puts back what it had.
class Handling {
public:
    Handling(int signal, void (*handler)(int)) : signal_(signal)
    {
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, &before_);
    }
    ~Handling() { ::sigaction(signal_, &before_, nullptr); }

    static void (*now(int signal))(int)
    {
        struct sigaction current {};
        ::sigaction(signal, nullptr, &current);
        return current.sa_handler;
    }

private:
    int signal_;
    struct sigaction before_ {};
};

class EndSignalsTest : public ::testing::TestWithParam<int> {};

TEST_P(EndSignalsTest, TheSignalReachesTheEventLoopAsOneRequestToEnd)
{
    const Handling usual(GetParam(), SIG_DFL);
    UnixEndSignals ends;
    QSignalSpy requests(&ends, &EndSignals::endRequested);
    // Two before the loop comes round: one ending.
    ASSERT_EQ(::raise(GetParam()), 0);
    ASSERT_EQ(::raise(GetParam()), 0);
    ASSERT_TRUE(requests.wait(2000));
    QCoreApplication::processEvents();
    EXPECT_EQ(requests.count(), 1);

    // And again later.
    ASSERT_EQ(::raise(GetParam()), 0);
    ASSERT_TRUE(requests.wait(2000));
    EXPECT_EQ(requests.count(), 2);
}

INSTANTIATE_TEST_SUITE_P(Each, EndSignalsTest, ::testing::ValuesIn(UnixEndSignals::Handled));

TEST(EndSignals, ASignalIgnoredFromTheStartStaysIgnored)
{
    const Handling nohup(SIGHUP, SIG_IGN);
    const Handling usual(SIGTERM, SIG_DFL);
    UnixEndSignals ends;
    QSignalSpy requests(&ends, &EndSignals::endRequested);
    EXPECT_EQ(Handling::now(SIGHUP), SIG_IGN);
    ASSERT_EQ(::raise(SIGHUP), 0);
    EXPECT_FALSE(requests.wait(300));
    // The others are still heeded.
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_TRUE(requests.wait(2000));
    EXPECT_EQ(requests.count(), 1);
}

void ownHandler(int) {}

TEST(EndSignals, PutsBackWhatTheSignalsDidBefore)
{
    const Handling own(SIGTERM, ownHandler);
    const Handling usual(SIGINT, SIG_DFL);
    {
        UnixEndSignals ends;
        EXPECT_NE(Handling::now(SIGTERM), ownHandler);
        EXPECT_NE(Handling::now(SIGINT), SIG_DFL);
        // A second object would fight the first for the signals.
        EXPECT_THROW(UnixEndSignals{}, std::logic_error);
    }
    EXPECT_EQ(Handling::now(SIGTERM), ownHandler);
    EXPECT_EQ(Handling::now(SIGINT), SIG_DFL);
    // With the object gone a new one may be made.
    EXPECT_NO_THROW(UnixEndSignals{});
}

} // namespace
} // namespace zor
