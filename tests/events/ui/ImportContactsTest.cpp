#include "EventUiFixture.h"

#include "events/ui/ImportContacts.h"
#include "tests/support/AccessLetters.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/SystemFonts.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <functional>

namespace zor::eventsui {
namespace {

using testing::ModalDriver;

std::string contacts(const std::string& name)
{
    return std::string(ZOR_CONTACTS_DIR) + "/" + name;
}

// What the check list shows, row by row: "line|уже есть" or "line|", ticked with a "+".
QStringList rowsOf(const TfmImportContacts& d)
{
    QStringList rows;
    const QTableWidget& t = *d.tblPeople();
    for (int r = 0; r < t.rowCount(); ++r)
        rows << QString(t.item(r, TfmImportContacts::NameColumn)->checkState() == Qt::Checked ? "+" : "-")
                    + t.item(r, TfmImportContacts::LineColumn)->text() + "|"
                    + t.item(r, TfmImportContacts::NoteColumn)->text();
    return rows;
}

class ImportContacts : public EventUiTest {
protected:
    // Picks the contacts file in the open dialog and, in the check list,
    // does what act does before it returns the button to press.
    void import(TfmDatBirth& list, const std::string& vcf, const std::function<QPushButton*(TfmImportContacts&)>& act)
    {
        fakeDialogs.openAnswers.push_back(QString::fromStdString(vcf));
        ModalDriver driver([&](QWidget* w) {
            auto* dialog = qobject_cast<TfmImportContacts*>(w);
            ASSERT_NE(dialog, nullptr);
            act(*dialog)->click();
        });
        list.btnImport()->click();
        EXPECT_TRUE(driver.acted());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list.saving(); }, 5000));
    }

    // The file's lines as UTF-8 text, sorted, and whether its bytes were UTF-8.
    std::vector<std::string> fileLines(const std::string& file, bool utf8) const
    {
        std::string bytes = readBytes(file);
        if (bytes.rfind("\xEF\xBB\xBF", 0) == 0)
            bytes.erase(0, 3);
        std::vector<std::string> lines;
        for (std::size_t start = 0; start < bytes.size();) {
            const std::size_t end = bytes.find("\r\n", start);
            EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
            const std::string line = bytes.substr(start, end - start);
            lines.push_back(utf8 ? line : cp1251::toUtf8(line));
            start = end == std::string::npos ? bytes.size() : end + 2;
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }
};

const std::vector<std::string> Cards21{
    "12.04.1985 Анна Смирнова",  "05.07 Борис Кузнецов",
    "29.02.1992 Вера Попова",    "18.08.2012 Вера Попова, годовщина свадьбы",
    "01.01.2000 Emoji 🎂 Friend", "10.10.1970 Григорий Длинноимённый-Многосложный Александрович"};
const std::vector<std::string> Cards30{
    "31.12.1979 Дмитрий Соколов",
    "08.03.1992 Евгения Александровна Очень-Длинная-Фамилия-Чтобы-Строка-Непременно-Сложилась", "21.03 Жанна"};
const std::vector<std::string> Cards40{"15.01.1960 Зоя Морозова", "01.06.1985 Зоя Морозова, годовщина свадьбы",
                                       "02.11 Игорь"};

struct Target {
    const char* name;
    bool utf8;
};

class ImportInto : public ImportContacts, public ::testing::WithParamInterface<Target> {};

