#include "platform/qt/TrayIcon.h"

#include "platform/fakes/FakeTrayIcon.h"

#include <QObject>
#include <gtest/gtest.h>

#include <memory>

namespace zor {
namespace {

TrayIcon* otherFactory(QObject* parent)
{
    return fakes::FakeTrayIcon::make(parent);
}

TEST(TrayIconFactory, InstalledFactoryMakesTheIconsAndThePreviousComesBack)
{
    EXPECT_EQ(installTrayIconFactory(&otherFactory), nullptr); // the system's by default
    {
        fakes::TrayGuard guard;
        QObject owner;
        TrayIcon* icon = createTrayIcon(&owner);
        EXPECT_EQ(icon, fakes::FakeTrayIcon::last);
        EXPECT_EQ(icon->parent(), &owner);
    }
    EXPECT_EQ(installTrayIconFactory(nullptr), &otherFactory);

    // The system's icon: not a fake, parented, and safe to drive without a tray.
    QObject owner;
    fakes::FakeTrayIcon::last = nullptr;
    TrayIcon* icon = createTrayIcon(&owner);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(dynamic_cast<fakes::FakeTrayIcon*>(icon), nullptr);
    EXPECT_EQ(icon->parent(), &owner);
    icon->setToolTip(QStringLiteral("Зорянка"));
    icon->hide();
}

} // namespace
} // namespace zor
