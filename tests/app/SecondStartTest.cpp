// A second start of the program, as the running copy's main window sees it:
// the activation token the second copy was started with comes with its
// «show» over the single-copy socket and is handed to the window's activation.

#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScopedEnv.h"

#include "platform/qt/SingleInstance.h"
#include "tests/support/SecondCopy.h"
#include "tests/support/fakes/FakeWindowActivation.h"

#include <QTest>
#include <gtest/gtest.h>

#include <optional>

using namespace zor;

namespace {

using zor::testing::ScopedEnv;

class SecondStartTest : public apptest::MainWindowFixture {
protected:
    fakes::FakeWindowActivation activation;
    ScopedInstall<WindowActivation> activationGuard{activation};
};

TEST_F(SecondStartTest, TheSecondCopysTokenComesWithItsShowToTheWindow)
{
#ifdef _WIN32
    GTEST_SKIP() << "the desktop's activation tokens are the Linux desktops' own: on Windows the second copy "
                    "lets the first take the foreground instead";
#endif
    const QByteArray longest(SingleInstance::MaxActivationToken, 'k');
    struct Case {
        const char* what;
        std::optional<QByteArray> wayland;
        std::optional<QByteArray> startupId;
        QByteArray arrives;
    } const cases[] = {
        {"a Wayland token", QByteArray("4f1e0c2a9b7d4e21a8c3f5d6e7b8a9c0"), std::nullopt,
         "4f1e0c2a9b7d4e21a8c3f5d6e7b8a9c0"},
        {"the longest token", longest, std::nullopt, longest},
        {"only an X startup id", std::nullopt, QByteArray("launcher-77-host-zoryanka-0_TIME4711"),
         "launcher-77-host-zoryanka-0_TIME4711"},
        {"both: the Wayland token", QByteArray("wl-token"), QByteArray("x-startup-id"), "wl-token"},
        {"none", std::nullopt, std::nullopt, ""},
        {"a token too long", longest + 'k', std::nullopt, ""},
        {"a token with a blank", QByteArray("two words"), std::nullopt, ""},
        {"a token with a newline, which would make a word of its own", QByteArray("tok\nshow"), std::nullopt, ""},
        {"a token that is not ASCII", QByteArray("\xd1\x82\xd0\xbe\xd0\xba"), std::nullopt, ""},
    };
    TrayApp& w = make();
    const std::unique_ptr<SingleInstance> first = makeSingleInstance();
    ASSERT_TRUE(first->claim());
    w.showOn(*first);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (fmMain)
            fmMain->hide();
        activation.requests.clear();
        {
            const ScopedEnv wayland("XDG_ACTIVATION_TOKEN", c.wayland);
            const ScopedEnv startupId("DESKTOP_STARTUP_ID", c.startupId);
            EXPECT_FALSE(zor::testing::secondCopyClaims());
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !activation.requests.empty(); }, 3000));
        QTest::qWait(50); // nothing more comes
        ASSERT_EQ(activation.requests.size(), 1u);
        EXPECT_EQ(activation.requests[0].window, fmMain);
        EXPECT_EQ(activation.requests[0].token, c.arrives);
        EXPECT_TRUE(w.windowVisible()) << "shown before it is brought forward";
    }
}

} // namespace
