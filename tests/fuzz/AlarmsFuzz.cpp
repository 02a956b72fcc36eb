// Bud.dat of the fuzzer's bytes, read by LoadAlarms and by the scheduler.
// LoadAlarms gives one record per whole 936 bytes, each field its bytes up to
// the first zero; a record that fits its fields saves and loads back the
// same, one that does not is refused with the old file kept. Two ticks of the
// scheduler, at a time near the first alarm's, fire exactly what a model of
// the due test and the catch-up says, each action in order, and tell as
// missed what a longer step jumps over.

#include "FuzzSupport.h"

#include "alarms/core/AlarmFile.h"
#include "alarms/core/Scheduler.h"
#include "platform/core/AppError.h"
#include "platform/core/TextFile.h"
#include "tests/support/fakes/FakeClock.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

using namespace zor;
using namespace zor::alarms;

namespace {

struct Recorder final : AlarmActions {
    std::vector<std::string> done;
    void shutDown() override { done.push_back("shut"); }
    void playSound(const std::string& wav) override { done.push_back("wav " + wav); }
    void openProgram(const std::string& run) override { done.push_back("run " + run); }
    void showMessage(const std::string& msg) override { done.push_back("msg " + msg); }
    void dayChanged() override { done.push_back("day"); }
    void missed(const std::vector<MissedAlarm>& alarms) override
    {
        for (const MissedAlarm& m : alarms)
            done.push_back("missed " + m.alarm.TimeDays);
    }
};

std::string modelField(std::string_view raw, std::size_t offset, std::size_t fieldSize)
{
    const std::string_view f = raw.substr(offset, fieldSize);
    return std::string(f.substr(0, f.find('\0')));
}

std::string hhmmss(LocalTime t)
{
    const auto d = std::chrono::floor<std::chrono::days>(t);
    const std::chrono::hh_mm_ss<std::chrono::seconds> h{t - d};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", int(h.hours().count()), int(h.minutes().count()),
                  int(h.seconds().count()));
    return buf;
}

// The actions of the seconds checked, in order, as the alarm file says.
void expectSeconds(const std::vector<std::string_view>& raws, const std::vector<LocalTime>& seconds,
                   std::optional<LocalTime> before, std::vector<std::string>& want)
{
    for (const LocalTime s : seconds) {
        const std::string time = hhmmss(s);
        const std::chrono::weekday wd{std::chrono::floor<std::chrono::days>(s)};
        const char digit = static_cast<char>('0' + (wd.iso_encoding() - 1)); // Monday 0
        for (const std::string_view raw : raws) {
            const std::string td = modelField(raw, 0, 35);
            if (td.size() < 8 || td.compare(0, 8, time) != 0 || td.find(digit, 9) == std::string::npos)
                continue;
            if (raw[935] != 0)
                want.push_back("shut");
            if (const std::string w = modelField(raw, 535, 400); !w.empty())
                want.push_back("wav " + w);
            if (const std::string r = modelField(raw, 135, 400); !r.empty())
                want.push_back("run " + r);
            if (const std::string m = modelField(raw, 35, 100); !m.empty())
                want.push_back("msg " + m);
        }
        if (before && std::chrono::floor<std::chrono::days>(*before) != std::chrono::floor<std::chrono::days>(s))
            want.push_back("day");
        before = s;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace std::chrono;
    FuzzedDataProvider in(data, size);
    const auto dayOffset = in.ConsumeIntegral<std::uint16_t>();
    const auto lead = in.ConsumeIntegralInRange<int>(0, 70);  // seconds before the first alarm's time
    const auto step = in.ConsumeIntegralInRange<int>(1, 130); // from the first tick to the second
    const std::string bytes = in.ConsumeRemainingBytesAsString();

    const auto dir = fuzz::scratchDir();
    const auto file = alarmFilePath(dir);
    fuzz::writeBytes(file, bytes);

    // LoadAlarms against the record layout.
    const std::vector<AlarmRecord> records = LoadAlarms(dir);
    ZOR_CHECK(records.size() == bytes.size() / AlarmRecordSize);
    std::vector<std::string_view> raws;
    bool allFit = true;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string_view raw = std::string_view(bytes).substr(i * AlarmRecordSize, AlarmRecordSize);
        raws.push_back(raw);
        const AlarmRecord& r = records[i];
        ZOR_CHECK(r.TimeDays == modelField(raw, 0, 35));
        ZOR_CHECK(r.Msg == modelField(raw, 35, 100));
        ZOR_CHECK(r.Run == modelField(raw, 135, 400));
        ZOR_CHECK(r.Wav == modelField(raw, 535, 400));
        ZOR_CHECK(r.ShutDown == (raw[935] != 0));
        const bool fits = r.TimeDays.size() < 35 && r.Msg.size() < 100 && r.Run.size() < 400 && r.Wav.size() < 400;
        allFit = allFit && fits;
        if (fits) {
            const std::string enc = encodeAlarm(r);
            ZOR_CHECK(enc.size() == AlarmRecordSize);
            ZOR_CHECK(decodeAlarm(enc) == r);
        }
    }

    // The scheduler: the clock from a day of the input at the first alarm's
    // time less the lead, when that time reads as one.
    LocalTime start = local_days{year{2000} / January / 1} + days{dayOffset};
    if (!records.empty() && records[0].TimeDays.size() >= 8) {
        const std::string& t = records[0].TimeDays;
        const auto num = [&](std::size_t at) {
            const auto d = [&](std::size_t k) { return static_cast<unsigned char>(t[k]) - '0'; };
            return d(at) <= 9 && d(at + 1) <= 9 ? d(at) * 10 + d(at + 1) : 0;
        };
        start += hours{num(0) % 24} + minutes{num(3) % 60} + seconds{num(6) % 60};
    }
    start -= seconds{lead};
    fakes::FakeClock clock(start);
    Recorder actions;
    Scheduler scheduler(actions);
    std::vector<std::string> want;
    scheduler.tick(clock, dir);
    expectSeconds(raws, {start}, std::nullopt, want);
    ZOR_CHECK(actions.done == want);
    clock.advance(seconds{step});
    scheduler.tick(clock, dir);
    std::vector<LocalTime> next;
    if (step <= 60)
        for (int k = 1; k <= step; ++k)
            next.push_back(start + seconds{k});
    else
        next.push_back(start + seconds{step});
    // A longer step tells the alarms of the seconds it jumps over as missed,
    // oldest first, before the current second's run.
    if (step > 60)
        for (int k = 1; k < step; ++k) {
            const LocalTime s = start + seconds{k};
            const std::chrono::weekday wd{std::chrono::floor<std::chrono::days>(s)};
            const char digit = static_cast<char>('0' + (wd.iso_encoding() - 1));
            for (const std::string_view raw : raws) {
                const std::string td = modelField(raw, 0, 35);
                if (td.size() >= 8 && td.compare(0, 8, hhmmss(s)) == 0 && td.find(digit, 9) != std::string::npos)
                    want.push_back("missed " + td);
            }
        }
    expectSeconds(raws, next, start, want);
    ZOR_CHECK(actions.done == want);

    // Save and load back; a record too long for a field keeps the old file.
    if (allFit) {
        SaveAlarms(dir, records);
        ZOR_CHECK(LoadAlarms(dir) == records);
        ZOR_CHECK(readFileBytes(file).size() == records.size() * AlarmRecordSize);
    } else {
        bool refused = false;
        try {
            SaveAlarms(dir, records);
        } catch (const AppError&) {
            refused = true;
        }
        ZOR_CHECK(refused);
        ZOR_CHECK(readFileBytes(file) == bytes);
    }
    return 0;
}