TEST_P(ImportInto, TheFileThenHoldsExactlyTheTickedLines)
{
    const bool utf8 = GetParam().utf8;
    const std::string kept = "05.07 Борис Кузнецов";
    const std::string file = utf8 ? writeBytes("b.txt", "\xEF\xBB\xBF" + kept + "\r\n") : writeLines("b.txt", {kept});
    TfmDatBirth& list = openList(file, false);
    ASSERT_TRUE(list.btnImport()->isVisible());

    QStringList shown21;
    import(list, contacts("cards21.vcf"), [&](TfmImportContacts& d) {
        shown21 = rowsOf(d);
    return d.btnAddChecked();
});
QStringList expectedRows;
for (const std::string& l : Cards21)
    expectedRows << (l == kept ? QString("-" + QString::fromStdString(l) + "|уже есть")
                               : QString("+" + QString::fromStdString(l) + "|"));
EXPECT_EQ(shown21, expectedRows);

// 3.0: one line changed before adding, one unticked from the keyboard.
    import(list, contacts("cards30.vcf"), [](TfmImportContacts& d) {
        QTableWidget& t = *d.tblPeople();
    t.item(2, TfmImportContacts::LineColumn)->setText("21.03 Жанны");
    t.setFocus();
    t.setCurrentCell(0, TfmImportContacts::NameColumn);
    QTest::keyClick(&t, Qt::Key_Space);
    return d.btnAddChecked();
    } // namespace
);
    import(list, contacts("cards40.vcf"), [](TfmImportContacts& d) { return d.btnAddChecked();
    } // namespace zor::eventsui
);

std::vector<std::string> expected{kept, Cards30[1], "21.03 Жанны"};
for (const auto* cards : {&Cards21, &Cards40})
    for (const std::string& l : *cards)
        if (l != kept && (utf8 || l.find("🎂") == std::string::npos))
            expected.push_back(l);
std::sort(expected.begin(), expected.end());
EXPECT_EQ(fileLines(file, utf8), expected);
if (utf8) {
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('\n').toStdString();
} else {
    // The one name Windows-1251 cannot hold is told, by its line.
    ASSERT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(boxTexts().first().contains("«01.01.2000 Emoji 🎂 Friend»")) << boxTexts().first().toStdString();
}

// The same contacts again: all there, none ticked; ticking one anyway
// writes no second copy, and the file keeps its bytes.
const std::string before = readBytes(file);
QStringList again;
    import(list, contacts("cards40.vcf"), [&](TfmImportContacts& d) {
        again = rowsOf(d);
    d.tblPeople()->item(0, TfmImportContacts::NameColumn)->setCheckState(Qt::Checked);
    return d.btnAddChecked();
    });
    EXPECT_EQ(again, QStringList({"-" + QString::fromStdString(Cards40[0]) + "|уже есть",
                                  "-" + QString::fromStdString(Cards40[1]) + "|уже есть",
                                  "-" + QString::fromStdString(Cards40[2]) + "|уже есть"}));
    EXPECT_EQ(readBytes(file), before);
    }

    INSTANTIATE_TEST_SUITE_P(Files, ImportInto, ::testing::Values(Target{"Utf8", true}, Target{"Windows1251", false}),
                             [](const ::testing::TestParamInfo<Target>& p) { return std::string(p.param.name); });

    TEST_F(ImportContacts, ALineAddedMeanwhileByAnotherProgramIsKept)
    {
        const std::string file = writeLines("b.txt", {"01.01 Старая"});
        TfmDatBirth& list = openList(file, false);
        writeLines("b.txt", {"01.01 Старая", "02.02 Чужая"});
    import(list, contacts("cards40.vcf"), [](TfmImportContacts& d) { return d.btnAddChecked();
    });
    std::vector<std::string> expected{"01.01 Старая", "02.02 Чужая"};
    expected.insert(expected.end(), Cards40.begin(), Cards40.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(fileLines(file, false), expected);
    }

    TEST_F(ImportContacts, CancelWritesNothingAndOtherFilesAreTold)
    {
        const std::string file = writeLines("b.txt", {"01.01 Старая"});
        const std::string before = readBytes(file);
        TfmDatBirth& list = openList(file, false);
    import(list, contacts("cards30.vcf"), [](TfmImportContacts& d) { return d.btnCancel();
    });
    EXPECT_EQ(readBytes(file), before);

    const struct {
        std::string file;
        QString told;
    } others[] = {{writeBytes("notes.vcf", "05.11.1975 Иван\r\n"), "не файл контактов vCard"},
                  {writeBytes("none.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Иван\r\nEND:VCARD\r\n"),
                   "нет ни одного контакта с днём рождения"},
                  {path("missing.vcf"), "Не удалось прочитать файл"}};
    for (const auto& other : others) {
        recorded.shown.clear();
        fakeDialogs.openAnswers.push_back(QString::fromStdString(other.file));
        list.btnImport()->click();
        ASSERT_EQ(boxTexts().size(), 1) << other.file;
        EXPECT_TRUE(boxTexts().first().contains(other.told)) << boxTexts().first().toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    EXPECT_EQ(readBytes(file), before);
    }

    TEST_F(ImportContacts, ReachableByKeyboardAndNamed)
    {
        TfmDatBirth& list = openList(writeLines("b.txt", {}), false);
        EXPECT_EQ(testing::accessLetterFaults(testing::controlCaptions(&list)), QStringList());
        // The strip is short: the button says less, and its name all.
        const QString shown = list.btnImport()->accessibleName();
        EXPECT_EQ(shown, "Импорт из контактов…");
        // Every button of the strip, now one more, still shows its caption whole.
        for (QPushButton* b : list.findChildren<QPushButton*>()) {
            if (!testing::systemListsFonts())
                break; // no widths to measure
            const QString caption = testing::shownCaption(b->text());
            EXPECT_LE(b->fontMetrics().horizontalAdvance(caption) + 12, b->width()) << caption.toStdString();
        }
        EXPECT_NE(list.btnImport()->focusPolicy() & Qt::TabFocus, 0);
        const QList<QAction*> menu = list.lstLines()->actions();
        ASSERT_EQ(menu.size(), 1);
        EXPECT_EQ(menu.first()->text(), shown);
        EXPECT_TRUE(menu.first()->isVisible());

        TfmImportContacts dialog(&list, {{"Иван", "05.11", "05.11 Иван", false}});
        EXPECT_EQ(testing::accessLetterFaults(testing::controlCaptions(&dialog)), QStringList());
        EXPECT_FALSE(dialog.tblPeople()->accessibleName().isEmpty());
        EXPECT_TRUE(dialog.btnAddChecked()->isDefault());
        list.hide();

        // No import for a date-event file.
        openList(writeLines("d.txt", {}), true);
        EXPECT_FALSE(list.btnImport()->isVisible());
        EXPECT_FALSE(menu.first()->isVisible());
    }

    } // namespace
    } // namespace zor::eventsui
