#include "EventUiFixture.h"

#include "events/core/EventFileLimits.h"
#include "tests/support/FileTimes.h"

#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWindow>

#include <utility>

namespace zor::eventsui {
namespace {

class EventListWindow : public EventUiTest {};

TEST_F(EventListWindow, BirthdaysOpenSortedAndClosingLeavesTheFileAsItWas)
{
    const std::string bytes = cp("15.03.1980 Пети\n01.12 Оли\r\n\r02.03.1990 Вани");
    const std::string f = writeBytes("b.txt", bytes);
    TfmDatBirth& list = openList(f, false);
    EXPECT_EQ(list.windowTitle(), "Дни рождения и именины");
    EXPECT_TRUE(list.btnSearch()->isVisible());
    EXPECT_EQ(list.size(), QSize(492, 331));
    EXPECT_EQ(shownLines(), (QStringList{"02.03.1990 Вани", "15.03.1980 Пети", "01.12 Оли", ""}));
    EXPECT_TRUE(!list.lstLines()->selectionModel()->hasSelection());
    list.close();
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(readBytes(f), bytes);
}

// Looking is no change: a file opened and closed without a change of the
// user's keeps its bytes, its inode and its times, whatever its shape.
TEST_F(EventListWindow, AFileOnlyLookedAtIsNeverWritten)
{
    const struct {
        const char* name;
        std::string bytes;
        bool dates;
        QStringList shown;
    } cases[] = {
        {"LF line ends", cp("02.02 Пети\n01.01 Оли\n"), false, {"01.01 Оли", "02.02 Пети"}},
        {"no line end at the end", cp("02.02 Пети\r\n01.01 Оли"), false, {"01.01 Оли", "02.02 Пети"}},
        {"blank line in the middle", cp("02.02 Пети\r\n\r\n01.01 Оли\r\n"), false, {"01.01 Оли", "02.02 Пети", ""}},
        {"CR CR LF", cp("02.02 Пети\r\r\n01.01 Оли\r\r\n"), false, {"01.01 Оли", "02.02 Пети", "", ""}},
        {"UTF-8", "02.02 Пети ё\n01.01 Оли\n", false, {"01.01 Оли", "02.02 Пети ё"}},
        {"dates, LF", cp("  09.09 Сентябрь\n  01.01 Январь\n"), true, {"  01.01 Январь", "  09.09 Сентябрь"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string f = writeBytes("looked.txt", c.bytes);
        const struct stat before = test::statOf(f);
        // Any write from here on would move the status time.
        ASSERT_TRUE(test::waitPastStatusTime(f));
        TfmDatBirth& list = openList(f, c.dates);
        EXPECT_EQ(shownLines(), c.shown);
        list.close();
        ASSERT_FALSE(list.isVisible());
        EXPECT_EQ(readBytes(f), c.bytes);
        const struct stat after = test::statOf(f);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec);
        EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
    }
}

TEST_F(EventListWindow, DatesModeHidesTheSearchAndIgnoresTheAbbreviation)
{
    const std::string f = writeLines("d.txt", {"Вс08.08 Праздник", "  08.03 Женский день"});
    TfmDatBirth& list = openList(f, true);
    EXPECT_EQ(list.windowTitle(), "Даты");
    EXPECT_FALSE(list.btnSearch()->isVisible());
    EXPECT_EQ(shownLines(), (QStringList{"  08.03 Женский день", "Вс08.08 Праздник"}));
}

// The title is the kind's from the moment the window is mapped, also at its
// very first showing, before it was ever activated.
TEST_F(EventListWindow, EachShowingIsMappedWithItsKindsTitle)
{
    TfmDatBirth& list = windowOnDemand(fmDatBirth, *files);
    // The title of the native window as each showing begins.
    struct ShowSpy : QObject {
        QStringList titles;
        bool eventFilter(QObject* watched, QEvent* e) override
        {
            if (e->type() == QEvent::Show)
                titles << static_cast<QWidget*>(watched)->windowHandle()->title();
            return false;
        }
    } spy;
    list.installEventFilter(&spy);
    const std::string birthdays = writeLines("b.txt", {"05.11 Маши"});
    const std::string dates = writeLines("d.txt", {"  08.03 Женский день"});
    for (const auto& [file, datesMode] : {std::pair{birthdays, false}, {dates, true}, {birthdays, false}}) {
        openList(file, datesMode);
        list.close();
        ASSERT_FALSE(list.isVisible());
    }
    list.removeEventFilter(&spy);
    EXPECT_EQ(spy.titles, (QStringList{"Дни рождения и именины", "Даты", "Дни рождения и именины"}));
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
    setCurrentLine(1);
    recorded.answers = {Answer::No};
    list.btnDel()->click();
    EXPECT_EQ(shownLines().size(), 3);
    setCurrentLine(1);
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
    setCurrentLine(1);
    list.btnEdt()->click();
    ASSERT_TRUE(fmBirthEdt->isVisible());
    EXPECT_EQ(fmBirthEdt->windowTitle(), "Править день рождения");
    for (QWidget* w : std::initializer_list<QWidget*>{list.lstLines(), list.btnAdd(), list.btnEdt(), list.btnDel()})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    // Another program adds a line meanwhile; a return to the list does not
    // reload it, and the editor's "ОК" applies its change to the new lines.
    writeLines("b.txt", {"00.00 Новая", "01.01 Оли", "02.02 Пети", "03.03 Вани"});
    list.FormActivate();
    EXPECT_EQ(shownLines().size(), 3);

    fmBirthEdt->memEvent()->setPlainText("Петра");
    fmBirthEdt->btnOk()->click();
    EXPECT_FALSE(fmBirthEdt->isVisible());
    EXPECT_TRUE(list.btnDel()->isEnabled());
    EXPECT_EQ(readBytes(f), crlf({"00.00 Новая", "01.01 Оли", "02.02 Петра", "03.03 Вани"}));
    EXPECT_EQ(boxTexts().back(), QString::fromStdString("Файл «" + f
                                                         + "» изменила другая программа. Ваши изменения внесены в "
                                                           "его новое содержание."));
}

TEST_F(EventListWindow, AFileThatCannotBeLoadedIsNeverWritten)
{
    const std::string missing = path("missing.txt");
    TfmDatBirth& list = openList(missing, false);
    EXPECT_EQ(boxTexts(), QStringList{QString::fromStdString("Cannot open file " + missing + ".")});
    EXPECT_EQ(lineCount(), 0);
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

TEST_F(EventListWindow, AFileOverTheLimitIsNotOpenedAndNeverWritten)
{
    std::string bytes;
    for (std::size_t i = 0; i <= events::MaxEventFileLines; ++i)
        bytes += cp("02.02 Пети\r\n");
    const std::string f = writeBytes("big.txt", bytes);
    TfmDatBirth& list = openList(f, false);
    EXPECT_EQ(boxTexts(), QStringList{QString::fromStdString(
                              "Файл «" + f + "» слишком велик (больше 64 МБ или 500 000 строк): он не открыт.")});
    EXPECT_EQ(list.lblStatus()->text(), "Файл слишком велик: он не открыт и не будет изменён");
    EXPECT_EQ(lineCount(), 0);
    EXPECT_TRUE(list.lines().empty());
    for (QWidget* w : std::initializer_list<QWidget*>{list.lstLines(), list.btnAdd(), list.btnEdt(), list.btnDel()})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    list.btnAddClick();
    EXPECT_FALSE(fmBirthEdt && fmBirthEdt->isVisible());
    list.close();
    EXPECT_FALSE(list.isVisible());
    EXPECT_TRUE(readBytes(f) == bytes);
    EXPECT_EQ(boxTexts().size(), 1);
}

TEST_F(EventListWindow, ALongLineIsShownCutAndWrittenBackWhole)
{
    const std::string tail(500'000, 'z');
    const std::string f = writeBytes("b.txt", cp("02.02 Пети\r\n01.01 Оли ") + tail + "\r\n");
    TfmDatBirth& list = openList(f, false);
    const QStringList shown = shownLines();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1], "02.02 Пети");
    EXPECT_EQ(shown[0], "01.01 Оли " + QString(2000 - 10, u'z') + QChar(0x2026));
    EXPECT_EQ(list.lines()[0].size(), 10 + tail.size());
    // A change to another line writes the long one back byte for byte.
    list.putLine(1, cp("03.03 Вани"));
    ASSERT_TRUE(list.commitChange());
    EXPECT_TRUE(readBytes(f) == cp("01.01 Оли ") + tail + "\r\n" + cp("03.03 Вани\r\n"));
    list.close();
    EXPECT_TRUE(readBytes(f) == cp("01.01 Оли ") + tail + "\r\n" + cp("03.03 Вани\r\n"));
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u'|').toStdString();
}

TEST_F(EventListWindow, AHiddenWindowHoldsNoneOfTheFileAndLoadsItAgainWhenShown)
{
    const std::string f = writeLines("b.txt", {"02.02 Пети", "01.01 Оли"});
    TfmDatBirth& list = openList(f, false);
    EXPECT_TRUE(list.lstLines()->uniformItemSizes());
    EXPECT_EQ(shownLines().size(), 2);
    list.close();
    EXPECT_EQ(lineCount(), 0);
    EXPECT_TRUE(list.lines().empty());
    EXPECT_FALSE(list.loaded());
    writeLines("b.txt", {"03.03 Вани"});
    openList(f, false);
    EXPECT_EQ(shownLines(), QStringList{"03.03 Вани"});
    EXPECT_TRUE(list.btnAdd()->isEnabled());
    // Letting go of the rows' layout leaves the view a plain list, as it was made.
    const QListView* view = list.lstLines();
    EXPECT_EQ(view->viewMode(), QListView::ListMode);
    EXPECT_EQ(view->flow(), QListView::TopToBottom);
    EXPECT_FALSE(view->isWrapping());
    EXPECT_EQ(view->movement(), QListView::Static);
    EXPECT_FALSE(view->dragEnabled());
    EXPECT_TRUE(view->uniformItemSizes());
    EXPECT_EQ(view->iconSize(), QSize(view->fontMetrics().height(), view->fontMetrics().height()));
}

TEST_F(EventListWindow, LinesTheScansCannotReadAreMarkedWithTheirReason)
{
    const std::string f = writeLines("b.txt", {"05.11.1975 Маши", "05.11", "Маша 05.11", "05.11.19 Маши",
                                                "29.02.1975 Пети", "29.02 Оли"});
    const std::string bytes = readBytes(f);
    TfmDatBirth& list = openList(f, false);
    EXPECT_EQ(list.unreadableCount(), 4);
    EXPECT_EQ(list.lblStatus()->text(), "Строк с ошибками: 4 (отмечены). Кодировка: Windows-1251");
    std::map<QString, QString> tips;
    for (int i = 0; i < lineCount(); ++i) {
        const QString text = lineData(i, Qt::DisplayRole).toString();
        tips[text] = lineTip(i);
        // Marked: colour, icon, tooltip and description all at once; ordinary: none.
        const bool marked = !lineTip(i).isEmpty();
        EXPECT_EQ(lineData(i, Qt::DecorationRole).value<QIcon>().isNull(), !marked) << text.toStdString();
        EXPECT_EQ(lineData(i, Qt::ForegroundRole).isValid(), marked) << text.toStdString();
        EXPECT_EQ(lineData(i, Qt::AccessibleDescriptionRole).toString(), lineTip(i)) << text.toStdString();
    }
    EXPECT_TRUE(tips["05.11.1975 Маши"].isEmpty());
    EXPECT_TRUE(tips["29.02 Оли"].isEmpty());
    EXPECT_TRUE(tips["05.11"].contains("слишком короткая"));
    EXPECT_TRUE(tips["Маша 05.11"].contains("нет даты"));
    EXPECT_TRUE(tips["05.11.19 Маши"].contains("не является целым числом"));
    EXPECT_TRUE(tips["05.11"].startsWith("Эту строку программа не читает"));
    // A line out of the layout says how the file's lines are written.
    for (const char* line : {"05.11", "Маша 05.11", "05.11.19 Маши"})
        EXPECT_TRUE(tips[line].contains(".\nТак пишется строка файла дней рождения:\nдата дд.ММ.гггг (день рождения) "
                                        "или дд.ММ (именины)"))
            << line;
    // The scans list it in the next leap year: only its date is wrong.
    EXPECT_TRUE(tips["29.02.1975 Пети"].startsWith("Ошибка в дате: 29 февраля"));

    // Nothing else changes: marking is no change, the file stays as it was.
    list.close();
    EXPECT_EQ(readBytes(f), bytes);

    // A line begun by a date, as a birthday file has it, is a fixed date; one
    // begun by digits that are no date is not.
    const std::string d = writeLines("d.txt", {"Xy08.08 Праздник", "  08.03 Праздник", "05.01 День рождения Маши",
                                               "12.04.1961 Старт", "32.01 Нет такого дня", "2024 год"});
    openList(d, true);
    EXPECT_EQ(list.unreadableCount(), 3);
    tips.clear();
    for (int i = 0; i < lineCount(); ++i)
        tips[lineData(i, Qt::DisplayRole).toString()] = lineTip(i);
    EXPECT_TRUE(tips["05.01 День рождения Маши"].isEmpty());
    EXPECT_TRUE(tips["12.04.1961 Старт"].isEmpty());
    EXPECT_TRUE(tips["Xy08.08 Праздник"].contains("ни даты, ни дня недели"));
    EXPECT_TRUE(tips["32.01 Нет такого дня"].contains("нет даты"));
    EXPECT_TRUE(tips["2024 год"].contains("нет даты"));
    for (const char* line : {"Xy08.08 Праздник", "32.01 Нет такого дня", "2024 год"})
        EXPECT_TRUE(tips[line].contains(".\nТак пишется строка файла дат:\nпостоянная дата — два пробела (можно и без "
                                        "них), дд.ММ или дд.ММ.гггг"))
            << line;
}

TEST_F(EventListWindow, AnEndOfContentByteMarksItsLineAndEveryLineBelow)
{
    // Byte 1A: the scans read "06.11 Пе" and stop there.
    const std::string f = writeBytes("b.txt", cp("05.11 Маши\r\n06.11 Пе\x1aти\r\n07.11 Оли\r\n"));
    TfmDatBirth& list = openList(f, false);
    EXPECT_EQ(list.lblStatus()->text(), "Строк с ошибками: 2 (отмечены). Кодировка: Windows-1251");
    EXPECT_TRUE(lineTip(0).isEmpty());
    EXPECT_TRUE(lineTip(1).startsWith(
        "Эту строку программа читает не целиком: В ней стоит символ конца файла"));
    EXPECT_TRUE(lineTip(2).startsWith("Эту строку программа не читает: Выше стоит строка"));
    list.close();
    EXPECT_EQ(readBytes(f), cp("05.11 Маши\r\n06.11 Пе\x1aти\r\n07.11 Оли\r\n"));
}

// A file the window cannot hold whole, or may not write, is shown with a
// notice, cannot be changed, and is left byte for byte as it was.
TEST_F(EventListWindow, AFileThatCannotBeHeldWholeOrWrittenIsShownButNeverWritten)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool readOnly;
        QStringList shown;
        QString status;
    };
    const Case cases[] = {
        {"NUL", cp("02.02 Пети\r\n01.01 Оли\r\n") + std::string("03.03 \0Вани\r\n", 14), false,
         {"01.01 Оли", "02.02 Пети", "03.03 "},
         "Файл содержит нулевой байт: показано только начало, файл не будет изменён. Кодировка: Windows-1251"},
        {"read-only", cp("02.02 Пети\n01.01 Оли\n"), true, {"01.01 Оли", "02.02 Пети"},
         "Файл только для чтения: изменить его нельзя. Кодировка: Windows-1251"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string f = writeBytes(std::string(c.name) + ".txt", c.bytes);
        if (c.readOnly)
            std::filesystem::permissions(f, std::filesystem::perms::owner_read);
        TfmDatBirth& list = openList(f, false);
        EXPECT_EQ(shownLines(), c.shown);
        EXPECT_EQ(list.lblStatus()->text(), c.status);
        for (QWidget* w : std::initializer_list<QWidget*>{list.btnAdd(), list.btnEdt(), list.btnDel()})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(list.lstLines()->isEnabled()); // to look through
        setCurrentLine(0);
        list.btnDel()->click();
        Q_EMIT list.lstLines()->doubleClicked(list.lstLines()->model()->index(0, 0));
        EXPECT_FALSE(fmBirthEdt && fmBirthEdt->isVisible());
        list.close();
        EXPECT_FALSE(list.isVisible());
        EXPECT_EQ(readBytes(f), c.bytes);
        EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u'|').toStdString();
    }
}

