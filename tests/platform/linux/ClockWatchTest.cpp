#include "platform/linux/KernelClockWatch.h"

#include "tests/support/TempDir.h"

#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace zor {
namespace {

// The zone file replaced in each of the ways tools replace it is told; other
// files of its folder are not. (Setting the wall clock, and so the
// kernel's cancel of the timer, needs privileges a test does not have: the
// watch is only seen to be armed.)
TEST(KernelClockWatch, TellsTheZoneFileReplacedAndNothingElseOfItsFolder)
{
    test::TempDir etc;
    const std::filesystem::path zone = etc.path() / "localtime";
    const auto other = [&] { std::ofstream(etc.path() / "resolv.conf") << "nameserver 127.0.0.1\n"; };
    struct Case {
        const char* name;
        std::function<void()> replace;
        bool copied = false; // a copy of a zone file, not a link to one
    } const cases[] = {
        {"a new link renamed over it",
         [&] {
             std::filesystem::create_symlink("/usr/share/zoneinfo/Europe/Kyiv", etc.path() / ".localtime.new");
             std::filesystem::rename(etc.path() / ".localtime.new", zone);
         }},
        {"removed and linked anew",
         [&] {
             std::filesystem::remove(zone);
             std::filesystem::create_symlink("/usr/share/zoneinfo/Asia/Tokyo", zone);
         }},
        {"a copy written in place", [&] { std::ofstream(zone, std::ios::trunc) << "TZif"; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(zone);
        if (c.copied)
            std::ofstream(zone) << "TZif";
        else
            std::filesystem::create_symlink("/usr/share/zoneinfo/UTC", zone);
        KernelClockWatch watch(etc.path());
        ASSERT_TRUE(watch.watchesZone());
        EXPECT_TRUE(watch.watchesClock());
        int changes = 0;
        QObject::connect(&watch, &ClockWatch::changed, [&] { ++changes; });
        // Another file of the folder, seen by a watch on its name: by the
        // time that one has it, the zone's watch has passed it over.
        KernelClockWatch otherWatch(etc.path(), "resolv.conf");
        int others = 0;
        QObject::connect(&otherWatch, &ClockWatch::changed, [&] { ++others; });
        other();
        ASSERT_TRUE(QTest::qWaitFor([&] { return others > 0; }, 3000));
        QCoreApplication::processEvents();
        EXPECT_EQ(changes, 0) << "another file counted";
        c.replace();
        EXPECT_TRUE(QTest::qWaitFor([&] { return changes > 0; }, 3000));
    }
}

} // namespace
} // namespace zor
