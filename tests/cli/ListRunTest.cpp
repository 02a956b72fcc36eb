// zoryanka-list: the panes' lines on standard output, the options that
// change them, the colours, and the exit statuses.

#include "ListSandbox.h"

#include <gtest/gtest.h>

using namespace zor::list;
using namespace zor::list::test;

namespace {

class ListRun : public ListSandbox {
protected:
    void SetUp() override
    {
        dates_ = eventFile("Dates.txt", "  08.03 Женский день\r\n"
                                        "  05.03.2000 Юбилей\r\n"
                                        "Вс08.03 Воскресенье\r\n"
                                        "  31.04 Нет такого дня\r\n"
                                        "  01.05 Весна\r\n");
        births_ = eventFile("Birthdays.txt", "10.03.1990 Петровой Анны\r\n"
                                             "06.03 Именины Марии\r\n");
        writeSettings({dates_}, {births_});
    }
    std::string dates_, births_;
};

TEST_F(ListRun, PrintsThePanesLinesForTheDayAndLookAhead)
{
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const std::vector<Case> cases{
        {{},
         "Сегодня  Юбилей (25-я годовщина)\n"
         "Через 3 дня  Женский день\n"
         "Через 4 дня Воскресенье\n"
         "Завтра  Именины Марии\n"
         "Через 5 дней  Петровой Анны (35-я годовщина)\n"},
        {{"--days", "3"}, "Сегодня  Юбилей (25-я годовщина)\nЧерез 3 дня  Женский день\nЗавтра  Именины Марии\n"},
        {{"--date=28.04.2025", "--days", "3"}, "Через 3 дня  Весна\n"},
        {{"--birthdays"}, "Завтра  Именины Марии\nЧерез 5 дней  Петровой Анны (35-я годовщина)\n"},
        {{"--dates", "--days", "0"}, "Сегодня  Юбилей (25-я годовщина)\n"},
        {{"--birthdays", "--file", "data/zoryanka/Dates.txt", "--date", "06.03.2025", "--days", "0"}, ""},
        {{"--dates", "--file", "data/zoryanka/Dates.txt", "--date", "06.03.2025", "--days", "2"},
         "Через 2 дня  Женский день\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const ListResult r = run(c.args);
        EXPECT_EQ(r.status, Listed) << r.err;
        EXPECT_EQ(r.out, c.out);
    }
    writeSettings({dates_}, {births_}, "1", "1");
    EXPECT_EQ(run({}).out, "Сегодня  Юбилей (25-я годовщина)\n");
}

TEST_F(ListRun, ColoursTodaysLinesOnlyWhereAsked)
{
    struct Case {
        const char* option;
        bool terminal;
        bool noColor;
        bool coloured;
    };
    const std::vector<Case> cases{
        {nullptr, true, false, true},          {nullptr, false, false, false},
        {nullptr, true, true, false},          {"--color=always", false, true, true},
        {"--color=never", true, false, false}, {"--color=auto", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option ? c.option : "-") + (c.terminal ? " tty" : "")
                     + (c.noColor ? " NO_COLOR" : ""));
        std::vector<std::string> args{"--days", "3"};
        if (c.option)
            args.push_back(c.option);
        const ListResult r = run(args, {c.terminal, c.noColor, {}});
        EXPECT_EQ(r.out, c.coloured
                             ? "\x1b[31mСегодня  Юбилей (25-я годовщина)\x1b[0m\n"
                               "Через 3 дня  Женский день\nЗавтра  Именины Марии\n"
                             : "Сегодня  Юбилей (25-я годовщина)\nЧерез 3 дня  Женский день\nЗавтра  Именины Марии\n");
    }
}

TEST_F(ListRun, TellsWhatItCouldNotReadAndStillPrintsTheRest)
{
    const std::string missing = (root_ / "data" / "zoryanka" / "none.txt").string();
    writeSettings({missing, dates_}, {births_}, "0");
    ListResult r = run({});
    EXPECT_EQ(r.status, NotAllRead);
    EXPECT_EQ(r.out, "Сегодня  Юбилей (25-я годовщина)\n");
    EXPECT_NE(r.err.find("не удалось открыть файл «" + missing + "»"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("пропущено строк, которые не удалось прочитать: 1"), std::string::npos) << r.err;

    // A value of another type in a list: that list is not read, the other is.
    {
        zor::settings::RegFileStore store(zor::settingsFilePath());
        zor::StoreBatch batch;
        store.apply(batch.setBytes("\\Software\\Brisvale\\Quillon\\Birthdays", "item1", births_));
    }
    zor::test::writeAll(zor::settingsFilePath(),
                        zor::test::readAll(zor::settingsFilePath())
                            + "\n[HKEY_CURRENT_USER\\Software\\Brisvale\\Quillon\\Dates]\n\"item1\"=dword:00000001\n");
    r = run({"--days", "1"});
    EXPECT_EQ(r.status, NotAllRead);
    EXPECT_EQ(r.out, "Завтра  Именины Марии\n");
    EXPECT_NE(r.err.find("не удалось прочитать список файлов событий: Invalid data type for 'item1'"),
              std::string::npos)
        << r.err;
}

TEST_F(ListRun, RefusesAWrongOptionInRussian)
{
    const std::vector<std::vector<std::string>> wrong{
        {"--days", "3651"},     {"--days", "-1"},      {"--days"},          {"--date", "29.02.2025"},
        {"--date", "1.3.2025"}, {"--color=sometimes"}, {"--file", "x.txt"}, {"--dates", "--birthdays"},
        {"--json", "--ics"},    {"--frobnicate"},      {"--json=1"},
    };
    for (const auto& args : wrong) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const ListResult r = run(args);
        EXPECT_EQ(r.status, WrongOption);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.starts_with("zoryanka-list: ") && r.err.ends_with("Справка: zoryanka-list --help\n"))
            << r.err;
    }
    const ListResult help = run({"--help"});
    EXPECT_EQ(help.status, Listed);
    EXPECT_TRUE(help.out.starts_with("Использование: zoryanka-list")) << help.out;
    EXPECT_EQ(run({"--version"}).out, std::string("zoryanka-list ") + ZOR_VERSION + "\n");
}

} // namespace
