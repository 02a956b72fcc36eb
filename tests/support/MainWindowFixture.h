#pragma once
// What every main-window test stands on: a data folder of its own, fakes
// for the store, autostart, the alarms' services, boxes, tray icon, desktop
// notifier and clock (a Sunday at 10:00), and the window itself, made on demand.

#include "app/MainU.h"
#include "widgets/LinePane.h"

#include "tests/support/fakes/FakeAlarmServices.h"
#include "tests/support/fakes/FakeAutostart.h"
#include "tests/support/fakes/FakeClock.h"
#include "tests/support/fakes/FakeDesktopNotifier.h"
#include "tests/support/fakes/FakeTrayIcon.h"
#include "tests/support/fakes/MemoryStore.h"
#include "tests/support/fakes/RecordingBoxes.h"
#include "tests/support/CurrentDir.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace zor::apptest {

inline const std::string AppKey = "\\Software\\Brisvale\\Quillon";
inline const std::string DatesKey = AppKey + "\\Dates";
inline const std::string BirthKey = AppKey + "\\Birthdays";

class MainWindowFixture : public ::testing::Test {
protected:
    MainWindowFixture() { fakes::FakeTrayIcon::available = true; }
    ~MainWindowFixture() override
    {
        window.reset();
        fakes::FakeTrayIcon::available = true;
    }

    TfmMain& make(EventScanHooks hooks = {}, StartUpRead startUpRead = StartUpRead::AtOnce)
    {
        window = std::make_unique<TfmMain>(services, std::move(hooks), startUpRead);
        return *window;
    }

    // Shows the window and waits until it has the keyboard.
    void showActive()
    {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    QStringList boxTexts() const { return recorded.texts(); }

    QTemporaryDir dir;
    std::filesystem::path dataDir = dir.path().toStdString();
    test::CurrentDir startDir; // the tick and the birthday scan move it; back before dir goes
    fakes::MemoryStore store;
    fakes::FakeAutostart autostart;
    fakes::FakeAlarmServices alarmServices;
    Services services{store, autostart, alarmServices, dataDir / "zoryanka", dataDir, dataDir};
    fakes::RecordingBoxes recorded;
    ScopedInstall<Boxes> boxesGuard{recorded};
    fakes::FakeTrayIconFactory trayFactory;
    ScopedInstall<TrayIconFactory> trayGuard{trayFactory};
    fakes::FakeDesktopNotifierFactory notifierFactory;
    ScopedInstall<DesktopNotifierFactory> notifierGuard{notifierFactory};
    fakes::FakeClock fakeClock{fakes::FakeClock::at(2026, 12, 20, 10, 0, 0)};
    ScopedInstall<Clock> clockGuard{fakeClock};
    std::unique_ptr<TfmMain> window;
};

} // namespace zor::apptest
