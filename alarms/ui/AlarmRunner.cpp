#include "alarms/ui/AlarmRunner.h"

#include "alarms/core/Shutdown.h"
#include "alarms/ui/MissedU.h"
#include "platform/core/Clock.h"
#include "platform/core/Cp1251.h"
#include "platform/core/PathText.h"
#include "platform/core/Process.h"
#include "platform/qt/Boxes.h"
#include "platform/qt/Handler.h"
#include "platform/qt/Text.h"
#include "widgets/WindowOnDemand.h"

#include <QGuiApplication>
#include <QString>

#include <cstdio>

namespace zor::alarms {

namespace {

QString clockCaption(LocalTime t)
{
    using namespace std::chrono;
    const auto day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss hms{t - day};
    // Formatted in one go: the strip changes every second.
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%02u.%02u.%04d %02d:%02d:%02d", static_cast<unsigned>(ymd.day()),
                                static_cast<unsigned>(ymd.month()), static_cast<int>(ymd.year()),
                                static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                                static_cast<int>(hms.seconds().count()));
    return QString::fromLatin1(text, n);
}

} // namespace

AlarmRunner::AlarmRunner(std::function<void(const QString&)> showTime, const AlarmServices& services,
                         SettingsStore& store, Refresh refresh, std::function<bool()> listMissed)
    : showTime_(std::move(showTime)), services_(services), refresh_(std::move(refresh)),
      listMissed_(std::move(listMissed)), memory_(store)
{
    if (const std::optional<ClockReading> checked = memory_.recall(clock()))
        scheduler_.resumeAfter(*checked);
}

void AlarmRunner::tick(const std::filesystem::path& dataDir)
{
    const Clock& c = clock();
    const ClockReading now = c.read();
    showTime_(clockCaption(now.local));
    // From the first tick on, relative names resolve in the data folder.
    // Everything that moves the current folder later moves it back there, so
    // it is not made current each second; an alarm's sound and program, which
    // may be named relative to it, make it current themselves.
    if (dataDir_ != dataDir) {
        dataDir_ = dataDir;
        setCurrentDirectory(dataDir_);
    }
    scheduler_.tick(now, c, dataDir);
    if (const std::optional<ClockReading> checked = scheduler_.checkedUpTo())
        memory_.note(*checked);
}

std::chrono::milliseconds AlarmRunner::quietAfterTick(std::chrono::seconds most)
{
    const Clock& c = clock();
    const std::optional<std::chrono::sys_seconds> until = scheduler_.planQuiet(c, most);
    // Counted from the clock as it reads now, never past the planned second.
    const std::chrono::sys_seconds now = c.read().utc;
    return until && *until > now ? std::chrono::milliseconds{*until - now} : std::chrono::milliseconds{0};
}

void AlarmRunner::atEnd()
{
    memory_.keep();
}

void AlarmRunner::aboutToAct()
{
    // Kept before the alarms run: a run that ends inside one of them (the
    // shutdown, a crash behind its box) must not list it as missed next time.
    if (const std::optional<ClockReading> checked = scheduler_.checkedUpTo())
        memory_.note(*checked);
    memory_.keep();
}

void AlarmRunner::shutDown()
{
    runShutdown(services_.power, [this](const std::string& message) {
        boxes().message(nullptr, QGuiApplication::applicationDisplayName(), QString::fromStdString(message));
    });
}

void AlarmRunner::playSound(const std::string& wav)
{
    setCurrentDirectory(dataDir_);
    services_.sound.play(pathFromUtf8(cp1251::toUtf8(wav)));
}

void AlarmRunner::openProgram(const std::string& run)
{
    setCurrentDirectory(dataDir_);
    services_.opener.open(pathFromUtf8(cp1251::toUtf8(run)));
}

void AlarmRunner::showMessage(const std::string& msg)
{
    boxes().message(nullptr, QGuiApplication::applicationDisplayName(), fromCp1251(msg));
}

void AlarmRunner::missed(const std::vector<MissedAlarm>& alarms)
{
    if (listMissed_ && !listMissed_())
        return;
    windowOnDemand(fmMissed, nullptr).showMissed(alarms);
}

void AlarmRunner::dayChanged()
{
    // Each runs as its own command: an error in the re-read is shown and the
    // weekday and the rest of the tick still follow.
    runHandler(nullptr, refresh_.readEvents);
    runHandler(nullptr, refresh_.weekDay);
}

} // namespace zor::alarms
