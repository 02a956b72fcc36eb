#pragma once
// The alarms' side of the program's one-second tick: the clock strip, the
// scheduler over Bud.dat, and what a firing alarm does (the shutdown, the
// sound, the program, the message), with the midnight refresh that the
// program hands in; the alarms missed while nothing checked them, listed in
// «Пропущенные будильники» when the preference asks for it; and the last
// check kept in the settings store for the next run.

#include "alarms/core/CheckMemory.h"
#include "alarms/core/Scheduler.h"
#include "platform/core/Services.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

class QString;

namespace zor::alarms {

class AlarmRunner final : private AlarmActions {
public:
    // What midnight runs of the program: its re-read and its weekday, each
    // as a command of its own.
    struct Refresh {
        std::function<void()> readEvents;
        std::function<void()> weekDay;
    };

    // showTime gets the time of every tick, for the clock strip. The boxes
    // and the missed alarms' window have no owner. The store holds the last
    // check of the run before, read here: the first tick lists what was due
    // since then. listMissed tells whether missed alarms are listed at all.
    AlarmRunner(std::function<void(const QString&)> showTime, const AlarmServices& services, SettingsStore& store,
                Refresh refresh, std::function<bool()> listMissed);

    // One tick: the clock strip, then the alarms due since the last tick, with
    // Bud.dat and the relative paths of its alarms taken from dataDir.
    void tick(const std::filesystem::path& dataDir);

    // After a tick: how long the timer may sleep, at most `most`, before the
    // next second that asks for a tick; the next tick is no gap if it comes
    // then or earlier.
    std::chrono::milliseconds quietAfterTick(std::chrono::seconds most);

    // The system shutdown; each failed step is told in a message box.
    void shutDown() override;

    // The program or the session ends: the last check goes to the store.
    void atEnd();

private:
    void playSound(const std::string& wav) override;
    void openProgram(const std::string& run) override;
    void showMessage(const std::string& msg) override;
    void dayChanged() override;
    void missed(const std::vector<MissedAlarm>& alarms) override;
    void aboutToAct() override;

    std::function<void(const QString&)> showTime_;
    AlarmServices services_;
    Refresh refresh_;
    std::function<bool()> listMissed_;
    std::filesystem::path dataDir_; // the folder of the last tick
    CheckMemory memory_;
    Scheduler scheduler_{*this};
};

} // namespace zor::alarms