// The path swapped for a link to another file while the window was open:
// nothing is written there unasked.
TEST_F(EventListWindow, APathNowNamingAnotherFileIsWrittenOnlyWhenTheUserSaysSo)
{
    const std::string f = writeLines("b.txt", {"01.01 Оли", "02.02 Пети"});
    const std::string other = writeLines("other.txt", {"09.09 Чужая"});
    TfmDatBirth& list = openList(f, false);
    std::filesystem::remove(f);
    std::filesystem::create_symlink(other, f);

    setCurrentLine(0);
    recorded.answers = {Answer::Yes, Answer::No};
    recorded.saveAnswers = {SaveFailedChoice::Discard};
    list.btnDel()->click();
    ASSERT_EQ(recorded.shown.size(), 3u);
    EXPECT_EQ(recorded.shown[1].text,
              QString::fromStdString("Путь «" + f + "» указывает на «" + std::filesystem::canonical(other).string()
                                     + "». Записать в этот файл?"));
    EXPECT_EQ(recorded.shown[2].kind, fakes::BoxRecord::Kind::SaveFailed);
    EXPECT_EQ(readBytes(other), crlf({"09.09 Чужая"}));
    // Closing without a change of the user's writes nothing to it either.
    list.close();
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(readBytes(other), crlf({"09.09 Чужая"}));
    EXPECT_TRUE(std::filesystem::is_symlink(f));
}

