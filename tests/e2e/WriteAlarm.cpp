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
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h> // after windows.h, which it needs

// The arguments as UTF-8: Windows hands main() the ANSI code page's bytes,
// which cannot hold every message.
static std::vector<std::string> utf8Arguments()
{
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 0; i < count; ++i) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string arg(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), size, nullptr, nullptr);
        args.push_back(std::move(arg));
    }
    LocalFree(wide);
    return args;
}
#endif

int main(int argc, char** argv)
{
#ifdef _WIN32
    std::vector<std::string> args = utf8Arguments();
    std::vector<char*> pointers;
    for (std::string& arg : args)
        pointers.push_back(arg.data());
    argc = static_cast<int>(pointers.size());
    argv = pointers.data();
#endif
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
