// The alarm windows reached from the main window: «Будильники» and today's
// alarms, with the alarms firing while today's window is open.
#include "alarms/core/AlarmFile.h"
#include "alarms/ui/BudU.h"
#include "alarms/ui/TodayEventsU.h"
#include "platform/core/Cp1251.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ModalDriver.h"

#include "alarms/ui/BudEdtU.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

using namespace zor;

namespace {

class MainAlarmWindows : public apptest::MainWindowFixture {
protected:
    ~MainAlarmWindows() override { delete fmBud; }
    void writeAlarm(const std::string& timeDays, const char* msg)
    {
        alarms::SaveAlarms(dataDir, {{timeDays, cp1251::fromUtf8(msg).bytes, "", "", false}});
    }
    void click(QWidget* on, const char* name)
    {
        on->findChild<QPushButton*>(QString::fromLatin1(name))->click();
    }
    // Adds an alarm for today (a Sunday) through the list's «Добавить» and the editor's «ОК».
    void addAlarm(const QString& h, const QString& m, const QString& s, const QString& msg)
    {
        click(fmBud, "btnAdd");
        fmBudEdt->findChild<QComboBox*>(QStringLiteral("cbxHours"))->setCurrentText(h);
        fmBudEdt->findChild<QComboBox*>(QStringLiteral("cbxMin"))->setCurrentText(m);
        fmBudEdt->findChild<QComboBox*>(QStringLiteral("cbxSec"))->setCurrentText(s);
        fmBudEdt->findChild<QListWidget*>(QStringLiteral("chklstWeekdays"))->item(6)->setCheckState(Qt::Checked);
        fmBudEdt->findChild<QLineEdit*>(QStringLiteral("edtMsg"))->setText(msg);
        click(fmBudEdt, "btnOk");
    }
};

} // namespace

TEST_F(MainAlarmWindows, BudOpensTheListOwnedByTheMainWindowAndKeepsIt)
{
    TrayApp& w = make();
    writeAlarm("10:00:05  6", "чай");
    ASSERT_EQ(fmBud, nullptr);
    w.action("actBud")->trigger();
    ASSERT_NE(fmBud, nullptr);
    TfmBud* first = fmBud;
    EXPECT_EQ(fmBud->parentWidget(), nullptr); // owned by the program
    EXPECT_TRUE(fmBud->isVisible());
    EXPECT_EQ(fmBud->RowCount(), 3);
    fmBud->close();
    w.action("actBud")->trigger();
    EXPECT_EQ(fmBud, first);
    EXPECT_TRUE(fmBud->isVisible());
}

TEST_F(MainAlarmWindows, EndingTheProgramWithTheListOpenKeepsItsAlarms)
{
    TrayApp& w = make();
    writeAlarm("10:00:05  6", "чай");
    w.action("actBud")->trigger();
    ASSERT_NE(fmBud, nullptr);
    fmBud->writeRow(fmBud->RowCount() - 1, {"11:30:00  0123456", "обед", "", "", "-"});
    w.action("actExit")->trigger();
    const std::vector<alarms::AlarmRecord> saved = alarms::LoadAlarms(dataDir);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1].TimeDays, "11:30:00  0123456");
    EXPECT_EQ(saved[1].Msg, cp1251::fromUtf8("обед").bytes);
}

TEST_F(MainAlarmWindows, TodaysWindowIsMadeAtItsFirstShowingAndAlarmsFireWhileItIsOpen)
{
    TrayApp& w = make();
    EXPECT_EQ(frmTodayEvents, nullptr);
    writeAlarm("10:00:01  6", "пора");
    int listed = 0;
    QWidget* shown = nullptr;
    zor::testing::ModalDriver driver([&](QWidget* box) {
        shown = box;
        listed = frmTodayEvents->RowCount() - 1;
        fakeClock.advance(std::chrono::seconds{1});
        w.Timer1Timer();
        box->close();
    });
    w.action("N15")->trigger();
    EXPECT_TRUE(driver.acted());
    ASSERT_NE(frmTodayEvents, nullptr);
    EXPECT_EQ(shown, frmTodayEvents);
    EXPECT_EQ(frmTodayEvents->parentWidget(), nullptr); // owned by the program
    EXPECT_FALSE(frmTodayEvents->isVisible());
    EXPECT_EQ(listed, 1);
    EXPECT_TRUE(boxTexts().contains(QStringLiteral("пора")));

    // The next showing is the same window with a list taken afresh: the
    // alarm has fired, so only the title row and one empty row are left.
    TfrmTodayEvents* first = frmTodayEvents;
    int rows = 0;
    zor::testing::ModalDriver again([&](QWidget* box) {
        rows = frmTodayEvents->RowCount();
        box->close();
    });
    w.action("N15")->trigger();
    EXPECT_TRUE(again.acted());
    EXPECT_EQ(frmTodayEvents, first);
    EXPECT_EQ(rows, 2);
    app.reset();
    EXPECT_EQ(frmTodayEvents, nullptr);
}

TEST_F(MainAlarmWindows, AnAlarmMadeWithTheListStillOpenFiresAndADeletedOneDoesNot)
{
    TrayApp& w = make();
    w.action("actBud")->trigger();
    ASSERT_NE(fmBud, nullptr);
    addAlarm(QStringLiteral("10"), QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("пора"));
    addAlarm(QStringLiteral("10"), QStringLiteral("00"), QStringLiteral("02"), QStringLiteral("отменён"));
    ASSERT_EQ(alarms::LoadAlarms(dataDir).size(), 2u) << "written at «ОК»";
    fmBud->selectRow(2);
    click(fmBud, "btnDel"); // the confirmation answers Yes
    ASSERT_TRUE(fmBud->isVisible());
    for (int s = 0; s < 2; ++s) {
        fakeClock.advance(std::chrono::seconds{1});
        w.Timer1Timer();
    }
    EXPECT_TRUE(boxTexts().contains(QStringLiteral("пора")));
    EXPECT_FALSE(boxTexts().contains(QStringLiteral("отменён")));
}

TEST_F(MainAlarmWindows, EndingTheProgramIsNeverStoppedByAFailedSave)
{
    using fakes::BoxRecord;
    for (const std::deque<SaveFailedChoice>& answers :
         {std::deque{SaveFailedChoice::Cancel}, std::deque{SaveFailedChoice::Retry, SaveFailedChoice::Cancel},
          std::deque<SaveFailedChoice>{}}) {
        TrayApp& w = make();
        shown();
        w.action("actBud")->trigger();
        std::filesystem::create_directory(dataDir / "Bud.dat");
        fmBud->writeRow(fmBud->RowCount() - 1, {"11:30:00  0123456", "обед", "", "", "-"});
        ASSERT_TRUE(fmBud->hasUnsavedChanges());
        recorded.saveAnswers = answers;
        recorded.shown.clear();
        w.action("actExit")->trigger();
        EXPECT_FALSE(w.windowVisible()) << "the program ends";
        const auto failed = std::count_if(recorded.shown.begin(), recorded.shown.end(),
                                          [](const BoxRecord& r) { return r.kind == BoxRecord::Kind::SaveFailed; });
        EXPECT_EQ(failed, static_cast<long>(std::max<std::size_t>(answers.size(), 1)));
        EXPECT_TRUE(std::filesystem::is_directory(dataDir / "Bud.dat"));
        delete fmBud;
        app.reset();
        std::filesystem::remove(dataDir / "Bud.dat");
    }
}
