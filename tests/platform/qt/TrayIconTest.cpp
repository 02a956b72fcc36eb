#include "platform/qt/TrayIcon.h"

#include "tests/support/fakes/FakeTrayIcon.h"

#include <QObject>
#include <gtest/gtest.h>

#include <memory>

namespace zor {
namespace {

TEST(TrayIconFactory, InstalledFactoryMakesTheIconsAndThePreviousComesBack)
{
    fakes::FakeTrayIconFactory other;
    TrayIconFactory* system = slotOf<TrayIconFactory>().install(&other);
    EXPECT_EQ(dynamic_cast<fakes::FakeTrayIconFactory*>(system), nullptr); // the system's by default
    {
        fakes::FakeTrayIconFactory fake;
        ScopedInstall<TrayIconFactory> guard(fake);
        QObject owner;
        TrayIcon* icon = createTrayIcon(&owner);
        EXPECT_EQ(icon, fakes::FakeTrayIcon::last);
        EXPECT_EQ(icon->parent(), &owner);
        EXPECT_EQ(&slotOf<TrayIconFactory>().get(), &fake);
    }
    EXPECT_EQ(slotOf<TrayIconFactory>().install(nullptr), &other);
    EXPECT_EQ(&slotOf<TrayIconFactory>().get(), system);

    // The system's icon: not a fake, parented, and safe to drive without a tray.
    QObject owner;
    fakes::FakeTrayIcon::last = nullptr;
    TrayIcon* icon = createTrayIcon(&owner);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(dynamic_cast<fakes::FakeTrayIcon*>(icon), nullptr);
    EXPECT_EQ(icon->parent(), &owner);
    icon->setToolTip(QStringLiteral("Зорянка"));
    // Offscreen there is no notification area of either kind: an icon shown
    // into nothing takes no click for the panel's activation.
    icon->show();
    EXPECT_FALSE(icon->isAvailable());
    EXPECT_FALSE(icon->clickActivates());
    icon->hide();
    EXPECT_FALSE(icon->clickActivates());
}

} // namespace
} // namespace zor