// A listed path that is a link: its lines are read, and written only to the
// file the question names, once the user agrees; the link stays a link.
TEST_F(EventListWindow, AListedLinkIsWrittenOnlyToItsTargetWhenTheUserAgrees)
{
    const std::string other = writeLines("other.txt", {"01.01 Оли", "02.02 Пети", "03.03 Вани"});
    const std::string f = (std::filesystem::path(other).parent_path() / "listed.txt").string();
    std::filesystem::create_symlink(other, f);
    const QString question = QString::fromStdString("Путь «" + f + "» указывает на «"
                                                    + std::filesystem::canonical(other).string()
                                                    + "». Записать в этот файл?");
    TfmDatBirth& list = openList(f, false);
    ASSERT_EQ(lineCount(), 3);

    setCurrentLine(0);
    recorded.answers = {Answer::Yes, Answer::No};
    recorded.saveAnswers = {SaveFailedChoice::Discard};
    list.btnDel()->click();
    ASSERT_EQ(recorded.shown.size(), 3u);
    EXPECT_EQ(recorded.shown[1].text, question);
    EXPECT_EQ(recorded.shown[2].kind, fakes::BoxRecord::Kind::SaveFailed);
    EXPECT_EQ(readBytes(other), crlf({"01.01 Оли", "02.02 Пети", "03.03 Вани"}));

    recorded.shown.clear();
    setCurrentLine(0);
    recorded.answers = {Answer::Yes, Answer::Yes};
    list.btnDel()->click();
    ASSERT_EQ(recorded.shown.size(), 2u);
    EXPECT_EQ(recorded.shown[1].text, question);
    EXPECT_EQ(readBytes(other), crlf({"02.02 Пети", "03.03 Вани"}));
    EXPECT_TRUE(std::filesystem::is_symlink(f));
    list.close();
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(readBytes(other), crlf({"02.02 Пети", "03.03 Вани"}));
    EXPECT_TRUE(std::filesystem::is_symlink(f));
}

