// The alarm windows' rows: written back as read, the editor's refusals and
// loading, and the alarms still to fire today by the scheduler's own rule.
#include "alarms/core/AlarmList.h"

#include "alarms/core/AlarmChanges.h"
#include "alarms/core/AlarmFile.h"
#include "alarms/core/Scheduler.h"
#include "alarms/core/TimeDays.h"
#include "platform/core/AppError.h"
#include "platform/core/Cp1251.h"
#include "platform/core/TextFile.h"
#include "tests/support/OddFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/fakes/FakeClock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

using namespace zor;
using namespace zor::alarms;
using fakes::FakeClock;
using namespace std::chrono_literals;
using ::testing::HasSubstr;

namespace {

// Writes the rows as the alarm list writes Bud.dat.
void saveRows(const std::filesystem::path& dataDir, const std::vector<AlarmRow>& rows)
{
    writeFileAtomically(alarmFilePath(dataDir), encodeAlarmRows(rows));
}

// Windows-1251 bytes of a UTF-8 text, as records hold them.
std::string cp(const std::string& utf8) { return cp1251::fromUtf8(utf8).bytes; }

// The bytes of a record given with UTF-8 texts.
std::string rawRecord(const AlarmRecord& r) { return encodeAlarm({r.TimeDays, cp(r.Msg), cp(r.Run), cp(r.Wav), r.ShutDown}); }

std::string errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const AppError& e) {
        return e.what();
    }
    return {};
}

} // namespace

// --- Written back as read ---------------------------------------------------

TEST(AlarmRows, UneditedRowsAreWrittenBackWithTheirBytesAndEditedOnesByTheirCells)
{
    // A TimeDays that fills its whole field with no terminator, garbage after
    // the message's terminator and a shutdown byte of 2: all kept as read.
    std::string odd = rawRecord({"07:30:00  01234", "Подъём", "", "", false});
    std::memset(odd.data(), '5', 35);
    std::memcpy(odd.data() + 35 + 20, "left over", 9);
    odd[ShutDownOffset] = '\2';
    const std::string plain = rawRecord({"09:00:00  56", "Чай", "/bin/true", "ring.wav", true});
    test::TempDir dir;
    test::writeAll(alarmFilePath(dir.path()), odd + plain + std::string(100, 'x'));

    std::vector<AlarmRow> rows = loadAlarmList(dir.path()).rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cells[0], std::string(35, '5'));
    EXPECT_EQ(rows[0].cells[1], "Подъём");
    EXPECT_EQ(rows[0].cells[4], "+");
    EXPECT_EQ(rows[1].cells, (AlarmCells{"09:00:00  56", "Чай", "/bin/true", "ring.wav", "+"}));

    saveRows(dir.path(), rows);
    EXPECT_EQ(test::readAll(alarmFilePath(dir.path())), odd + plain) << "only the trailing piece is dropped";

    // An edited row follows the record rules: its cells, zeros after each text.
    rows[1] = {AlarmCells{"10:00:00  0", "Обед", "", "", "-"}, std::nullopt};
    rows.push_back({AlarmCells{"11:00:00  6", "", "", "", "+"}, std::nullopt});
    saveRows(dir.path(), rows);
    EXPECT_EQ(test::readAll(alarmFilePath(dir.path())),
              odd + rawRecord({"10:00:00  0", "Обед", "", "", false}) + rawRecord({"11:00:00  6", "", "", "", true}));
}

TEST(AlarmRows, AnEditedRowThatCannotBeStoredLeavesTheFileAsItWas)
{
    test::TempDir dir;
    const std::string before = rawRecord({"07:30:00  0", "a", "", "", false});
    test::writeAll(alarmFilePath(dir.path()), before);
    std::vector<AlarmRow> rows = loadAlarmList(dir.path()).rows;
    rows.push_back({AlarmCells{"08:00:00  0", std::string(100, 'm'), "", "", "-"}, std::nullopt});
    EXPECT_THAT(errorOf([&] { saveRows(dir.path(), rows); }), HasSubstr("«Сообщение» длиннее 99"));
    EXPECT_EQ(test::readAll(alarmFilePath(dir.path())), before);
}

