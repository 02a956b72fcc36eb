#include "EventUiFixture.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <utility>

namespace zor::eventsui {
namespace {

class EventListWindow : public EventUiTest {};

TEST_F(EventListWindow, BirthdaysOpenSortedAndClosingWritesThemBackSortedWithCrLf)
{
    const std::string f = writeBytes("b.txt", cp("15.03.1980 Пети\n01.12 Оли\r\n\r02.03.1990 Вани"));
    TfmDatBirth& list = openList(f, false);
    EXPECT_EQ(list.windowTitle(), "Дни рождения и именины");
    EXPECT_TRUE(list.btnSearch()->isVisible());
    EXPECT_EQ(list.size(), QSize(492, 331));
    EXPECT_EQ(shownLines(), (QStringList{"02.03.1990 Вани", "15.03.1980 Пети", "01.12 Оли", ""}));
    EXPECT_TRUE(list.lstLines()->selectedItems().isEmpty());
    list.close();
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(readBytes(f), crlf({"02.03.1990 Вани", "15.03.1980 Пети", "01.12 Оли", ""}));
}

TEST_F(EventListWindow, DatesModeHidesTheSearchAndIgnoresTheAbbreviation)
{
    const std::string f = writeLines("d.txt", {"Вс08.08 Праздник", "  08.03 Женский день"});
    TfmDatBirth& list = openList(f, true);
    EXPECT_EQ(list.windowTitle(), "Даты");
    EXPECT_FALSE(list.btnSearch()->isVisible());
    EXPECT_EQ(shownLines(), (QStringList{"  08.03 Женский день", "Вс08.08 Праздник"}));
}

TEST_F(EventListWindow, SearchButtonRunsTheHookWithoutAReload)
{
    const std::string f = writeLines("b.txt", {"05.11 Маши"});
    TfmDatBirth& list = openList(f, false);
    int shown = 0;
    const auto realSearch = std::exchange(TfmDatBirth::showSearch, [&] { ++shown; });
    writeLines("b.txt", {"01.01 Нового"});
    list.btnSearch()->click();
    TfmDatBirth::showSearch = realSearch;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(shownLines(), QStringList{"05.11 Маши"});
}

TEST_F(EventListWindow, ADeletionIsWrittenAtOnceSoAReloadKeepsItDeleted)
{
    const std::string f = writeLines("b.txt", {"01.01 Оли", "02.02 Пети", "03.03 Вани"});
    TfmDatBirth& list = openList(f, false);
    list.lstLines()->setCurrentRow(1);
    recorded.answers = {Answer::No};
    list.btnDel()->click();
    EXPECT_EQ(shownLines().size(), 3);
    list.lstLines()->setCurrentRow(1);
    list.btnDel()->click();
    EXPECT_EQ(boxTexts(), QStringList(2, "Вы действительно хотите удалить этот элемент?"));
    EXPECT_EQ(readBytes(f), crlf({"01.01 Оли", "03.03 Вани"}));

    // Opening an editor and cancelling it reloads the file: the line stays gone.
    list.btnAdd()->click();
    ASSERT_TRUE(fmBirthEdt && fmBirthEdt->isVisible());
    fmBirthEdt->btnCancel()->click();
    list.FormActivate();
    EXPECT_EQ(shownLines(), (QStringList{"01.01 Оли", "03.03 Вани"}));
}

TEST_F(EventListWindow, WhileAnEditorIsOpenTheListCannotChangeUnderIt)
{
    const std::string f = writeLines("b.txt", {"01.01 Оли", "02.02 Пети", "03.03 Вани"});
    TfmDatBirth& list = openList(f, false);
    list.lstLines()->setCurrentRow(1);
    list.btnEdt()->click();
    ASSERT_TRUE(fmBirthEdt->isVisible());
    EXPECT_EQ(fmBirthEdt->windowTitle(), "Править день рождения");
    for (QWidget* w : std::initializer_list<QWidget*>{list.lstLines(), list.btnAdd(), list.btnEdt(), list.btnDel()})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    // Another program reorders the file meanwhile; a return to the list does not reload it.
    writeLines("b.txt", {"00.00 Новая", "01.01 Оли", "02.02 Пети", "03.03 Вани"});
    list.FormActivate();
    EXPECT_EQ(shownLines().size(), 3);

    fmBirthEdt->memEvent()->setPlainText("Петра");
    fmBirthEdt->btnOk()->click();
    EXPECT_FALSE(fmBirthEdt->isVisible());
    EXPECT_TRUE(list.btnDel()->isEnabled());
    EXPECT_EQ(readBytes(f), crlf({"01.01 Оли", "02.02 Петра", "03.03 Вани"}));
}

TEST_F(EventListWindow, AFileThatCannotBeLoadedIsNeverWritten)
{
    const std::string missing = path("missing.txt");
    TfmDatBirth& list = openList(missing, false);
    EXPECT_EQ(boxTexts(), QStringList{QString::fromStdString("Cannot open file " + missing + ".")});
    EXPECT_EQ(list.lstLines()->count(), 0);
    for (QWidget* w : std::initializer_list<QWidget*>{list.btnAdd(), list.btnEdt(), list.btnDel()})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    list.btnAddClick();
    EXPECT_FALSE(fmBirthEdt && fmBirthEdt->isVisible());
    list.close();
    EXPECT_FALSE(list.isVisible());
    EXPECT_FALSE(std::filesystem::exists(missing));

    // The same window on a readable file afterwards works again.
    const std::string f = writeLines("b.txt", {"01.01 Оли"});
    openList(f, false);
    EXPECT_TRUE(list.btnAdd()->isEnabled());
}

TEST_F(EventListWindow, LinesTheScansCannotReadAreMarkedWithTheirReason)
{
    const std::string f = writeLines("b.txt", {"05.11.1975 Маши", "05.11", "Маша 05.11", "05.11.19 Маши",
                                                "29.02.1975 Пети", "29.02 Оли"});
    TfmDatBirth& list = openList(f, false);
    EXPECT_EQ(list.unreadableCount(), 4);
    EXPECT_EQ(list.lblStatus()->text(), "Строк с ошибками: 4 (отмечены)");
    std::map<QString, QString> tips;
    for (int i = 0; i < list.lstLines()->count(); ++i) {
        const QListWidgetItem* item = list.lstLines()->item(i);
        tips[item->text()] = item->toolTip();
        EXPECT_EQ(item->icon().isNull(), item->toolTip().isEmpty()) << item->text().toStdString();
    }
    EXPECT_TRUE(tips["05.11.1975 Маши"].isEmpty());
    EXPECT_TRUE(tips["29.02 Оли"].isEmpty());
    EXPECT_TRUE(tips["05.11"].contains("слишком короткая"));
    EXPECT_TRUE(tips["Маша 05.11"].contains("нет даты"));
    EXPECT_TRUE(tips["05.11.19 Маши"].contains("не является целым числом"));
    EXPECT_TRUE(tips["05.11"].startsWith("Эту строку программа не читает"));
    // The scans list it in the next leap year: only its date is wrong.
    EXPECT_TRUE(tips["29.02.1975 Пети"].startsWith("Ошибка в дате: 29 февраля"));

    // Nothing else changes: the marked lines are written as they are.
    list.close();
    EXPECT_EQ(readBytes(f), crlf({"Маша 05.11", "29.02 Оли", "29.02.1975 Пети", "05.11.19 Маши", "05.11.1975 Маши",
                                  "05.11"}));

    const std::string d = writeLines("d.txt", {"Xy08.08 Праздник", "  08.03 Праздник"});
    openList(d, true);
    EXPECT_EQ(list.unreadableCount(), 1);
    EXPECT_EQ(list.lstLines()->item(1)->text(), "Xy08.08 Праздник");
    EXPECT_TRUE(list.lstLines()->item(1)->toolTip().contains("день недели"));
}

TEST_F(EventListWindow, AnEndOfContentByteMarksItsLineAndEveryLineBelow)
{
    // Byte 1A: the scans read "06.11 Пе" and stop there.
    const std::string f = writeBytes("b.txt", cp("05.11 Маши\r\n06.11 Пе\x1aти\r\n07.11 Оли\r\n"));
    TfmDatBirth& list = openList(f, false);
    EXPECT_EQ(list.lblStatus()->text(), "Строк с ошибками: 2 (отмечены)");
    EXPECT_TRUE(list.lstLines()->item(0)->toolTip().isEmpty());
    EXPECT_TRUE(list.lstLines()->item(1)->toolTip().startsWith(
        "Эту строку программа читает не целиком: В ней стоит символ конца файла"));
    EXPECT_TRUE(list.lstLines()->item(2)->toolTip().startsWith("Эту строку программа не читает: Выше стоит строка"));
    list.close();
    EXPECT_EQ(readBytes(f), cp("05.11 Маши\r\n06.11 Пе\x1aти\r\n07.11 Оли\r\n"));
}

TEST_F(EventListWindow, AFailedSaveAtClosingKeepsTheWindowOpen)
{
    const std::string f = writeLines("b.txt", {"01.01 Оли"});
    TfmDatBirth& list = openList(f, false);
    std::filesystem::remove(f);
    std::filesystem::create_directory(f); // a folder cannot be replaced by a file
    list.close();
    EXPECT_TRUE(list.isVisible());
    EXPECT_EQ(boxTexts(), QStringList{QString::fromStdString("Cannot create file " + f + ".")});
    std::filesystem::remove(f);
    list.close();
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(readBytes(f), crlf({"01.01 Оли"}));
}

} // namespace
} // namespace zor::eventsui
