#include "EventUiFixture.h"

#include "events/core/FileLists.h"
#include "settings/file/RegFileStore.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ModalDriver.h"

#include <QAccessible>
#include <QAction>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <functional>

namespace zor::eventsui {
namespace {

using Values = std::vector<std::pair<std::string, std::string>>;

// Removes a file whose name is not UTF-8 at the end of a test: the temporary
// folder, which goes by its name's UTF-16 form, cannot.
struct RemovedAtEnd {
    std::string path;
    ~RemovedAtEnd()
    {
        std::error_code ec;
        std::filesystem::remove(pathFromUtf8(path), ec);
    }
};

Values textValues(fakes::MemoryStore& store, const std::string& key)
{
    Values out;
    for (const std::string& name : store.valueNames(key))
        out.emplace_back(name, store.value(key, name)->data);
    return out;
}

class EventFilesWindow : public EventUiTest {
protected:
    QStringList row(int r) const
    {
        QTableWidget* g = files->strgrdFiles();
        QStringList out;
        for (int c = 0; c < 2; ++c)
            out << (g->item(r, c) ? g->item(r, c)->text() : QString());
        return out;
    }
};

TEST_F(EventFilesWindow, TitleRowHintsAndFrame)
{
    QTableWidget* g = files->strgrdFiles();
    EXPECT_EQ(g->horizontalHeaderItem(0)->text(), "Имя файла");
    EXPECT_EQ(g->horizontalHeaderItem(1)->text(), "Путь");
    EXPECT_EQ(g->columnWidth(0), 111);
    EXPECT_EQ(g->columnWidth(1), 400);
    EXPECT_EQ(files->spdbtnAdd()->toolTip(), "Добавить существующий файл");
    EXPECT_EQ(files->spdbtnDel()->toolTip(), "Удалить файл");
    EXPECT_EQ(files->SpeedButton1()->toolTip(), "Создать пустой файл");
    EXPECT_EQ(files->btnClose()->toolTip(), "Закрыть диалог");
    EXPECT_EQ(files->size(), QSize(585, 173));
    EXPECT_EQ(files->Panel1()->width(), 68);
    files->show();
    files->Panel1()->resize(68, 120);
    EXPECT_EQ(files->btnClose()->geometry().bottom() + 1, 120 - 5);
}

TEST_F(EventFilesWindow, NoKeyThenTwoFilesAddedAreWrittenInOrderAndTheOtherListIsUntouched)
{
    store.putText(BirthKey, "item1", "/b/birth.txt");
    const std::string a = writeLines("a.txt", {}), b = writeLines("b.txt", {});
    files->DatesMode = true;
    files->show();
    EXPECT_EQ(files->windowTitle(), "Файлы событий");
    EXPECT_EQ(files->strgrdFiles()->rowCount(), 0);
    EXPECT_EQ(files->StoredCount, 0);

    fakeDialogs.openAnswers = {QString::fromStdString(a), QString::fromStdString(path("none.txt")),
                               QString::fromStdString(b)};
    for (int i = 0; i < 3; ++i)
        files->spdbtnAdd()->click();
    EXPECT_EQ(files->FileCount, 2); // the missing file is ignored
    EXPECT_EQ(row(0), (QStringList{"a.txt", QString::fromStdString(a)}));
    EXPECT_EQ(fakeDialogs.openCalls.at(0).defaultSuffix, "txt");
    EXPECT_EQ(fakeDialogs.openCalls.at(0).filter, "Текстовые файлы (*.txt);;Все файлы (*)");

    files->close();
    EXPECT_FALSE(files->isVisible());
    EXPECT_EQ(textValues(store, DatesKey), (Values{{"item1", a}, {"item2", b}}));
    EXPECT_EQ(textValues(store, BirthKey), (Values{{"item1", "/b/birth.txt"}}));
}

// A listed file that is missing (an unplugged stick, a rename) keeps its
// row, marked for the eye and for a screen reader, through a closing; opening
// it only says so; the user's «Удалить файл» still takes it off.
TEST_F(EventFilesWindow, AMissingFileKeepsItsRowMarkedUntilTheUserRemovesIt)
{
    const std::string a = writeLines("a.txt", {}), c = writeLines("c.txt", {});
    const std::string gone = path("gone.txt");
    store.putText(BirthKey, "item1", a);
    store.putText(BirthKey, "item2", gone);
    store.putText(BirthKey, "item3", c);
    files->DatesMode = false;
    files->show();
    EXPECT_EQ(files->windowTitle(), "Файлы дней рождения");
    EXPECT_EQ(files->StoredCount, 3);
    ASSERT_EQ(files->FileCount, 3);
    EXPECT_EQ(row(0), (QStringList{"a.txt", QString::fromStdString(a)}));
    EXPECT_EQ(row(1), (QStringList{"gone.txt", QString::fromStdString(gone + " — нет файла")}));
    EXPECT_EQ(files->listedPaths(), (std::vector<std::string>{a, gone, c}));
    QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(files->strgrdFiles())->tableInterface();
    ASSERT_TRUE(table);
    const auto described = [table](int r, int col) {
        QAccessibleInterface* cell = table->cellAt(r, col);
        return cell ? cell->text(QAccessible::Description) : QStringLiteral("no cell");
    };
    EXPECT_EQ(described(1, 0), "нет файла");
    EXPECT_EQ(described(1, 1), "нет файла");
    EXPECT_EQ(described(0, 1), "");

    // Opening it says it is missing and opens nothing.
    const QString curFile = files->CurFile;
    zor::testing::ModalDriver driver([](QWidget* w) { w->close(); });
    files->strgrdFiles()->setCurrentCell(1, 1);
    files->strgrdFilesDblClick();
    EXPECT_FALSE(driver.acted());
    ASSERT_EQ(recorded.shown.size(), 1u);
    EXPECT_EQ(recorded.shown[0].kind, fakes::BoxRecord::Kind::Error);
    EXPECT_EQ(recorded.shown[0].text,
              QString::fromStdString("Файла «" + gone + "» нет: возможно, его носитель не подключён или файл "
                                     "переименован. Строка остаётся в списке; убрать её можно кнопкой «Удалить "
                                     "файл»."));
    EXPECT_EQ(files->CurFile, curFile);
    EXPECT_EQ(files->FileCount, 3);
    EXPECT_FALSE(std::filesystem::exists(pathFromUtf8(gone)));

    // Closing keeps it listed; back on its place, it is a file like the others.
    files->close();
    EXPECT_EQ(textValues(store, BirthKey), (Values{{"item1", a}, {"item2", gone}, {"item3", c}}));
    writeLines("gone.txt", {"01.01 Оли"});
    files->show();
    EXPECT_EQ(row(1), (QStringList{"gone.txt", QString::fromStdString(gone)}));
    EXPECT_EQ(described(1, 1), "");
    std::filesystem::remove(pathFromUtf8(gone));
    files->strgrdFiles()->setCurrentCell(1, 1);
    files->strgrdFilesDblClick(); // gone again since the showing: marked anew
    EXPECT_EQ(row(1), (QStringList{"gone.txt", QString::fromStdString(gone + " — нет файла")}));

    // The user's word removes it, the file rows after it, and the last row.
    files->spdbtnDel()->click();
    EXPECT_EQ(files->listedPaths(), (std::vector<std::string>{a, c}));
    files->spdbtnDel()->click();
    files->spdbtnDel()->click();
    EXPECT_EQ(files->FileCount, 0);
    EXPECT_EQ(files->strgrdFiles()->rowCount(), 1);
    EXPECT_EQ(row(0), (QStringList{"", ""}));
    files->spdbtnDel()->click(); // nothing left to remove
    EXPECT_EQ(files->strgrdFiles()->rowCount(), 1);

    files->close();
    EXPECT_TRUE(store.hasKey(BirthKey));
    EXPECT_TRUE(store.valueNames(BirthKey).empty());
    EXPECT_TRUE(std::filesystem::exists(pathFromUtf8(a))); // only the entries left the list
}

// A close writes the list only when its paths or their order changed; a
// look (even one that opened a file, or took a row off and put it back)
// leaves the store untouched: nothing written, nothing renumbered. A rewrite
// removes every value read as an entry, "mine" and the gap past item2 too.
TEST_F(EventFilesWindow, AStoreWriteOnlyWhenTheListChanged)
{
    const std::string a = writeLines("a.txt", {"01.01 Оли"}), b = writeLines("b.txt", {}),
                      c = writeLines("c.txt", {}), d = writeLines("d.txt", {});
    const Values stored{{"item1", a}, {"mine", b}, {"item7", c}};
    const auto add = [this](const std::string& file) {
        fakeDialogs.openAnswers = {QString::fromStdString(file)};
        files->spdbtnAdd()->click();
    };
    const auto removeRow = [this](int r) {
        files->strgrdFiles()->setCurrentCell(r, 1);
        files->spdbtnDel()->click();
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        Values after; // empty: the store untouched
    };
    const Case cases[] = {
        {"nothing done", [] {}, {}},
        {"a file opened and closed",
         [this] {
             zor::testing::ModalDriver driver([](QWidget* w) { w->close(); });
             files->strgrdFiles()->setCurrentCell(0, 1);
             files->strgrdFilesDblClick();
             EXPECT_TRUE(driver.acted());
         },
         {}},
        {"the last row taken off and added back", [&] { removeRow(2), add(c); }, {}},
        {"a file added", [&] { add(d); }, {{"item1", a}, {"item2", b}, {"item3", c}, {"item4", d}}},
        {"a file removed", [&] { removeRow(1); }, {{"item1", a}, {"item2", c}}},
        {"reordered: the first row taken off and added back", [&] { removeRow(0), add(a); },
         {{"item1", b}, {"item2", c}, {"item3", a}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (const std::string& name : store.valueNames(DatesKey))
            store.deleteValue(DatesKey, name);
        for (const auto& [name, file] : stored)
            store.putText(DatesKey, name, file);
        files->show();
        ASSERT_EQ(files->listedPaths(), (std::vector<std::string>{a, b, c}));
        const int writes = store.writes, batches = store.batches;
        const std::size_t logged = store.log.size();

        k.act();
        files->close();
        EXPECT_FALSE(files->isVisible());
        if (k.after.empty()) {
            EXPECT_EQ(store.writes, writes);
            EXPECT_EQ(store.batches, batches);
            for (std::size_t i = logged; i < store.log.size(); ++i)
                EXPECT_EQ(store.log[i].rfind("open ", 0), 0u) << store.log[i];
            EXPECT_EQ(textValues(store, DatesKey), stored);
        } else {
            EXPECT_EQ(store.batches, batches + 1);
            EXPECT_EQ(textValues(store, DatesKey), k.after);
        }
    }
}

// A value of another name is read as an entry; a close that writes makes it
// an item and removes it, so that later closes never list it once more.
TEST_F(EventFilesWindow, AnEntryOfAnotherNameIsListedOnceThroughClosesThatWrite)
{
    const std::string a = writeLines("a.txt", {}), mine = writeLines("mine.txt", {});
    const std::string c = writeLines("c.txt", {}), d = writeLines("d.txt", {});
    store.putText(DatesKey, "item1", a);
    store.putText(DatesKey, "mine", mine);
    std::vector<std::string> expected{a, mine};
    for (const std::string& added : {c, d}) {
        files->show();
        ASSERT_EQ(files->listedPaths(), expected);
        fakeDialogs.openAnswers = {QString::fromStdString(added)};
        files->spdbtnAdd()->click();
        files->close();
        expected.push_back(added);
    }
    EXPECT_EQ(textValues(store, DatesKey), (Values{{"item1", a}, {"item2", mine}, {"item3", c}, {"item4", d}}));
    EXPECT_EQ(events::readFileList(store, events::FileList::Dates), expected);
}

TEST_F(EventFilesWindow, AValueOfAnotherTypeInTheMiddleLosesNothing)
{
    const std::string a = writeLines("a.txt", {}), c = writeLines("c.txt", {});
    store.putText(DatesKey, "item1", a);
    store.put(DatesKey, "item2", {ValueType::WholeNumber, {}, 7});
    store.putText(DatesKey, "item3", c);
    files->show();
    ASSERT_EQ(files->FileCount, 2);
    EXPECT_EQ(row(1)[1], QString::fromStdString(c));
    ASSERT_EQ(recorded.shown.size(), 1u);
    EXPECT_EQ(recorded.shown[0].kind, fakes::BoxRecord::Kind::Error);
    EXPECT_TRUE(recorded.shown[0].text.contains("«item2»")) << recorded.shown[0].text.toStdString();

    files->close();
    EXPECT_EQ(store.value(DatesKey, "item2")->type, ValueType::WholeNumber);
    EXPECT_EQ(store.value(DatesKey, "item1")->data, a);
    EXPECT_EQ(store.value(DatesKey, "item3")->data, c);
}

TEST_F(EventFilesWindow, CreatingAnEmptyFileAsksBeforeReplacingOne)
{
    const std::string old = writeBytes("old.txt", "content");
    files->show();
    fakeDialogs.saveAnswers = {QString::fromStdString(old), QString::fromStdString(old),
                               QString::fromStdString(path("new.txt"))};
    recorded.answers = {Answer::No, Answer::Yes};
    files->SpeedButton1()->click();
    EXPECT_EQ(files->FileCount, 0);
    EXPECT_EQ(readBytes(old), "content");
    files->SpeedButton1()->click();
    EXPECT_EQ(files->FileCount, 1);
    EXPECT_EQ(readBytes(old), "");
    EXPECT_EQ(boxTexts(), QStringList(2, "Выбранный Вами файл уже существует. Переписать?"));
    files->SpeedButton1()->click(); // a new file: no question
    EXPECT_EQ(files->FileCount, 2);
    EXPECT_TRUE(std::filesystem::exists(pathFromUtf8(path("new.txt"))));
    EXPECT_EQ(recorded.shown.size(), 2u);
}

// Both dialogs of both modes: titled for the list, opening in the user's
// folder while no file is listed, then in the folder of the selected row's file.
TEST_F(EventFilesWindow, FileDialogsOpenInTheUsersFolderOrTheSelectedFilesOne)
{
    std::filesystem::create_directory(folder / "other");
    const std::string here = writeLines("here.txt", {});
    const std::string there = writeLines("other/there.txt", {});
    const QString userFolder = fromPath(userDir);
    const QString hereFolder = fromPath(folder);
    const QString thereFolder = fromPath(folder / "other");
    for (const bool datesMode : {true, false}) {
        SCOPED_TRACE(datesMode ? "dates" : "birthdays");
        const QString title = datesMode ? "Выберите файл событий" : "Выберите файл дней рождения";
        fakeDialogs.openCalls.clear();
        fakeDialogs.saveCalls.clear();
        files->DatesMode = datesMode;
        files->show();
        ASSERT_EQ(files->FileCount, 0);

        files->SpeedButton1()->click(); // cancelled
        fakeDialogs.openAnswers = {QString::fromStdString(here), QString::fromStdString(there)};
        files->spdbtnAdd()->click();
        files->strgrdFiles()->setCurrentCell(0, 1);
        files->spdbtnAdd()->click();
        files->strgrdFiles()->setCurrentCell(1, 0);
        files->SpeedButton1()->click();
        files->spdbtnAdd()->click();
        ASSERT_EQ(files->FileCount, 2);

        ASSERT_EQ(fakeDialogs.openCalls.size(), 3u);
        ASSERT_EQ(fakeDialogs.saveCalls.size(), 2u);
        EXPECT_EQ(fakeDialogs.saveCalls[0].directory, userFolder);
        EXPECT_EQ(fakeDialogs.openCalls[0].directory, userFolder);
        EXPECT_EQ(fakeDialogs.openCalls[1].directory, hereFolder);
        EXPECT_EQ(fakeDialogs.saveCalls[1].directory, thereFolder);
        EXPECT_EQ(fakeDialogs.openCalls[2].directory, thereFolder);
        for (const FileDialogOptions& o : fakeDialogs.openCalls)
            EXPECT_EQ(o.title, title);
        for (const FileDialogOptions& o : fakeDialogs.saveCalls)
            EXPECT_EQ(o.title, title);

        // Taken off the list again, so that the other mode starts empty.
        files->spdbtnDel()->click();
        files->spdbtnDel()->click();
        files->close();
    }
}

// A failed write of a changed list: Escape goes back to the window, a retry
// that works closes it; an unchanged list never holds it.
TEST_F(EventFilesWindow, AFailedWriteOffersAWayOutAndNeverTrapsTheWindow)
{
    const std::string a = writeLines("a.txt", {});
    const std::string b = writeLines("b.txt", {});
    store.putText(DatesKey, "item1", a);
    store.putText(DatesKey, "item2", b);
    files->show();
    store.failSetValue("item1");
    files->close();
    EXPECT_FALSE(files->isVisible());
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u'|').toStdString();

    files->show();
    files->strgrdFiles()->setCurrentCell(1, 1);
    files->spdbtnDelClick();
    recorded.saveAnswers = {SaveFailedChoice::Cancel};
    files->close();
    EXPECT_TRUE(files->isVisible());
    ASSERT_EQ(recorded.shown.size(), 1u);
    EXPECT_EQ(recorded.shown[0].kind, fakes::BoxRecord::Kind::SaveFailed);
    EXPECT_EQ(recorded.shown[0].text, "Failed to set data for 'item1'\n\nЕсли закрыть без сохранения: изменения "
                                      "списка файлов не сохранятся в настройках.");
    EXPECT_FALSE(recorded.offeredElsewhere.at(0));
    EXPECT_EQ(textValues(store, DatesKey), (Values{{"item1", a}, {"item2", b}})); // whole or not at all

    recorded.saveAnswers = {SaveFailedChoice::Retry};
    recorded.onShow = [this](const fakes::BoxRecord&) { store.failNothing(); };
    files->close();
    EXPECT_FALSE(files->isVisible());
    EXPECT_EQ(textValues(store, DatesKey), (Values{{"item1", a}}));

    // "Закрыть без сохранения" closes and keeps the stored list.
    store.putText(DatesKey, "item2", b);
    files->show();
    files->strgrdFiles()->setCurrentCell(0, 1);
    files->spdbtnDelClick();
    store.failSetValue("item1");
    recorded.onShow = nullptr;
    recorded.saveAnswers = {SaveFailedChoice::Discard};
    files->close();
    EXPECT_FALSE(files->isVisible());
    EXPECT_EQ(recorded.shown.back().kind, fakes::BoxRecord::Kind::SaveFailed);
    EXPECT_EQ(textValues(store, DatesKey), (Values{{"item1", a}, {"item2", b}}));
}

TEST_F(EventFilesWindow, DoubleClickOpensTheListWindowModallyOnThatFile)
{
    const std::string a = writeLines("a.txt", {"15.03.1980 Пети", "01.12 Оли"});
    store.putText(BirthKey, "item1", a);
    files->DatesMode = false;
    files->show();
    QStringList seen;
    zor::testing::ModalDriver driver([&](QWidget* w) {
        QCoreApplication::processEvents();
        seen << w->windowTitle() << shownLines();
        w->close();
    });
    files->strgrdFiles()->setCurrentCell(0, 1);
    files->strgrdFilesDblClick();
    EXPECT_TRUE(driver.acted());
    EXPECT_EQ(files->CurFile, QString::fromStdString(a));
    EXPECT_EQ(seen, (QStringList{"Дни рождения и именины", "15.03.1980 Пети", "01.12 Оли"}));
    EXPECT_TRUE(files->isVisible()); // back in this window
}

// A file whose name is not UTF-8 (Latin-1 "café" here), listed in the
// settings file among others: the list keeps its bytes through a showing and
// a closing without change, and every window opens the file by them.
TEST_F(EventFilesWindow, APathNotInUtf8KeepsItsBytesAndStillNamesItsFile)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows names files in UTF-16: no name there is bytes outside UTF-8";
#endif
    const std::string odd = writeLines("caf\xE9.txt", {"15.03.1980 Пети", "01.12 Оли"});
    const RemovedAtEnd removeOdd{odd};
    const std::string plain = writeLines("plain.txt", {});
    const std::filesystem::path settingsFile = folder / "settings.reg";
    const std::string stored = "Windows Registry Editor Version 5.00\n\n"
                               "[HKEY_CURRENT_USER\\Software\\Brisvale\\Quillon\\Birthdays]\n"
                               "\"item1\"=\"" + odd + "\"\n\"item2\"=\"" + plain + "\"\n";
    writeBytes("settings.reg", stored);
    settings::RegFileStore fileStore(settingsFile);
    TfmDatBirthFiles window(fileStore, folder, nullptr);
    window.DatesMode = false;
    window.show();
    ASSERT_EQ(window.FileCount, 2);
    EXPECT_EQ(window.listedPaths(), (std::vector<std::string>{odd, plain}));
    EXPECT_EQ(window.strgrdFiles()->item(0, 1)->text(), QString::fromStdString(odd)); // shown as Qt decodes it

    QStringList seen;
    zor::testing::ModalDriver driver([&](QWidget* w) {
        QCoreApplication::processEvents();
        seen << shownLines();
        w->close();
    });
    window.strgrdFiles()->setCurrentCell(0, 1);
    window.strgrdFilesDblClick();
    EXPECT_TRUE(driver.acted());
    EXPECT_EQ(seen, (QStringList{"15.03.1980 Пети", "01.12 Оли"}));
    EXPECT_EQ(readBytes(odd), cp("15.03.1980 Пети\r\n01.12 Оли\r\n")); // saved back under its own name

    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(readBytes(utf8Of(settingsFile)), stored);
    EXPECT_EQ(events::readFileList(fileStore, events::FileList::Birthdays), (std::vector<std::string>{odd, plain}));
}

class EventFilesFromMainWindow : public apptest::MainWindowFixture {};

TEST_F(EventFilesFromMainWindow, TheReReadScansAListedPathThatIsNotUtf8ByItsBytes)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows names files in UTF-16: no name there is bytes outside UTF-8";
#endif
    const std::string file = (dataDir / "\xCF\xF0.txt").string(); // Windows-1251 bytes as a file name
    const RemovedAtEnd removeFile{file};
    std::ofstream(file, std::ios::binary) << cp("  21.12 Солнцестояние") + "\r\n";
    store.put(apptest::DatesKey, "item1", textValue(file));
    ASSERT_TRUE(store.value(apptest::DatesKey, "item1")->bytes.has_value());
    make();
    EXPECT_EQ(shown().redDates()->toPlainText(), "Завтра  Солнцестояние");
}


TEST_F(EventFilesFromMainWindow, DatesOpensTheListModallyAndReReadsWhenItCloses)
{
    const std::string file = utf8Of(dataDir / "d.txt");
    std::ofstream(pathFromUtf8(file), std::ios::binary) << cp("  21.12 Солнцестояние") + "\r\n";
    make();
    ASSERT_TRUE(shown().redDates()->toPlainText().isEmpty());
    fakes::FakeDialogs fakeDialogs;
    ScopedInstall<Dialogs> dialogsGuard{fakeDialogs};
    fakeDialogs.openAnswers = {QString::fromStdString(file)};

    bool wasDatesMode = false;
    zor::testing::ModalDriver driver([&](QWidget* w) {
        wasDatesMode = fmDatBirthFiles && fmDatBirthFiles->DatesMode && w == fmDatBirthFiles;
        fmDatBirthFiles->spdbtnAdd()->click();
        w->close();
    });
    app->action("actDates")->trigger();
    EXPECT_TRUE(driver.acted());
    EXPECT_TRUE(wasDatesMode);
    EXPECT_EQ(store.value(apptest::DatesKey, "item1")->data, file);
    EXPECT_EQ(fmMain->redDates()->toPlainText(), "Завтра  Солнцестояние");

    zor::testing::ModalDriver second([](QWidget* w) { w->close(); });
    app->action("actBirth")->trigger();
    EXPECT_TRUE(second.acted());
    EXPECT_FALSE(fmDatBirthFiles->DatesMode);
    EXPECT_EQ(fmMain->redDates()->toPlainText(), "Завтра  Солнцестояние");
}

} // namespace
} // namespace zor::eventsui
