#include "events/core/EventFileLimits.h"
#include "events/ui/SearchU.h"
#include "events/ui/SearchWindow.h"

#include "platform/core/AppError.h"
#include "platform/core/Cp1251.h"
#include "platform/qt/Text.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/fakes/RecordingBoxes.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace zor {
namespace {

using namespace Qt::Literals::StringLiterals;

std::string cp(const std::string& utf8)
{
    return cp1251::fromUtf8(utf8).bytes;
}

class SearchWindow : public ::testing::Test {
protected:
    SearchWindow() { window = std::make_unique<TfmSearch>(dataDir, nullptr); }

    void writeBirthdays(const std::string& utf8)
    {
        std::ofstream(dataDir / "Birthdays.txt", std::ios::binary) << cp(utf8);
    }

    void search(const QString& text)
    {
        window->Edit1()->setText(text);
        QTest::mouseClick(window->Button1(), Qt::LeftButton);
    }

    QStringList results() const
    {
        QStringList out;
        for (int i = 0; i < window->ListBox1()->count(); ++i)
            out << window->ListBox1()->item(i)->text();
        return out;
    }

    QStringList boxTexts() const { return recorded.texts(); }

    QTemporaryDir dir;
    std::filesystem::path dataDir = toPath(dir.path());
    fakes::RecordingBoxes recorded;
    ScopedInstall<Boxes> boxesGuard{recorded};
    std::unique_ptr<TfmSearch> window;
};

TEST_F(SearchWindow, HasItsCaptionControlsAndFixedSize)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Поиск"));
    EXPECT_EQ(window->size(), QSize(149, 305));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(window->Label1()->text(), QStringLiteral("Введите имя в \nродительном \nпадеже"));
    EXPECT_TRUE(window->Label1()->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(window->Button1()->text(), QStringLiteral("&Искать"));
    EXPECT_EQ(window->Button2()->text(), QStringLiteral("&Закрыть"));
    EXPECT_EQ(window->Button2()->geometry().bottom(), 304); // along the bottom edge
    EXPECT_EQ(window->searchedFile(), dataDir / "Birthdays.txt");
    window->show();
    EXPECT_FALSE(window->ListBox2()->isVisible());
    EXPECT_TRUE(window->ListBox1()->isVisible());
}

TEST_F(SearchWindow, FindsDatesByteExactAndAccumulatesAcrossSearchesAndShowings)
{
    writeBirthdays("05.11.1975 Маши\r\n12.06 Маши\r\n01.01.2000 Ивана\r\n");
    window->show();
    EXPECT_EQ(window->ListBox2()->count(), 3);

    search(QStringLiteral("Маши"));
    EXPECT_EQ(results(), (QStringList{u"05.11.1975"_s, u"12.06 "_s}));
    search(QStringLiteral("маши"));
    EXPECT_EQ(results().size(), 2);
    search(QStringLiteral("11"));
    EXPECT_EQ(results(), (QStringList{u"05.11.1975"_s, u"12.06 "_s, u"05.11.1975"_s}));
    search(QString());
    EXPECT_EQ(results().size(), 3);

    // Closing only hides; the results and the typed text stay, and the file
    // is read again at the next showing.
    window->Edit1()->setText(u"Вер"_s);
    QTest::mouseClick(window->Button2(), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    writeBirthdays("05.11.1975 Маши\r\n12.06 Маши\r\n30.09 Веры\r\n");
    window->show();
    EXPECT_EQ(window->Edit1()->text(), u"Вер"_s);
    EXPECT_EQ(results().size(), 3);
    search(QStringLiteral("Веры"));
    EXPECT_EQ(results(), (QStringList{u"05.11.1975"_s, u"12.06 "_s, u"05.11.1975"_s, u"30.09 "_s}));
    EXPECT_TRUE(recorded.shown.empty());
}

TEST_F(SearchWindow, ShortMatchingLineIsListedAsItStands)
{
    writeBirthdays("Маша\r\n05.11 Маши\r\n");
    window->show();
    search(QStringLiteral("Маш"));
    EXPECT_EQ(results(), (QStringList{u"Маша"_s, u"05.11 "_s}));
    EXPECT_TRUE(recorded.shown.empty());
}

TEST_F(SearchWindow, LoadsLinesEndingAtCrLfOrLoneCrAndStopsAtNul)
{
    std::ofstream(dataDir / "Birthdays.txt", std::ios::binary)
        << cp("05.11 Маши\r12.06 Маши\n\n01.02 Маши\r\n") << cp("03.03 Маши") << '\0' << cp("04.04 Маши");
    window->show();
    EXPECT_EQ(window->ListBox2()->count(), 5);
    EXPECT_EQ(window->ListBox2()->item(2)->text(), QString());
    search(QStringLiteral("Маши"));
    EXPECT_EQ(results(), (QStringList{u"05.11 "_s, u"12.06 "_s, u"01.02 "_s, u"03.03 "_s}));
}

TEST_F(SearchWindow, MissingFileIsReportedAndTheLastLoadedLinesStay)
{
    window->show();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(boxTexts(),
              QStringList{u"Cannot open file "_s + QString::fromStdString(utf8Of(dataDir / "Birthdays.txt")) + u"."_s});
    search(QStringLiteral("Маши"));
    EXPECT_TRUE(results().isEmpty());

    window->hide();
    writeBirthdays("05.11 Маши\r\n");
    window->show();
    window->hide();
    std::filesystem::remove(dataDir / "Birthdays.txt");
    window->show();
    EXPECT_EQ(recorded.shown.size(), 2u);
    search(QStringLiteral("Маши"));
    EXPECT_EQ(results(), QStringList{u"05.11 "_s});
}

TEST_F(SearchWindow, AFileOverTheLimitIsRefusedByNameAndTheLastLoadedLinesStay)
{
    writeBirthdays("05.11 Маши\r\n");
    window->show();
    window->hide();
    // More line ends than the limit allows, in few bytes.
    const std::filesystem::path file = dataDir / "Birthdays.txt";
    std::ofstream(file, std::ios::binary) << std::string(events::MaxEventFileLines + 1, '\n');
    window->show();
    EXPECT_EQ(boxTexts(), QStringList{u"Файл «"_s + QString::fromStdString(utf8Of(file))
                                      + u"» слишком велик (больше 64 МБ или 500 000 строк): он не открыт."_s});
    EXPECT_EQ(window->ListBox2()->count(), 1);
    search(QStringLiteral("Маши"));
    EXPECT_EQ(results(), QStringList{u"05.11 "_s});
}

TEST_F(SearchWindow, TextOutsideWindows1251IsRefusedByName)
{
    writeBirthdays("05.11 Маши\r\n");
    window->show();
    search(QStringLiteral("Ма\u0161и"));
    EXPECT_TRUE(results().isEmpty());
    ASSERT_EQ(recorded.shown.size(), 1u);
    EXPECT_TRUE(recorded.shown[0].text.contains(QStringLiteral("«\u0161»"))) << recorded.shown[0].text.toStdString();
}

TEST_F(SearchWindow, ShowSearchWindowRunsItModallyAndEscCloses)
{
    writeBirthdays("05.11.1975 Маши\r\n");
    bool wasModal = false;
    testing::ModalDriver driver([&](QWidget* w) {
        wasModal = w == window.get();
        window->Edit1()->setText(QStringLiteral("Маши"));
        QTest::mouseClick(window->Button1(), Qt::LeftButton);
        QTest::keyClick(window.get(), Qt::Key_Escape);
    });
    events::ui::showSearchWindow();
    EXPECT_TRUE(driver.acted());
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(results(), QStringList{u"05.11.1975"_s});
}

class SearchFromMainWindow : public apptest::MainWindowFixture {};

// The program does not make the search window; the first showing makes it
// for the data folder, with no owner among the widgets, and every later
// showing brings back the same window with the results of the earlier ones.
TEST_F(SearchFromMainWindow, IsMadeAtItsFirstShowingAndKeepsItsResultsForTheRun)
{
    std::ofstream(dataDir / "Birthdays.txt", std::ios::binary) << cp("05.11.1975 Маши\r\n12.06 Веры\r\n");
    make();
    EXPECT_EQ(fmSearch, nullptr);

    TfmSearch* shown = nullptr;
    const auto searchAndClose = [&](const QString& text) {
        return [&, text](QWidget* box) {
            shown = fmSearch;
            ASSERT_EQ(box, fmSearch);
            fmSearch->Edit1()->setText(text);
            QTest::mouseClick(fmSearch->Button1(), Qt::LeftButton);
            QTest::keyClick(fmSearch, Qt::Key_Escape);
        };
    };
    {
        testing::ModalDriver driver(searchAndClose(u"Маши"_s));
        events::ui::showSearchWindow();
        ASSERT_TRUE(driver.acted());
    }
    ASSERT_NE(fmSearch, nullptr);
    TfmSearch* first = fmSearch;
    EXPECT_EQ(shown, first);
    EXPECT_EQ(fmSearch->parent(), nullptr);
    EXPECT_FALSE(fmSearch->isVisible());
    EXPECT_EQ(fmSearch->searchedFile(), dataDir / "Birthdays.txt");
    {
        testing::ModalDriver driver(searchAndClose(u"Веры"_s));
        events::ui::showSearchWindow();
        ASSERT_TRUE(driver.acted());
    }
    EXPECT_EQ(fmSearch, first);
    ASSERT_EQ(fmSearch->ListBox1()->count(), 2);
    EXPECT_EQ(fmSearch->ListBox1()->item(0)->text(), u"05.11.1975"_s);
    EXPECT_EQ(fmSearch->ListBox1()->item(1)->text(), u"12.06 "_s);
    EXPECT_TRUE(recorded.shown.empty());

    // The window goes with the program, and none is made once it has gone.
    app.reset();
    EXPECT_EQ(fmSearch, nullptr);
    EXPECT_THROW(events::ui::showSearchWindow(), AppError);
    EXPECT_EQ(fmSearch, nullptr);
}

// A second program (a test's fresh start) makes its own search window for its own folder.
TEST_F(SearchFromMainWindow, AFreshProgramSearchesItsOwnFolder)
{
    make();
    app.reset();
    QTemporaryDir other;
    services.dataDir = toPath(other.path());
    make();
    EXPECT_EQ(fmSearch, nullptr);
    testing::ModalDriver driver([](QWidget* box) { box->close(); });
    events::ui::showSearchWindow();
    EXPECT_TRUE(driver.acted());
    ASSERT_NE(fmSearch, nullptr);
    EXPECT_EQ(fmSearch->searchedFile(), services.dataDir / "Birthdays.txt");
}

} // namespace
} // namespace zor
