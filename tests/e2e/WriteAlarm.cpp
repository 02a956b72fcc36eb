// Writes Bud.dat into the folder of the user's files with one alarm for every day of the
// week at the given time, with a message, through the alarms' own file code:
// the end-to-end test puts an alarm in place without going through the windows.
//
//   zor_e2e_write_alarm FOLDER HH:MM:SS MESSAGE
//
// MESSAGE is UTF-8; the file holds it in Windows-1251.

#include "alarms/core/AlarmFile.h"
#include "alarms/core/AlarmRecord.h"
#include "alarms/core/TimeDays.h"
#include "platform/core/Cp1251.h"

#include <cstdio>
#include <exception>
#include <string_view>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: zor_e2e_write_alarm FOLDER HH:MM:SS MESSAGE\n", stderr);
        return 2;
    }
    const std::string_view time = argv[2];
    if (time.size() != 8 || time[2] != ':' || time[5] != ':') {
        std::fprintf(stderr, "zor_e2e_write_alarm: not a HH:MM:SS time: %s\n", argv[2]);
        return 2;
    }
    const auto message = zor::cp1251::fromUtf8(argv[3]);
    if (!message.ok()) {
        std::fputs("zor_e2e_write_alarm: the message has a character Windows-1251 lacks\n", stderr);
        return 2;
    }
    try {
        zor::alarms::AlarmRecord alarm;
        alarm.TimeDays = zor::alarms::buildTimeDays(time.substr(0, 2), time.substr(3, 2), time.substr(6, 2),
                                                    {0, 1, 2, 3, 4, 5, 6});
        alarm.Msg = message.bytes;
        zor::alarms::SaveAlarms(argv[1], {alarm});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zor_e2e_write_alarm: %s\n", e.what());
        return 1;
    }
    return 0;
}
