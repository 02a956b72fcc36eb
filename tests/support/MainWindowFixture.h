#pragma once
// What every test of the running program stands on: a program folder of its
// own, fakes for the store, autostart, the alarms' services, boxes, tray icon,
// desktop notifier and clock (a Sunday at 10:00), and the program itself,
// made on demand, with its main window made at its first showing.

#include "app/MainU.h"
#include "app/TrayApp.h"
#include "platform/core/PathText.h"
#include "platform/qt/Text.h"
#include "widgets/LinePane.h"

#include "tests/support/CurrentDir.h"
#include "tests/support/fakes/FakeAlarmServices.h"
#include "tests/support/fakes/FakeAutostart.h"
#include "tests/support/fakes/FakeClock.h"
#include "tests/support/fakes/FakeDesktopNotifier.h"
#include "tests/support/fakes/FakeTrayIcon.h"
#include "tests/support/fakes/MemoryStore.h"
#include "tests/support/fakes/RecordingBoxes.h"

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
        app.reset();
        fakes::FakeTrayIcon::available = true;
    }

    TrayApp& make(EventScanHooks hooks = {}, ReReadMode reReads = ReReadMode::AtOnce)
    {
        app.reset();
        app = std::make_unique<TrayApp>(services, std::move(hooks), reReads);
        return *app;
    }

    // Shows the main window as the icon does, making it the first time.
    TfmMain& shown()
    {
        app->bringToFront();
        return *fmMain;
    }

    // Shows the window and waits until it has the keyboard.
    void showActive()
    {
        TfmMain& w = shown();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    QStringList boxTexts() const { return recorded.texts(); }

    QTemporaryDir dir;
    std::filesystem::path dataDir = toPath(dir.path());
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
    std::unique_ptr<TrayApp> app;
};

} // namespace zor::apptest
