#include "platform/qt/EndSignals.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <csignal>

namespace zor {
namespace {

class EndSignalsTest : public ::testing::TestWithParam<int> {};

TEST_P(EndSignalsTest, TheSignalReachesTheEventLoopAsOneRequestToEnd)
{
    EndSignals ends;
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

INSTANTIATE_TEST_SUITE_P(Each, EndSignalsTest, ::testing::ValuesIn(EndSignals::Handled));

TEST(EndSignals, PutsBackWhatTheSignalsDidBefore)
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction before[EndSignals::Handled.size()]{};
    for (std::size_t i = 0; i < EndSignals::Handled.size(); ++i)
        ASSERT_EQ(::sigaction(EndSignals::Handled[i], &ignore, &before[i]), 0);
    {
        EndSignals ends;
        struct sigaction now {};
        ::sigaction(SIGTERM, nullptr, &now);
        EXPECT_NE(now.sa_handler, SIG_IGN);
        // A second object would fight the first for the signals.
        EXPECT_THROW(EndSignals{}, std::logic_error);
    }
    for (std::size_t i = 0; i < EndSignals::Handled.size(); ++i) {
        struct sigaction after {};
        ::sigaction(EndSignals::Handled[i], &before[i], &after);
        EXPECT_EQ(after.sa_handler, SIG_IGN) << "signal " << EndSignals::Handled[i];
    }
    // With the object gone a new one may be made.
    EXPECT_NO_THROW(EndSignals{});
}

} // namespace
} // namespace zor
