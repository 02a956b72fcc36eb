#include "platform/qt/DesktopNotifier.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace zor {
namespace {

// The system's notifier never holds the notice itself: it answers, after
// the call, that it showed nothing, so that the tray icon shows it.
TEST(TrayMessageNotifierTest, AnswersNotShownAfterTheCallSoTheIconShowsTheNotice)
{
    QObject owner;
    DesktopNotifier* notifier = createDesktopNotifier(&owner);
    ASSERT_EQ(notifier->parent(), &owner);
    QSignalSpy answers(notifier, &DesktopNotifier::answered);
    notifier->notify(
        DesktopNotice{QStringLiteral("Зорянка"), {}, QStringLiteral("Сегодня"), QStringLiteral("День"), {}, {}});
    EXPECT_EQ(answers.size(), 0) << "the answer comes on the event loop, as the callers expect";
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 1; }, 2000));
    EXPECT_FALSE(answers[0][0].toBool());
}

} // namespace
} // namespace zor
