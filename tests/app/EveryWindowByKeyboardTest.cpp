// Every window the program shows, used with the keyboard alone and read as a
// screen reader reads it: Tab goes round every enabled control and comes back,
// and every control it reaches has a name and a role that says what it is.

#include "alarms/ui/BudU.h"
#include "events/ui/DatBirthFilesU.h"
#include "events/ui/SearchWindow.h"
#include "settings/ui/PrefU.h"
#include "tests/support/KeyboardWalk.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ModalDriver.h"
#include "text/ui/HlpU.h"
#include "text/ui/PricU.h"
#include "text/ui/ZamU.h"
#include "widgets/LinePaneAccessible.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QSet>

#include <fstream>
#include <functional>

namespace zor::apptest {
namespace {

using zor::testing::walkTab;

// What goes wrong in a window for a user without a mouse or without sight, one
// line a fault.
QStringList keyboardFaults(QWidget* window)
{
    QStringList faults = zor::testing::silentControls(window);
    if (!zor::testing::focusIn(window)) {
        faults << QStringLiteral("nothing has the focus");
        return faults;
    }
    const zor::testing::TabWalk walk = walkTab(window);
    if (walk.stuckAt)
        faults << QStringLiteral("Tab stays in ") + walk.stuckAt->objectName();
    else if (!walk.closed)
        faults << QStringLiteral("Tab does not come back");
    const QList<QWidget*> reached = walk.stops;
    for (QWidget* control : zor::testing::tabbableControls(window))
        if (!reached.contains(control))
            faults << QStringLiteral("Tab never reaches ") + control->objectName();
    return faults;
}

std::string lines(const QStringList& faults)
{
    return faults.join(u'\n').toStdString();
}

class EveryWindowByKeyboard : public MainWindowFixture {
protected:
    TfmMain& started()
    {
        std::ofstream(dataDir / "Birthdays.txt", std::ios::binary) << "05.11 x\r\n";
        std::ofstream(dataDir / "Bibl.txt", std::ios::binary) << "text\r\n";
        installLinePaneAccessibility();
        make();
        showActive();
        TfmMain& w = *fmMain;
        return w;
    }

    // Runs the window's command and checks the window it shows.
    void checkShown(QWidget* shown, const char* what)
    {
        ASSERT_NE(shown, nullptr) << what;
        QApplication::setActiveWindow(shown);
        EXPECT_TRUE(QTest::qWaitForWindowActive(shown)) << what;
        const QStringList faults = keyboardFaults(shown);
        EXPECT_TRUE(faults.isEmpty()) << what << ":\n" << lines(faults);
        shown->hide();
    }

    // Checks the modal window a command opens from inside its own loop.
    void checkModal(const std::function<void()>& open, const char* what)
    {
        QStringList faults;
        bool seen = false;
        zor::testing::ModalDriver driver([&](QWidget* box) {
            seen = true;
            QApplication::setActiveWindow(box);
            faults = keyboardFaults(box);
            if (auto* d = qobject_cast<QDialog*>(box))
                d->reject();
            else
                box->close();
        });
        open();
        EXPECT_TRUE(seen) << what;
        EXPECT_TRUE(faults.isEmpty()) << what << ":\n" << lines(faults);
    }
};

TEST_F(EveryWindowByKeyboard, TheMainWindow)
{
    TfmMain& w = started();
    const QStringList faults = keyboardFaults(&w);
    EXPECT_TRUE(faults.isEmpty()) << lines(faults);
}

TEST_F(EveryWindowByKeyboard, TheWindowsTheMainWindowOpensBeside)
{
    TfmMain& w = started();
    w.action("actProp")->trigger();
    checkShown(fmPref, "preferences");
    w.action("actBud")->trigger();
    checkShown(fmBud, "alarms");
    w.action("actZametki")->trigger();
    checkShown(fmZam, "note");
    w.action("actHelp")->trigger();
    checkShown(fmHelp, "help");
    w.action("actBibl")->trigger();
    checkShown(fmPrik, "text collection");
}

TEST_F(EveryWindowByKeyboard, TheModalWindows)
{
    TfmMain& w = started();
    checkModal([&] { w.action("actDates")->trigger(); }, "date-event files");
    checkModal([&] { w.action("actBirth")->trigger(); }, "birthday files");
    checkModal([] { events::ui::showSearchWindow(); }, "birthday search");
    checkModal([&] { w.action("N15")->trigger(); }, "today's alarms");
}

} // namespace
} // namespace zor::apptest
