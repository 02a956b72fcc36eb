// The messages the system sends to the program's top-level windows, sent
// here as the system sends them: to every top-level window of the thread.
// Runs on the Windows platform of Qt, whose windows are native ones.

#include "platform/windows/ClockMessages.h"
#include "platform/windows/SessionEndSignals.h"

#include <QApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <vector>

namespace zor {
namespace {

std::vector<HWND> topLevelWindows()
{
    std::vector<HWND> windows;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hwnd, LPARAM found) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(found)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// Sends the message to every top-level window, as a broadcast reaches them;
// the answers of all of them, in order.
std::vector<LRESULT> broadcast(UINT message, WPARAM wParam, LPARAM lParam)
{
    std::vector<LRESULT> answers;
    for (HWND hwnd : topLevelWindows())
        answers.push_back(::SendMessageW(hwnd, message, wParam, lParam));
    return answers;
}

TEST(NativeMessagesTest, TheHiddenWindowIsAnInvisibleTopLevelWindowOfThisThread)
{
    SessionEndSignals end;
    ASSERT_NE(end.window(), nullptr);
    EXPECT_FALSE(::IsWindowVisible(end.window()));
    EXPECT_EQ(::GetAncestor(end.window(), GA_ROOT), end.window());
    const std::vector<HWND> windows = topLevelWindows();
    EXPECT_NE(std::find(windows.begin(), windows.end(), end.window()), windows.end());
}

TEST(NativeMessagesTest, TheSessionsEndEndsTheProgramOnceAndTheSystemMayGoOn)
{
    struct Case {
        const char* what;
        std::vector<std::pair<UINT, WPARAM>> messages;
        int ends;
    } const cases[] = {
        {"a log-off asked", {{WM_QUERYENDSESSION, 0}}, 1},
        {"asked, then ended", {{WM_QUERYENDSESSION, 0}, {WM_ENDSESSION, TRUE}}, 1},
        {"asked twice (another program refused the first)", {{WM_QUERYENDSESSION, 0}, {WM_QUERYENDSESSION, 0}}, 1},
        {"ended without a question", {{WM_ENDSESSION, TRUE}}, 1},
        {"an end that was called off", {{WM_ENDSESSION, FALSE}}, 0},
        {"another message", {{WM_TIMECHANGE, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SessionEndSignals end;
        QSignalSpy ends(&end, &EndSignals::endRequested);
        for (const auto& [message, wParam] : c.messages) {
            const std::vector<LRESULT> answers = broadcast(message, wParam, ENDSESSION_LOGOFF);
            ASSERT_FALSE(answers.empty());
            // Nothing of the program keeps the session from ending.
            if (message == WM_QUERYENDSESSION) {
                for (const LRESULT answer : answers)
                    EXPECT_NE(answer, 0);
            }
        }
        // Ended while the system waits for the answer, not later.
        EXPECT_EQ(ends.size(), c.ends);
    }
    // Once its object is gone, the messages reach no handler.
    EXPECT_FALSE(broadcast(WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF).empty());
}

TEST(NativeMessagesTest, ASetClockAZoneChangeOrAWakeIsToldOnce)
{
    struct Case {
        const char* what;
        UINT message;
        WPARAM wParam;
        int changes;
    } const cases[] = {
        {"the clock set or the zone changed", WM_TIMECHANGE, 0, 1},
        {"the machine woke", WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 1},
        {"the machine goes to sleep", WM_POWERBROADCAST, PBT_APMSUSPEND, 0},
        {"the end of the session", WM_ENDSESSION, FALSE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two watches: the broadcast reaches both hidden windows, and each
        // watch counts only its own window's copy.
        ClockMessages watch, other;
        QSignalSpy changes(&watch, &ClockWatch::changed);
        QSignalSpy otherChanges(&other, &ClockWatch::changed);
        broadcast(c.message, c.wParam, 0);
        EXPECT_EQ(changes.size(), c.changes);
        EXPECT_EQ(otherChanges.size(), c.changes);
        // Sent to one watch's window, it reaches that watch alone.
        ::SendMessageW(watch.window(), c.message, c.wParam, 0);
        EXPECT_EQ(changes.size(), 2 * c.changes);
        EXPECT_EQ(otherChanges.size(), c.changes);
    }
}

} // namespace
} // namespace zor

int main(int argc, char** argv)
{
    // The messages reach native windows only.
    qputenv("QT_QPA_PLATFORM", "windows");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
