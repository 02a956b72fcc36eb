#include "app/AppMain.h"

#include "app/AppIcon.h"
#include "app/ReadyMark.h"
#include "app/StoreNotices.h"
#include "app/TrayApp.h"
#include "events/core/FirstStart.h"
#include "platform/core/Autostart.h"
#include "platform/core/NoticingStore.h"
#include "platform/core/Process.h"
#include "platform/core/TextFile.h"
#include "platform/core/UserData.h"
#include "platform/qt/Boxes.h"
#include "platform/qt/BusGate.h"
#include "platform/qt/ClockWatch.h"
#include "platform/qt/Display.h"
#include "platform/qt/EndSignals.h"
#include "platform/qt/Handler.h"
#include "platform/qt/LinkQuestion.h"
#include "platform/qt/SingleInstance.h"
#include "platform/qt/SystemServices.h"
#include "platform/qt/Translation.h"
#include "widgets/LinePaneAccessible.h"

#include <QApplication>
#include <cstdio>
#include <exception>
#include <memory>

namespace zor {

namespace {

int runInTray(const BusGate& bus, const SettingsPlace& place)
{
    const std::unique_ptr<SingleInstance> instance = makeSingleInstance();
    if (!instance->claim())
        return 0; // the running copy shows its window
    // Saves in place that a kill cut short are finished before any file is
    // read, by this copy alone: no other one saves meanwhile.
    finishInterruptedSaves();

    const std::unique_ptr<NoticingStore> store = place.open();
    // What the load finds wrong in the settings file is shown after start-up.
    StoreNotices storeNotices(*store);
    store->setLinkQuestion([](const std::filesystem::path& link, const std::filesystem::path& target) {
        return agreesToWriteLinkTarget(nullptr, link, target);
    });
    const std::unique_ptr<Autostart> autostart = makeAutostart();
    const std::unique_ptr<SoundPlayer> sound = makeSoundPlayer();
    const std::unique_ptr<Opener> opener = makeOpener();
    const std::unique_ptr<PowerControl> power = makePower();
    // The program's own files go to the user's folder; the collections stay
    // beside the executable.
    const std::filesystem::path programDir = executableDir();
    Services services{*store,    *autostart, {*sound, *opener, *power}, executablePath(), userDataDir(programDir),
                      programDir};
    // A new user sees the samples' holidays and name days at once.
    events::listSamplesAtFirstStart(*store, place.isNew(), services.dataDir);

    // Long event files must not hold up the program: every re-read goes in
    // steps, a large file in slices.
    TrayApp app(services, {}, ReReadMode::InSteps);
    app.showOn(*instance);
    if (bus.silent())
        app.noteSilentSessionBus();
    // A request to end from the system ends the program as «Выход» does.
    const std::unique_ptr<EndSignals> endSignals = makeEndSignals();
    app.endOn(*endSignals);
    // The timer sleeps while nothing is due; a jump of the clock wakes it.
    const std::unique_ptr<ClockWatch> clockWatch = makeClockWatch();
    app.wakeOn(*clockWatch);
    // Without a notification area the window is the only way to reach the
    // program; a panel that starts after the program is waited for first.
    app.startInTray();
    markReadyAtFirstTurn();
    const int result = QApplication::exec();
    // Ended: a copy started while this one takes its windows down must not
    // take this one's listener for a running copy.
    instance->release();
    return result;
}

} // namespace

int runApplication(int argc, char** argv, const SettingsPlace& place)
{
    if (!hasDisplay()) {
        std::fputs("zoryanka: нет дисплея (не задана ни DISPLAY, ни WAYLAND_DISPLAY); "
                   "запустите программу под виртуальным X-сервером: xvfb-run -a zoryanka\n",
                   stderr);
        return 1;
    }
    // Asked before Qt connects to the session bus by itself: a bus that takes
    // the connection and never answers would hold Qt up for good.
    const std::unique_ptr<BusGate> bus = makeBusGate();
    QApplication app(argc, argv);
    bus->settle();
    // Qt's standard buttons and dialogs in Russian, whatever the user's locale.
    installRussianQtTexts(app);
    // The event panes read out as text, before any window is made.
    installLinePaneAccessibility();
    // The title of the program everywhere; no display name is set, so that Qt
    // does not append it to every window's own caption.
    QApplication::setApplicationName(QStringLiteral("Зорянка"));
    QApplication::setApplicationVersion(QStringLiteral(ZOR_VERSION));
    // The menu entry's name (data/zoryanka.desktop, installed under that
    // name): the desktop matches the windows (the Wayland app_id) to the
    // entry and its icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("zoryanka"));
    QApplication::setWindowIcon(appIcon());
    // The program lives in the notification area: closing its last visible
    // window must not end it; the program ends it explicitly.
    QApplication::setQuitOnLastWindowClosed(false);
    try {
        return runInTray(*bus, place);
    } catch (const std::exception& e) {
        showError(nullptr, QString::fromUtf8(e.what()));
    } catch (...) {
        showError(nullptr, QString());
    }
    return 0;
}

} // namespace zor
