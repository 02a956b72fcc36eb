#include "platform/core/Clock.h"

#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>

#include <sys/stat.h>

namespace zor {

namespace {

// The zone follows the system: tzset() re-reads /etc/localtime whenever that
// file (or the file its link points to) is another one, as after the user
// picks another zone. A zone file named by TZ is not read again while the
// text of TZ stays the same, so that file's identity is watched here, and
// when it changes TZ is spelt another way for a moment ("/./" in front of the
// path), which makes tzset() read the file again, and then put back.
struct FileIdentity {
    dev_t dev = 0;
    ino_t ino = 0;
    time_t mtime = 0;
    bool operator==(const FileIdentity&) const = default;
};

struct WatchedZone {
    std::string tz; // the text of TZ when last seen
    std::optional<FileIdentity> file;
};

std::mutex zoneMutex;
WatchedZone watched;

SystemClock systemClock;

// The file a TZ text names, as the C library looks for it: after an optional
// colon, an absolute path, or a name under TZDIR. The texts are built step by
// step: GCC 12 warns wrongly about concatenations in optimised builds.
std::string zoneFilePath(const std::string& tz)
{
    const std::string name = tz.starts_with(':') ? tz.substr(1) : tz;
    if (name.starts_with('/'))
        return name;
    const char* dir = std::getenv("TZDIR");
    std::string path = dir && *dir ? dir : "/usr/share/zoneinfo";
    path += '/';
    path += name;
    return path;
}

// The same zone file under another name, for the C library to take as a new zone.
std::string respelt(const std::string& tz)
{
    const bool colon = tz.starts_with(':');
    const std::string name = colon ? tz.substr(1) : tz;
    std::string text = colon ? ":" : "";
    text += name.starts_with('/') ? "/." : "./";
    text += name;
    return text;
}

std::optional<FileIdentity> identityOf(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino, st.st_mtime};
}

// Brings the C library's zone up to date with the system's. Called with zoneMutex held.
void followZone()
{
    ::tzset();
    const char* env = std::getenv("TZ");
    if (!env || !*env) {
        watched = {};
        return;
    }
    const std::string tz = env;
    const std::optional<FileIdentity> file = identityOf(zoneFilePath(tz));
    if (tz == watched.tz && file && file != watched.file) {
        // Replacing the value of a variable that exists leaves the old text
        // in place for any thread that is reading it.
        ::setenv("TZ", respelt(tz).c_str(), 1);
        ::tzset();
        ::setenv("TZ", tz.c_str(), 1);
        ::tzset();
    }
    watched = {tz, file};
}

LocalTime localOf(std::time_t t)
{
    using namespace std::chrono;
    std::tm tm{};
    localtime_r(&t, &tm);
    const local_days date{year{tm.tm_year + 1900} / month{static_cast<unsigned>(tm.tm_mon + 1)}
                          / day{static_cast<unsigned>(tm.tm_mday)}};
    return date + hours{tm.tm_hour} + minutes{tm.tm_min} + seconds{tm.tm_sec};
}

} // namespace

ClockReading SystemClock::read() const
{
    using namespace std::chrono;
    const sys_seconds utc = floor<seconds>(system_clock::now());
    const std::lock_guard lock(zoneMutex);
    followZone();
    return {utc, localOf(system_clock::to_time_t(utc))};
}

LocalTime SystemClock::toLocal(std::chrono::sys_seconds utc) const
{
    return localOf(std::chrono::system_clock::to_time_t(utc));
}

template <>
Slot<Clock>& slotOf<Clock>()
{
    static constinit Slot<Clock> slot{systemClock};
    return slot;
}

} // namespace zor
