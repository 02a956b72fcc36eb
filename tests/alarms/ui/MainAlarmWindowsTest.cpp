// The alarm windows reached from the main window: «Будильники» and today's
// alarms, with the alarms firing while today's window is open.
#include "alarms/core/AlarmFile.h"
#include "alarms/ui/BudU.h"
#include "alarms/ui/TodayEventsU.h"
#include "platform/core/Cp1251.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ModalDriver.h"

#include <QAction>
#include <QTableWidget>

using namespace zor;

namespace {

class MainAlarmWindows : public apptest::MainWindowFixture {
protected:
    ~MainAlarmWindows() override { delete fmBud; }
    void writeAlarm(const std::string& timeDays, const char* msg)
    {
        alarms::SaveAlarms(appDir, {{timeDays, cp1251::fromUtf8(msg).bytes, "", "", false}});
    }
};

} // namespace

TEST_F(MainAlarmWindows, BudOpensTheListOwnedByTheMainWindowAndKeepsIt)
{
    TfmMain& w = make();
    writeAlarm("10:00:05  6", "чай");
    ASSERT_EQ(fmBud, nullptr);
    w.action("actBud")->trigger();
    ASSERT_NE(fmBud, nullptr);
    TfmBud* first = fmBud;
    EXPECT_EQ(fmBud->parentWidget(), &w);
    EXPECT_TRUE(fmBud->isVisible());
    EXPECT_EQ(fmBud->RowCount(), 3);
    fmBud->close();
    w.action("actBud")->trigger();
    EXPECT_EQ(fmBud, first);
    EXPECT_TRUE(fmBud->isVisible());
}

TEST_F(MainAlarmWindows, EndingTheProgramWithTheListOpenKeepsItsAlarms)
{
    TfmMain& w = make();
    writeAlarm("10:00:05  6", "чай");
    w.action("actBud")->trigger();
    ASSERT_NE(fmBud, nullptr);
    fmBud->writeRow(fmBud->RowCount() - 1, {"11:30:00  0123456", "обед", "", "", "-"});
    w.action("actExit")->trigger();
    const std::vector<alarms::AlarmRecord> saved = alarms::LoadAlarms(appDir);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1].TimeDays, "11:30:00  0123456");
    EXPECT_EQ(saved[1].Msg, cp1251::fromUtf8("обед").bytes);
}

TEST_F(MainAlarmWindows, TodaysWindowIsMadeAtStartAndAlarmsFireWhileItIsOpen)
{
    TfmMain& w = make();
    ASSERT_NE(frmTodayEvents, nullptr);
    EXPECT_EQ(frmTodayEvents->parentWidget(), &w);
    EXPECT_FALSE(frmTodayEvents->isVisible());
    writeAlarm("10:00:01  6", "пора");
    int listed = 0;
    zor::testing::ModalDriver driver([&](QWidget* box) {
        listed = frmTodayEvents->RowCount() - 1;
        fakeClock.advance(std::chrono::seconds{1});
        w.Timer1Timer();
        box->close();
    });
    w.action("N15")->trigger();
    EXPECT_TRUE(driver.acted());
    EXPECT_EQ(listed, 1);
    EXPECT_TRUE(boxTexts().contains(QStringLiteral("пора")));
}
