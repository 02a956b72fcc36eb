// The record's bytes and Bud.dat.
#include "alarms/core/AlarmFile.h"

#include "platform/core/AppError.h"
#include "tests/support/TempDir.h"
#include "tests/support/OddFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iostream>

using namespace zor;
using namespace zor::alarms;
using test::TempDir;

namespace {

// Places text at a byte offset of raw, as a hand-made file would hold it.
void put(std::string& raw, std::size_t offset, std::string_view text)
{
    ASSERT_LE(offset + text.size(), raw.size());
    std::memcpy(raw.data() + offset, text.data(), text.size());
}

const std::string Podyom = "\xCF\xEE\xE4\xFA\xB8\xEC"; // "Подъём" in Windows-1251

class AlarmFileTest : public testing::Test {
protected:
    std::filesystem::path file() const { return dir / "Bud.dat"; }
    TempDir dir;
};

TEST_F(AlarmFileTest, ReadsRecordBuiltByHandAtTheFieldOffsets)
{
    std::string first(936, '\0');
    put(first, 0, std::string("07:30:00  01234\0" "15:00:00  6", 27)); // old longer text after the zero
    put(first, 35, Podyom);
    put(first, 135, "/usr/bin/true");
    put(first, 535, std::string("ring.wav\0junk", 13));
    first[935] = 7;

    // Every field full to its capacity, each terminator the last byte of its field.
    std::string second(936, '\0');
    put(second, 0, std::string(34, 'T'));
    put(second, 35, std::string(99, 'M'));
    put(second, 135, std::string(399, 'R'));
    put(second, 535, std::string(399, 'W'));

    // 64 bytes of a third record that was never finished.
    test::writeAll(file(), first + second + std::string(64, 'x'));

    const std::vector<AlarmRecord> expected = {
        {"07:30:00  01234", Podyom, "/usr/bin/true", "ring.wav", true},
        {std::string(34, 'T'), std::string(99, 'M'), std::string(399, 'R'), std::string(399, 'W'), false},
    };
    EXPECT_EQ(LoadAlarms(dir.path()), expected);

    // A 1000-byte file holds one alarm.
    test::writeAll(file(), first + std::string(64, 'x'));
    ASSERT_EQ(LoadAlarms(dir.path()).size(), 1u);
    EXPECT_EQ(LoadAlarms(dir.path())[0], expected[0]);
}

TEST_F(AlarmFileTest, SavesRecordsBackToBackWithZerosAfterEachText)
{
    const std::vector<AlarmRecord> records = {
        {"09:00:00  0123456", Podyom, "", "/snd/a.wav", true},
        {"23:59:59  56", "", "doc.txt", "", false},
    };
    SaveAlarms(dir.path(), records);

    std::string expected(2 * 936, '\0');
    put(expected, 0, "09:00:00  0123456");
    put(expected, 35, Podyom);
    put(expected, 535, "/snd/a.wav");
    expected[935] = 1;
    put(expected, 936 + 0, "23:59:59  56");
    put(expected, 936 + 135, "doc.txt");
    EXPECT_EQ(test::readAll(file()), expected);
    EXPECT_EQ(LoadAlarms(dir.path()), records);
}

TEST_F(AlarmFileTest, TextAfterTerminatorAndOddShutDownByteAreNotWrittenBack)
{
    std::string raw(936, 'z');
    put(raw, 0, std::string("12:00:00  3\0", 12));
    put(raw, 35, std::string("\0", 1));
    put(raw, 135, std::string("\0", 1));
    put(raw, 535, std::string("\0", 1));
    raw[935] = 7;
    test::writeAll(file(), raw);

    SaveAlarms(dir.path(), LoadAlarms(dir.path()));

    std::string expected(936, '\0');
    put(expected, 0, "12:00:00  3");
    expected[935] = 1;
    EXPECT_EQ(test::readAll(file()), expected);
}

TEST_F(AlarmFileTest, AbsentEmptyShortAndUnreadableFilesHoldNoAlarms)
{
    EXPECT_TRUE(LoadAlarms(dir.path()).empty());
    EXPECT_TRUE(LoadAlarms(dir / "no-such-folder").empty());

    test::writeAll(file(), "");
    EXPECT_TRUE(LoadAlarms(dir.path()).empty());

    test::writeAll(file(), std::string(935, 'a'));
    EXPECT_TRUE(LoadAlarms(dir.path()).empty());

    std::filesystem::remove(file());
    std::filesystem::create_directory(file());
    EXPECT_TRUE(LoadAlarms(dir.path()).empty());
}

// A named pipe, a socket, a device or a folder as Bud.dat: no alarms, at once.
TEST_F(AlarmFileTest, BudDatThatIsNotARegularFileHoldsNoAlarmsAndNothingWaits)
{
    const auto count = [&] {
        return test::runWithDeadline([&] { return std::to_string(LoadAlarms(dir.path()).size()); });
    };
    for (const test::OddFile& odd : test::oddFiles()) {
        SCOPED_TRACE(odd.name);
        std::filesystem::remove_all(file());
        std::filesystem::remove_all(dir / "Bud.dat.target");
        if (!odd.make(file())) {
            std::cout << "cannot make a " << odd.name << " here; not tried\n";
            continue;
        }
        EXPECT_EQ(count(), std::string("0"));
    }

    // A link to a regular file is followed.
    std::filesystem::remove(file());
    std::filesystem::create_directory(dir / "elsewhere");
    test::writeAll(dir / "elsewhere" / "Bud.dat", std::string(2 * AlarmRecordSize, '\0'));
    std::filesystem::create_symlink("elsewhere/Bud.dat", file());
    EXPECT_EQ(count(), std::string("2"));
}

TEST_F(AlarmFileTest, SavingNoAlarmsLeavesAnEmptyFile)
{
    SaveAlarms(dir.path(), {{"09:00:00  0", "m", "", "", false}});
    SaveAlarms(dir.path(), {});
    ASSERT_TRUE(std::filesystem::is_regular_file(file()));
    EXPECT_EQ(std::filesystem::file_size(file()), 0u);
}

TEST_F(AlarmFileTest, TextThatDoesNotFitIsRefusedAndTheOldFileKept)
{
    struct Case {
        AlarmRecord record;
        std::string message;
    };
    const std::string td = "09:00:00  0";
    const Case cases[] = {
        {{std::string(35, '1'), "", "", "", false}, "Текст поля «Дата, Время» длиннее 34 знаков"},
        {{td, std::string(100, 'm'), "", "", false}, "Текст поля «Сообщение» длиннее 99 знаков"},
        {{td, "", std::string(400, 'r'), "", false}, "Текст поля «Открыть» длиннее 399 знаков"},
        {{td, "", "", std::string(400, 'w'), false}, "Текст поля «Проиграть» длиннее 399 знаков"},
        {{td, std::string("a\0b", 3), "", "", false}, "Текст поля «Сообщение» содержит нулевой знак"},
    };
    const AlarmRecord fits{td, std::string(99, 'm'), "", "", false}; // 99 characters fit with the zero
    SaveAlarms(dir.path(), {{"06:00:00  0", "old", "", "", true}, fits});
    const std::string old = test::readAll(file());
    ASSERT_EQ(old.size(), 2 * 936u);

    for (const Case& c : cases) {
        // The bad record is the second: nothing of the first may be written either.
        try {
            SaveAlarms(dir.path(), {fits, c.record});
            ADD_FAILURE() << "saved: " << c.message;
        } catch (const AppError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(test::readAll(file()), old) << c.message;
        EXPECT_THROW(encodeAlarm(c.record), AppError);
    }
    EXPECT_EQ(test::listDir(dir.path()), std::vector<std::string>{"Bud.dat"});
}

TEST_F(AlarmFileTest, SaveThatCannotWriteNamesTheFile)
{
    const std::filesystem::path missing = dir / "gone";
    try {
        SaveAlarms(missing, {});
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const AppError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + (missing / "Bud.dat").string());
    }
}

} // namespace