TEST(AlarmRows, NoFileGivesNoRowsAndNoRowsAnEmptyFile)
{
    test::TempDir dir;
    EXPECT_TRUE(loadAlarmList(dir.path()).rows.empty());
    saveRows(dir.path(), {});
    EXPECT_TRUE(std::filesystem::exists(alarmFilePath(dir.path())));
    EXPECT_EQ(std::filesystem::file_size(alarmFilePath(dir.path())), 0u);
}

TEST(AlarmRows, TheListTellsAnAbsentFileFromOneThatCannotBeRead)
{
    test::TempDir dir;
    const std::filesystem::path file = alarmFilePath(dir.path());
    AlarmListLoad absent = loadAlarmList(dir.path());
    EXPECT_EQ(absent.state, AlarmListLoad::State::Absent);
    EXPECT_FALSE(absent.identity.exists);

    // A link to no file yet is no file: a save creates its target.
    std::filesystem::create_symlink("elsewhere.dat", file);
    EXPECT_EQ(loadAlarmList(dir.path()).state, AlarmListLoad::State::Absent);
    std::filesystem::remove(file);

    const std::string bytes = rawRecord({"07:30:00  0", "a", "", "", false});
    test::writeAll(file, bytes);
    AlarmListLoad read = loadAlarmList(dir.path());
    EXPECT_EQ(read.state, AlarmListLoad::State::Read);
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_EQ(read.rows[0].readBytes, bytes);
    EXPECT_EQ(read.identity, identifyFile(file));
    std::filesystem::remove(file);

    std::vector<test::OddFile> unreadable = test::oddFiles();
    if (::geteuid() != 0) // root reads a file whatever its mode
        unreadable.push_back({"file without read permission", [&](const std::filesystem::path& p) {
                                  test::writeAll(p, bytes);
                                  std::filesystem::permissions(p, std::filesystem::perms::none);
                                  return true;
                              }});
    for (const test::OddFile& odd : unreadable) {
        SCOPED_TRACE(odd.name);
        if (!odd.make(file))
            continue;
        const AlarmListLoad load = loadAlarmList(dir.path());
        EXPECT_EQ(load.state, AlarmListLoad::State::Unreadable);
        EXPECT_TRUE(load.rows.empty());
        EXPECT_FALSE(load.why.empty());
        if (std::filesystem::symlink_status(file).type() == std::filesystem::file_type::regular)
            std::filesystem::permissions(file, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
        std::filesystem::remove_all(file);
        std::filesystem::remove_all(std::filesystem::path(file) += ".target");
    }
}

// --- The user's changes, applied again to the file as it is now --------------

TEST(AlarmChanges, FindTheirRecordsByBytesInWhatAnotherProgramLeft)
{
    const auto row = [](const char* timeDays, const char* msg) {
        const std::string bytes = rawRecord({timeDays, msg, "", "", false});
        return AlarmRow{alarmToCells(decodeAlarm(bytes)), bytes};
    };
    const AlarmRow a = row("06:00:00  0", "a"), b = row("07:00:00  0", "b"), c = row("08:00:00  0", "c");
    const AlarmCells y{"09:00:00  6", "y", "", "", "-"};
    const std::vector<AlarmRow> seen{a, b, a, c}; // what the user changed
    const auto cellsOf = [](const std::vector<AlarmRow>& rows) {
        std::vector<std::string> times;
        for (const AlarmRow& r : rows)
            times.push_back(r.cells[0] + "/" + r.cells[1]);
        return times;
    };
    using V = std::vector<std::string>;
    struct Case {
        const char* name;
        AlarmChange change;
        std::vector<AlarmRow> now; // the file as another program left it
        V expected;
        bool unmatched;
    } cases[] = {
        {"replace, a record put in front", replaceChange(seen, 1, y), {c, a, b, a, c},
         {"08:00:00  0/c", "06:00:00  0/a", "09:00:00  6/y", "06:00:00  0/a", "08:00:00  0/c"}, false},
        {"replace the second of two equal records", replaceChange(seen, 2, y), {a, b, a, c},
         {"06:00:00  0/a", "07:00:00  0/b", "09:00:00  6/y", "08:00:00  0/c"}, false},
        {"the second of two equal records, one of them gone: the last one", deleteChange(seen, 2), {b, a, c},
         {"07:00:00  0/b", "08:00:00  0/c"}, false},
        {"delete, a record appended", deleteChange(seen, 3), {a, b, a, c, b},
         {"06:00:00  0/a", "07:00:00  0/b", "06:00:00  0/a", "07:00:00  0/b"}, false},
        {"add to a file that grew", addChange(y), {a, c, b},
         {"06:00:00  0/a", "08:00:00  0/c", "07:00:00  0/b", "09:00:00  6/y"}, false},
        {"replace a record another program removed", replaceChange(seen, 1, y), {a, a, c},
         {"06:00:00  0/a", "06:00:00  0/a", "08:00:00  0/c"}, true},
        {"delete a record another program changed", deleteChange(seen, 3), {a, b, a, row("08:00:00  0", "c2")},
         {"06:00:00  0/a", "07:00:00  0/b", "06:00:00  0/a", "08:00:00  0/c2"}, true},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        const AppliedChanges applied = applyChanges(t.now, {t.change});
        EXPECT_EQ(cellsOf(applied.rows), t.expected);
        EXPECT_EQ(applied.unmatched, t.unmatched ? std::vector<std::size_t>{0} : std::vector<std::size_t>{});
    }

    // Changes in a row: an alarm added and then edited before any write is
    // found by the bytes of its cells; rows left alone keep their bytes.
    std::vector<AlarmRow> rows{a, b};
    std::vector<AlarmChange> changes{addChange(y)};
    rows = applyChanges(rows, changes).rows;
    changes.push_back(replaceChange(rows, 2, {"10:00:00  1", "z", "", "", "+"}));
    changes.push_back(deleteChange(rows, 0));
    const AppliedChanges applied = applyChanges({a, c, b}, changes);
    EXPECT_TRUE(applied.unmatched.empty());
    EXPECT_EQ(cellsOf(applied.rows), (V{"08:00:00  0/c", "07:00:00  0/b", "10:00:00  1/z"}));
    EXPECT_EQ(applied.rows[0].readBytes, c.readBytes);
    EXPECT_EQ(encodeAlarmRows(applied.rows).substr(2 * AlarmRecordSize),
              rawRecord({"10:00:00  1", "z", "", "", true}));
}

// --- The editor ---------------------------------------------------------------

TEST(AlarmEditor, CellsTakeTheTimeTheDaysAscendingAndOnlyTheCheckedTexts)
{
    AlarmEdit edit;
    edit.hour = "07";
    edit.minute = "05";
    edit.second = "09";
    edit.days = {6, 0, 6};
    edit.message = false;
    edit.msg = "не сохраняется";
    edit.run = true;
    edit.runPath = "/usr/bin/программа";
    edit.sound = false;
    edit.wav = "a.wav";
    edit.shutDown = true;
    EXPECT_EQ(cellsFromEdit(edit), (AlarmCells{"07:05:09  06", "", "/usr/bin/программа", "", "+"}));
}

TEST(AlarmEditor, RefusesWhatCannotBeStoredNamingTheFieldAndItsLimit)
{
    struct Case {
        const char* what;
        std::function<void(AlarmEdit&)> change;
        const char* message; // empty: accepted
    };
    std::string msg99, msg100;
    for (int i = 0; i < 99; ++i)
        msg99 += "ж"; // one byte each in Windows-1251
    msg100 = msg99 + "ж";
    const Case cases[] = {
        {"99 characters of message", [&](AlarmEdit& e) { e.msg = msg99; }, ""},
        {"100 characters of message", [&](AlarmEdit& e) { e.msg = msg100; }, "«Сообщение» длиннее 99 знаков"},
        {"an unchecked long message", [&](AlarmEdit& e) { e.msg = msg100; e.message = false; }, ""},
        {"400 characters of program", [&](AlarmEdit& e) { e.run = true; e.runPath = std::string(400, 'p'); },
         "«Открыть» длиннее 399 знаков"},
        {"399 characters of sound", [&](AlarmEdit& e) { e.sound = true; e.wav = std::string(399, 'w'); }, ""},
        {"400 characters of sound", [&](AlarmEdit& e) { e.sound = true; e.wav = std::string(400, 'w'); },
         "«Проиграть» длиннее 399 знаков"},
        {"a character Windows-1251 lacks", [](AlarmEdit& e) { e.msg = "снег ❄"; }, "Знак «❄»"},
        {"hour 24", [](AlarmEdit& e) { e.hour = "24"; }, "«Час» принимает значения от 00 до 23"},
        {"hour 9", [](AlarmEdit& e) { e.hour = "9"; }, "«Час»"},
        {"minute 60", [](AlarmEdit& e) { e.minute = "60"; }, "«Минута» принимает значения от 00 до 59"},
        {"second 5x", [](AlarmEdit& e) { e.second = "5x"; }, "«Секунда»"},
        {"23:59:59", [](AlarmEdit& e) { e.hour = "23"; e.minute = "59"; e.second = "59"; }, ""},
    };
    for (const Case& c : cases) {
        AlarmEdit edit;
        edit.days = {0};
        c.change(edit);
        const std::string error = errorOf([&] { cellsFromEdit(edit); });
        if (*c.message)
            EXPECT_THAT(error, HasSubstr(c.message)) << c.what;
        else
            EXPECT_EQ(error, "") << c.what;
    }
}

TEST(AlarmEditor, LoadsTheRowAndKeepsTheTextsOfEmptyCells)
{
    AlarmEdit previous;
    previous.msg = "прежнее";
    previous.runPath = "/old";
    previous.wav = "old.wav";
    const AlarmEdit e = editFromCells({"08:15:30  06", "", "/bin/x", "", "+"}, previous);
    EXPECT_EQ(e.hour + e.minute + e.second, "081530");
    EXPECT_EQ(e.days, (std::vector<int>{0, 6}));
    EXPECT_FALSE(e.message);
    EXPECT_EQ(e.msg, "прежнее");
    EXPECT_TRUE(e.run);
    EXPECT_EQ(e.runPath, "/bin/x");
    EXPECT_FALSE(e.sound);
    EXPECT_EQ(e.wav, "old.wav");
    EXPECT_TRUE(e.shutDown);
    EXPECT_EQ(editFromCells({"08:15:30  06", "m", "", "w", "-"}, previous).shutDown, false);
    EXPECT_EQ(cellsFromEdit(editFromCells({"08:15:30  06", "m", "", "w", "-"}, previous)),
              (AlarmCells{"08:15:30  06", "m", "", "w", "-"}));
}

TEST(AlarmEditor, TimeBoxesListTwoDigitValues)
{
    const std::vector<std::string> hours = timeBoxItems(24);
    ASSERT_EQ(hours.size(), 24u);
    EXPECT_EQ(hours.front(), "00");
    EXPECT_EQ(hours[9], "09");
    EXPECT_EQ(hours.back(), "23");
    EXPECT_EQ(timeBoxItems(60).back(), "59");
}

// --- Today's alarms -------------------------------------------------------------

namespace {

// 20 December 2026 is a Sunday (weekday index 6).
std::vector<std::string> listedAt(const FakeClock& clock, const std::vector<AlarmRecord>& records)
{
    std::vector<std::string> out;
    for (const AlarmCells& c : todaysAlarms(records, clock.read(), clock))
        out.push_back(c[0] + "|" + c[1]);
    return out;
}

AlarmRecord alarm(const std::string& timeDays, const std::string& msg = "")
{
    return {timeDays, cp(msg), "", "", false};
}

} // namespace

TEST(TodaysAlarms, LaterAlarmsOfTodayInFileOrderWithTheTimeOnly)
{
    FakeClock clock(FakeClock::at(2026, 12, 20, 10, 0, 0));
    const std::vector<AlarmRecord> records = {
        alarm("18:00:00  6", "вечер"),   alarm("10:00:00  6", "сейчас"), alarm("10:00:01  0123456", "через секунду"),
        alarm("23:00:00  012345", "не сегодня"), alarm("07:00:00  6", "утро"),
        {"12:00:00  56", "", "/bin/x", "a.wav", true},
    };
    EXPECT_EQ(listedAt(clock, records),
              (std::vector<std::string>{"18:00:00|вечер", "10:00:01|через секунду", "12:00:00|"}));
    const std::vector<AlarmCells> full = todaysAlarms(records, clock.read(), clock);
    EXPECT_EQ(full.back(), (AlarmCells{"12:00:00", "", "/bin/x", "a.wav", "+"}));

    clock.set(FakeClock::at(2026, 12, 20, 23, 59, 59));
    EXPECT_TRUE(listedAt(clock, records).empty());
}

TEST(TodaysAlarms, ListedExactlyWhenTheSchedulerFiresThemLaterToday)
{
    // Times of forms that sort after the clock's text but never equal it.
    FakeClock clock(FakeClock::at(2026, 12, 20, 10, 0, 0));
    const std::vector<AlarmRecord> records = {
        alarm("9:30:00  6", "одна цифра"),   alarm("10:00:1  6", "короткое"),  alarm("24:00:00  6", "24 часа"),
        alarm("10:60:00  6", "60 минут"),    alarm("10:00:05 6", "один пробел"), alarm("10:00:05  6", "верно"),
    };
    EXPECT_EQ(listedAt(clock, records), (std::vector<std::string>{"10:00:05|один пробел", "10:00:05|верно"}));
    // The due test agrees: both listed alarms are due at 10:00:05, the others never.
    EXPECT_TRUE(isDue(records[4].TimeDays, "10:00:05", 6));
    EXPECT_FALSE(isDue(records[0].TimeDays, "09:30:00", 6));
}

TEST(TodaysAlarms, TheHourLeftOutOrRepeatedBySummerTimeIsNotListed)
{
    FakeClock clock;
    clock.setZone(fakes::berlin2024());
    const std::vector<AlarmRecord> records = {alarm("02:30:00  6", "нет такого"), alarm("03:30:00  6", "есть")};
    // 31 March 2024, a Sunday: 02:00 becomes 03:00.
    clock.set(FakeClock::at(2024, 3, 31, 1, 0, 0));
    EXPECT_EQ(listedAt(clock, records), (std::vector<std::string>{"03:30:00|есть"}));

    // 27 October 2024, a Sunday: 03:00 becomes 02:00 again. Before the change
    // 02:30 is still to come; in the repeated hour it has been on the clock.
    const std::vector<AlarmRecord> autumn = {alarm("02:30:00  6", "первый раз"), alarm("02:50:00  6", "позже")};
    clock.set(FakeClock::at(2024, 10, 27, 2, 40, 0)); // the first time
    EXPECT_EQ(listedAt(clock, autumn), (std::vector<std::string>{"02:50:00|позже"}));
    clock.set(FakeClock::at(2024, 10, 27, 1, 30, 0));
    EXPECT_EQ(listedAt(clock, autumn), (std::vector<std::string>{"02:30:00|первый раз", "02:50:00|позже"}));
    clock.advance(2h); // 02:30 for the second time
    EXPECT_EQ(clock.now(), FakeClock::at(2024, 10, 27, 2, 30, 0));
    EXPECT_TRUE(listedAt(clock, autumn).empty());
}
