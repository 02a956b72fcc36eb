#include "EventUiFixture.h"

#include "events/ui/SearchU.h"
#include "platform/core/TextEncoding.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace zor::eventsui {
namespace {

const std::string Emoji = "\xF0\x9F\x98\x80";
const QString EmojiText = QString::fromStdString(Emoji);

class Utf8EventFiles : public EventUiTest {
protected:
    QPlainTextEdit& memEvent() const { return files->DatesMode ? *fmDatEdt->memEvent() : *fmBirthEdt->memEvent(); }
    QPushButton& ok() const { return files->DatesMode ? *fmDatEdt->btnOk() : *fmBirthEdt->btnOk(); }
};

// The list window shows a UTF-8 file's text, names its encoding, and an
// editor adds a line with a character Windows-1251 lacks; every line the user
// did not touch keeps its bytes, the file its mark and line end.
TEST_F(Utf8EventFiles, TheListAndItsEditorsWriteAUtf8FileBackInUtf8)
{
    const std::string bom(utf8Bom);
    struct Case {
        const char* name;
        bool datesMode;
        std::string mark;
        std::string end;
        std::vector<std::string> lines; // as the file holds them, in the window's order
        QString typed;
        std::string added;              // the line the editor writes, UTF-8
    };
    const Case cases[] = {
        {"birthdays, LF", false, "", "\n", {"01.01 Оли " + Emoji, "02.02 Пети ёж"}, "Вани " + EmojiText,
         "20.12.2026 Вани " + Emoji},
        {"birthdays, mark, CR LF", false, bom, "\r\n", {"01.01 Оли " + Emoji, "02.02 Пети"}, "Вани",
         "20.12.2026 Вани"},
        {"dates, mark, LF", true, bom, "\n", {"  08.03 Праздник " + Emoji, "Вс08.08 День ёлки"},
         "Новый " + EmojiText, "  20.12.2026 Новый " + Emoji},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = c.mark;
        QStringList shown;
        for (auto it = c.lines.rbegin(); it != c.lines.rend(); ++it) // unsorted in the file
            bytes += *it + c.end;
        for (const std::string& l : c.lines)
            shown << QString::fromStdString(l);
        const std::string f = writeBytes(std::string("u") + c.name + ".txt", bytes);
        TfmDatBirth& list = openList(f, c.datesMode);
        EXPECT_EQ(shownLines(), shown);
        EXPECT_TRUE(list.lblStatus()->text().endsWith("Кодировка: UTF-8")) << list.lblStatus()->text().toStdString();
        EXPECT_EQ(readBytes(f), bytes); // opening writes nothing

        list.btnAdd()->click();
        memEvent().setPlainText(c.typed);
        ok().click();
        EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('|').toStdString();
        std::string expected = c.mark;
        for (const std::string& l : c.lines)
            expected += l + c.end;
        EXPECT_EQ(readBytes(f), expected + c.added + c.end);
        list.close();
        recorded.shown.clear();
    }
}

// A line break in the description is one blank in either encoding, also
// before letters whose bytes would read as a carried character ("Вё" is
// C2 B8 in Windows-1251, which is U+00B8 in UTF-8).
TEST_F(Utf8EventFiles, ALineBreakBeforeAnyLettersIsABlank)
{
    const struct {
        const char* name;
        std::string bytes;
        std::string written;
    } cases[] = {
        {"Windows-1251", cp("05.11 Маши\r\n"), cp("05.11 Маши\r\n20.12.2026 а Вё и\r\n")},
        {"UTF-8", "05.11 Маши\n", "05.11 Маши\n20.12.2026 а Вё и\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string f = writeBytes(std::string(c.name) + ".txt", c.bytes);
        TfmDatBirth& list = openList(f, false);
        list.btnAdd()->click();
        memEvent().setPlainText("а\nВё\nи");
        ok().click();
        EXPECT_EQ(readBytes(f), c.written);
        list.close();
    }
}

// A Windows-1251 file is named so, and a character it cannot hold is still
// refused by name, also in a file of nothing but ASCII, which reads the same
// in either encoding; the file is left as it was.
TEST_F(Utf8EventFiles, AWindows1251FileStaysWindows1251)
{
    const struct {
        const char* name;
        std::string line;
    } cases[] = {
        {"Cyrillic", "05.11 Маши"},
        {"ASCII only", "05.11 Masha"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string f = writeLines(std::string("w") + c.name + ".txt", {c.line});
        TfmDatBirth& list = openList(f, false);
        EXPECT_EQ(list.lblStatus()->text(), "Все строки файла читаются. Кодировка: Windows-1251");
        list.btnAdd()->click();
        memEvent().setPlainText("Вани " + EmojiText);
        ok().click();
        EXPECT_EQ(boxTexts().size(), 1);
        EXPECT_TRUE(boxTexts().value(0).contains("«" + EmojiText + "»")) << boxTexts().value(0).toStdString();
        EXPECT_EQ(readBytes(f), crlf({c.line}));
        fmBirthEdt->hide();
        list.close();
        recorded.shown.clear();
    }
}

// A file that begins with the mark but is no UTF-8 is shown as Windows-1251,
// the lines that do not read as UTF-8 marked, and is left byte for byte as it
// was when the window closes without a change.
TEST_F(Utf8EventFiles, AMarkBeforeWindows1251IsShownMarkedAndNeverRewrittenUnasked)
{
    const std::string bytes = std::string(utf8Bom) + cp("05.11 Маши\r\n") + "01.01 Oli\r\n";
    const std::string f = writeBytes("broken.txt", bytes);
    TfmDatBirth& list = openList(f, false);
    EXPECT_EQ(shownLines(), (QStringList{"01.01 Oli", "05.11 Маши"}));
    EXPECT_TRUE(lineTip(0).isEmpty());
    EXPECT_TRUE(lineTip(1).contains("UTF-8")) << lineTip(1).toStdString();
    EXPECT_EQ(list.lblStatus()->text(),
              "Строк с ошибками: 1 (отмечены). Кодировка: Windows-1251 после метки UTF-8");
    list.close();
    EXPECT_EQ(readBytes(f), bytes);
}

// The create step offers UTF-8, off unless the user ticks it; a UTF-8 file
// begins with the mark so that it reads as UTF-8 while it is still empty.
TEST_F(Utf8EventFiles, TheCreateStepMakesAUtf8FileOnlyWhenAsked)
{
    const struct {
        const char* name;
        std::optional<bool> ticked; // nothing: left as it opened
        std::string bytes;
    } cases[] = {
        {"left", std::nullopt, ""},
        {"unticked", false, ""},
        {"ticked", true, std::string(utf8Bom)},
    };
    files->show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string f = path(std::string(c.name) + ".txt");
        fakeDialogs.saveAnswers = {QString::fromStdString(f)};
        fakeDialogs.saveCheckBoxAnswers.clear();
        if (c.ticked)
            fakeDialogs.saveCheckBoxAnswers.push_back(*c.ticked);
        files->SpeedButton1()->click();
        ASSERT_FALSE(fakeDialogs.saveCheckBoxShown.empty());
        EXPECT_EQ(fakeDialogs.saveCheckBoxShown.back(), std::make_pair(QString("Создать в кодировке UTF-8"), false));
        EXPECT_EQ(readBytes(f), c.bytes);
        TfmDatBirth& list = openList(f, false);
        EXPECT_TRUE(list.lblStatus()->text().endsWith(c.ticked.value_or(false) ? "Кодировка: UTF-8"
                                                                               : "Кодировка: Windows-1251"))
            << list.lblStatus()->text().toStdString();
        list.close();
    }
}

// The birthday search reads a UTF-8 file as the Windows-1251 one of the same
// text, and finds a character Windows-1251 lacks in it.
TEST_F(Utf8EventFiles, TheSearchReadsAUtf8File)
{
    std::ofstream(folder / "Birthdays.txt", std::ios::binary)
        << std::string(utf8Bom) + "05.11.1975 Маши " + Emoji + "\n01.01 Оли\n";
    TfmSearch search(folder, nullptr);
    search.show();
    QCoreApplication::processEvents();
    const struct {
        QString text;
        QStringList found;
    } cases[] = {{"Маш", {"05.11.1975"}}, {EmojiText, {"05.11.1975"}}, {"Оли", {"01.01 "}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        search.ListBox1()->clear();
        search.Edit1()->setText(c.text);
        QTest::mouseClick(search.Button1(), Qt::LeftButton);
        QStringList found;
        for (int i = 0; i < search.ListBox1()->count(); ++i)
            found << search.ListBox1()->item(i)->text();
        EXPECT_EQ(found, c.found);
    }
    EXPECT_TRUE(boxTexts().isEmpty());
    QStringList shown;
    for (int i = 0; i < search.ListBox2()->count(); ++i)
        shown << search.ListBox2()->item(i)->text();
    EXPECT_EQ(shown, (QStringList{"05.11.1975 Маши " + EmojiText, "01.01 Оли"}));
}

} // namespace
} // namespace zor::eventsui