// A close that has nothing of the user's to write never holds the window:
// a file that cannot take the sorted lines stays as it was.
TEST_F(EventListWindow, AnUnchangedFileThatCannotBeRewrittenStillCloses)
{
    const std::string f = writeLines("b.txt", {"01.01 Оли"});
    TfmDatBirth& list = openList(f, false);
    std::filesystem::remove(f);
    std::filesystem::create_directory(f); // a folder cannot be replaced by a file
    list.close();
    EXPECT_FALSE(list.isVisible());
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u'|').toStdString();
    EXPECT_TRUE(std::filesystem::is_directory(f));
}

// A change that cannot be written: each way out of the box, and Escape
// back to the window (the window shows the file as it is, since the change
// did not reach it).
TEST_F(EventListWindow, AFailedSaveOffersAWayOutAndNeverTrapsTheWindow)
{
    const std::string f = writeLines("b.txt", {"01.01 Оли", "02.02 Пети"});
    TfmDatBirth& list = openList(f, false);
    const std::string elsewhere = path("копия.txt");
    // The file is made read-only while the window is open: every save of it fails.
    std::filesystem::permissions(f, std::filesystem::perms::owner_read);

    setCurrentLine(0);
    recorded.saveAnswers = {SaveFailedChoice::Retry, SaveFailedChoice::SaveElsewhere};
    fakeDialogs.saveAnswers = {QString::fromStdString(elsewhere)};
    list.btnDel()->click();
    ASSERT_EQ(recorded.shown.size(), 3u); // the question, the failed save twice
    EXPECT_EQ(recorded.shown[1].kind, fakes::BoxRecord::Kind::SaveFailed);
    EXPECT_TRUE(recorded.shown[1].text.startsWith(QString::fromStdString("Файл только для чтения: " + f)))
        << recorded.shown[1].text.toStdString();
    EXPECT_TRUE(recorded.offeredElsewhere.at(0));
    EXPECT_EQ(readBytes(elsewhere), crlf({"02.02 Пети"}));
    // The line did not leave the file: it is shown again.
    EXPECT_EQ(shownLines(), (QStringList{"01.01 Оли", "02.02 Пети"}));

    // An editor's "ОК" whose save is abandoned with Escape stays open, fields kept.
    setCurrentLine(1);
    list.btnEdt()->click();
    ASSERT_TRUE(fmBirthEdt->isVisible());
    fmBirthEdt->memEvent()->setPlainText("Петра");
    recorded.saveAnswers = {SaveFailedChoice::Cancel};
    fmBirthEdt->btnOk()->click();
    EXPECT_TRUE(fmBirthEdt->isVisible());
    EXPECT_EQ(fmBirthEdt->memEvent()->toPlainText(), "Петра");
    // "Закрыть без сохранения" closes the editor; the list still shows the file's lines.
    recorded.saveAnswers = {SaveFailedChoice::Discard};
    fmBirthEdt->btnOk()->click();
    EXPECT_FALSE(fmBirthEdt->isVisible());
    EXPECT_EQ(shownLines(), (QStringList{"01.01 Оли", "02.02 Пети"}));
    list.close();
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(readBytes(f), crlf({"01.01 Оли", "02.02 Пети"}));
}

} // namespace
} // namespace zor::eventsui
