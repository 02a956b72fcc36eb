// «Экспорт в календарь…» from the program's commands: the listed files'
// events written to the file the user picks, what was left out told, and
// nothing written when the dialog is cancelled or the file cannot be made.

#include "platform/core/Cp1251.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/fakes/FakeDialogs.h"

#include <QAction>

#include <fstream>
#include <iterator>

using namespace zor;

namespace {

class CalendarExportTest : public apptest::MainWindowFixture {
protected:
    CalendarExportTest()
    {
        write(dataDir / "dates.txt", "  25.12 Рождество\r\nне дата\r\n");
        write(dataDir / "birth.txt", "20.12.1990 Ивана\r\n");
        store.putText(apptest::DatesKey, "item1", utf8Of(dataDir / "dates.txt"));
        store.putText(apptest::BirthKey, "item1", utf8Of(dataDir / "birth.txt"));
    }
    static void write(const std::filesystem::path& path, const char* utf8)
    {
        std::ofstream(path, std::ios::binary) << cp1251::fromUtf8(utf8).bytes;
    }
    static std::string read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void exportNow() { make().action("actExportCalendar")->trigger(); }

    fakes::FakeDialogs dialogs;
    ScopedInstall<Dialogs> dialogsGuard{dialogs};
};

TEST_F(CalendarExportTest, WritesBothListsEventsAndTellsWhatWasLeftOut)
{
    const std::filesystem::path target = dataDir / "мой.ics";
    dialogs.saveAnswers.push_back(fromPath(target));
    exportNow();

    ASSERT_EQ(dialogs.saveCalls.size(), 1u);
    EXPECT_EQ(dialogs.saveCalls.front().defaultSuffix, QStringLiteral("ics"));
    const std::string ics = read(target);
    EXPECT_EQ(ics.rfind("BEGIN:VCALENDAR\r\n", 0), 0u) << ics;
    EXPECT_NE(ics.find("X-WR-CALNAME:Зорянка\r\n"), std::string::npos);
    EXPECT_NE(ics.find("SUMMARY:Рождество\r\n"), std::string::npos);
    EXPECT_NE(ics.find("SUMMARY:Ивана\r\n"), std::string::npos);
    EXPECT_NE(ics.find("CATEGORIES:BIRTHDAY\r\n"), std::string::npos);
    ASSERT_EQ(recorded.shown.size(), 1u);
    EXPECT_EQ(recorded.shown.front().kind, fakes::BoxRecord::Kind::Message);
    const QString told = recorded.shown.front().text;
    EXPECT_TRUE(told.contains(QStringLiteral("записано событий: 2"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Не прочитано строк: 1"))) << told.toStdString();
}

TEST_F(CalendarExportTest, ACancelledDialogWritesAndTellsNothing)
{
    exportNow(); // no answer queued: the dialog is cancelled
    EXPECT_EQ(dialogs.saveCalls.size(), 1u);
    EXPECT_TRUE(recorded.shown.empty());
    for (const auto& entry : std::filesystem::directory_iterator(dataDir))
        EXPECT_NE(entry.path().extension(), ".ics") << entry.path();
}

TEST_F(CalendarExportTest, AFileThatCannotBeMadeIsAnErrorNotAReport)
{
    dialogs.saveAnswers.push_back(fromPath(dataDir / "нет-папки" / "x.ics"));
    exportNow();
    ASSERT_EQ(recorded.shown.size(), 1u);
    EXPECT_EQ(recorded.shown.front().kind, fakes::BoxRecord::Kind::Error);
    EXPECT_FALSE(std::filesystem::exists(dataDir / "нет-папки"));
}

} // namespace
