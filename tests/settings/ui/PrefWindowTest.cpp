#include "settings/ui/PrefU.h"

#include "platform/core/StoreLayout.h"
#include "settings/ui/FontColor.h"
#include "tests/support/AccessLetters.h"
#include "tests/support/KeyboardWalk.h"
#include "tests/support/QtPrint.h"
#include "tests/support/fakes/FakeAlarmServices.h"
#include "tests/support/fakes/FakeAutostart.h"
#include "tests/support/fakes/FakeDialogs.h"
#include "tests/support/fakes/MemoryStore.h"
#include "tests/support/fakes/RecordingBoxes.h"
#include "widgets/SpinEdit.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace zor {
namespace {

// The main window as load and save see it; readProp loads the running settings
// like the real one.
class RecordingMain final : public settings::MainWindowLink {
public:
    std::int32_t lookAheadDays() const override { return lookAhead; }
    void setLookAheadDays(std::int32_t days) override
    {
        lookAhead = days;
        calls.push_back("setLookAheadDays " + std::to_string(days));
    }
    void readEvents() override { calls.emplace_back("readEvents"); }
    void readProp() override
    {
        calls.emplace_back("readProp");
        if (running)
            running->load();
    }
    void clearBirthPane() override { calls.emplace_back("clearBirthPane"); }
    void setTrayNoClose(bool on) override { calls.push_back(std::string("setTrayNoClose ") + (on ? "1" : "0")); }

    bool called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }

    std::int32_t lookAhead = 0;
    std::vector<std::string> calls;
    settings::RunningSettings* running = nullptr;
};

// Dialogs whose font dialog is a real window of the program that takes the
// focus while it is open, as the platform's dialog does.
class WindowedFontDialog final : public Dialogs {
public:
    std::optional<QString> openFile(QWidget*, const FileDialogOptions&) override { return std::nullopt; }
    std::optional<QString> saveFile(QWidget*, const FileDialogOptions&) override { return std::nullopt; }
    std::optional<FontChoice> chooseFont(QWidget*, const QFont& initial, const QColor& color) override
    {
        window.show();
        window.activateWindow();
        wasActive = QTest::qWaitForWindowActive(&window);
        window.hide();
        QFont chosen = initial;
        chosen.setPointSize(initial.pointSize() + 4);
        return FontChoice{chosen, color};
    }
    std::optional<QColor> chooseColor(QWidget*, const QColor&) override { return std::nullopt; }

    QWidget window;
    bool wasActive = false;
};

class PrefWindow : public ::testing::Test {
protected:
    PrefWindow()
    {
        main.running = &running;
        // The start-up load, before the window is made.
        running.load();
        main.calls.clear();
        pref = std::make_unique<TfmPref>(running, nullptr);
    }

    template <typename W>
    W* child(const char* name) const
    {
        auto* w = pref->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QCheckBox* check(const char* name) const { return child<QCheckBox>(name); }
    SpinEdit* spin() const { return child<SpinEdit>("SpinEdit1"); }
    void click(const char* name) const { child<QPushButton>(name)->click(); }

    static bool activate(QWidget* w)
    {
        w->show();
        w->activateWindow();
        const bool active = QTest::qWaitForWindowActive(w);
        QCoreApplication::processEvents(); // what a showing leaves queued
        return active;
    }
    bool showPref() const { return activate(pref.get()); }

    std::optional<std::string> stored(const std::string& name)
    {
        const auto v = store.value(settings::AppKey, name);
        return v ? std::optional<std::string>(v->data) : std::nullopt;
    }
    bool wroteAnything() const
    {
        return std::any_of(store.log.begin(), store.log.end(), [](const std::string& s) { return s.starts_with("set "); });
    }

    fakes::MemoryStore store;
    fakes::FakeAutostart autostart;
    fakes::RecordingBoxes boxes;
    fakes::FakeDialogs dialogs;
    ScopedInstall<Boxes> boxesGuard{boxes};
    ScopedInstall<Dialogs> dialogsGuard{dialogs};
    RecordingMain main;
    fakes::FakeAlarmServices alarmServices;
    Services services{store, autostart, alarmServices, "/opt/zoryanka/bin/zoryanka", "/opt/zoryanka/bin",
                      "/opt/zoryanka/bin"};
    settings::RunningSettings running{main, services};
    QWidget other; // another window of the program
    std::unique_ptr<TfmPref> pref;
};

TEST_F(PrefWindow, ControlsCaptionsAndFrame)
{
    struct Case {
        const char* name;
        const char* caption;
    };
    const Case cases[] = {
        {"cbxAutoRun", "Автозапуск"},
        {"cbxNoClose", "Скрывать в tray при закрытии"},
        {"cbxNoImen", "Не показывать именины"},
        {"cbxNotify", "Напоминать о событиях на сегодня"},
        {"cbxShowMissed", "Показывать пропущенные будильники"},
        {"Label1", "Напоминать за"},
        {"Label2", "дней"},
        {"btnFont", "Шрифт"},
        {"btnColor", "Цвет"},
        {"btnOk", "OK"},
        {"btnCancel", "Отмена"},
        {"btnApply", "Применить"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* w = child<QWidget>(c.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(testing::shownCaption(w->property("text").toString()), QString::fromUtf8(c.caption));
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            EXPECT_FALSE(b->autoDefault());
            EXPECT_FALSE(b->isDefault());
        }
    }
    EXPECT_NE(spin(), nullptr);
    EXPECT_EQ(pref->windowTitle(), QStringLiteral("Настройки"));
    EXPECT_EQ(pref->minimumSize(), QSize(303, 244));
    EXPECT_EQ(pref->maximumSize(), QSize(303, 244));
    EXPECT_FALSE(pref->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(pref->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(pref->font().pointSize(), 8);
    EXPECT_EQ(pref->autoRunName(), QStringLiteral("Quill"));
}

TEST_F(PrefWindow, IsTheProgramsPreferencesWindowWhileItLives)
{
    EXPECT_EQ(fmPref, pref.get());
    pref.reset();
    EXPECT_EQ(fmPref, nullptr);
}

// Made after the start-up load, the window stands as loaded before any
// showing: its controls, the font dialog's preset, and what Apply saves.
TEST_F(PrefWindow, MadeAfterTheLoadItHoldsWhatIsInForce)
{
    const std::pair<const char*, const char*> values[] = {{"NoClose", "0"},    {"NoImen", "1"}, {"Notify", "0"},
                                                          {"ShowMissed", "0"}, {"days", "12"},  {"FontSize", "14"}};
    for (const auto& [name, value] : values)
        store.putText(settings::AppKey, name, value);
    autostart.entry = services.executable;
    running.load();
    pref.reset();
    pref = std::make_unique<TfmPref>(running, nullptr);

    const std::pair<const char*, bool> checks[] = {{"cbxAutoRun", true},
                                                   {"cbxNoClose", false},
                                                   {"cbxNoImen", true},
                                                   {"cbxNotify", false},
                                                   {"cbxShowMissed", false}};
    for (const auto& [name, on] : checks)
        EXPECT_EQ(check(name)->isChecked(), on) << name;
    EXPECT_EQ(spin()->text(), QStringLiteral("12"));
    click("btnFont"); // an empty answer queue cancels
    ASSERT_EQ(dialogs.fontInitial.size(), 1u);
    EXPECT_EQ(dialogs.fontInitial[0].pointSize(), 14);

    click("btnApply");
    for (const auto& [name, value] : values)
        EXPECT_EQ(stored(name), value) << name;
    EXPECT_EQ(autostart.entry, services.executable);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(PrefWindow, TabGoesThroughTheControlsTopToBottomAndEachIsNamed)
{
    ASSERT_TRUE(showPref());
    const char* order[] = {"cbxAutoRun", "cbxNoClose", "cbxNoImen", "cbxNotify", "cbxShowMissed", "SpinEdit1",
                           "btnFont", "btnColor", "btnOk", "btnCancel", "btnApply"};
    child<QWidget>(order[0])->setFocus(Qt::OtherFocusReason);
    const testing::TabWalk walk = testing::walkTab(pref.get());
    EXPECT_TRUE(walk.closed);
    EXPECT_TRUE(walk.neededCtrlTab.isEmpty());
    ASSERT_EQ(walk.stops.size(), std::size(order));
    for (std::size_t i = 0; i < std::size(order); ++i) {
        SCOPED_TRACE(order[i]);
        QWidget* expected = child<QWidget>(order[i]);
        // The spin field hands its focus to its line edit.
        EXPECT_TRUE(walk.stops[i] == expected || expected->isAncestorOf(walk.stops[i]))
            << walk.stops[i]->objectName().toStdString();
    }
    EXPECT_EQ(testing::silentControls(pref.get()), QStringList());
    // Alt+S and Ctrl+Alt+R are the window's shortcuts: no letter stands for the same keys.
    EXPECT_EQ(testing::accessLetterFaults(testing::controlCaptions(pref.get())), QStringList());
    for (const QString& caption : testing::controlCaptions(pref.get()))
        EXPECT_NE(testing::accessLetter(caption), QChar(u'ы')) << caption.toStdString();
}

TEST_F(PrefWindow, TheSpinFieldIsReadOutByItsLabelWithTheNumberItShows)
{
    store.putText(settings::AppKey, "days", "20");
    pref->LoadFromRegistryExecute();
    const auto expectRead = [](QObject* object, const QVariant& value) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(object);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::SpinBox);
        EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Напоминать за"));
        QAccessibleValueInterface* v = a->valueInterface();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->currentValue(), value);
        EXPECT_EQ(v->minimumValue().toLongLong(), -2147483648LL);
        EXPECT_EQ(v->maximumValue().toLongLong(), 2147483647LL);
    };
    {
        SCOPED_TRACE("before the spin box is made");
        expectRead(spin(), 20);
        EXPECT_TRUE(pref->findChildren<QLineEdit*>().isEmpty());
    }
    ASSERT_TRUE(showPref());
    auto* box = spin()->findChild<QAbstractSpinBox*>();
    ASSERT_NE(box, nullptr);
    {
        SCOPED_TRACE("the spin box");
        expectRead(box, 20);
        QTest::keyClick(box, Qt::Key_Up);
        expectRead(box, 21);
        spin()->setText(QStringLiteral("много"));
        expectRead(box, QVariant());
    }
    EXPECT_EQ(child<QLabel>("Label1")->buddy(), spin());
}

TEST_F(PrefWindow, RegistryActionsAndTheirShortcuts)
{
    struct Case {
        QAction* action;
        const char* name;
        const char* caption;
        QKeySequence shortcut;
    };
    const Case cases[] = {
        {pref->actWriteToRegistry(), "WriteToRegistry", "Применить", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R)},
        {pref->actLoadFromRegistry(), "LoadFromRegistry", "LoadFromRegistry", QKeySequence(Qt::ALT | Qt::Key_S)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.action, nullptr);
        EXPECT_EQ(c.action->objectName(), QString::fromLatin1(c.name));
        EXPECT_EQ(c.action->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(c.action->shortcut(), c.shortcut);
        EXPECT_EQ(c.action->shortcutContext(), Qt::WindowShortcut);
        EXPECT_EQ(c.action->property("category").toString(), QStringLiteral("registry"));
        EXPECT_TRUE(pref->actions().contains(c.action));
    }

    ASSERT_TRUE(showPref());
    spin()->setText(QStringLiteral("99"));
    QTest::keyClick(pref.get(), Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(stored("days"), "99");
    spin()->setText(QStringLiteral("55"));
    QTest::keyClick(pref.get(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(spin()->text(), QStringLiteral("99"));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(PrefWindow, BoxesOnByDefaultAreStoredAndLoaded)
{
    struct Case {
        const char* box;
        const char* value;
        bool settings::AppSettings::*field;
    };
    const Case cases[] = {
        {"cbxNotify", "Notify", &settings::AppSettings::Notify},
        {"cbxShowMissed", "ShowMissed", &settings::AppSettings::ShowMissed},
    };
    ASSERT_TRUE(showPref());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        ASSERT_TRUE(check(c.box)->isChecked());
        ASSERT_TRUE(running.appSettings().*c.field);
        check(c.box)->setChecked(false);
        click("btnApply");
        EXPECT_EQ(stored(c.value), "0");
        EXPECT_FALSE(running.appSettings().*c.field);

        store.putText(settings::AppKey, c.value, "1");
        QTest::keyClick(pref.get(), Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(check(c.box)->isChecked());
        EXPECT_TRUE(running.appSettings().*c.field);
    }
}

TEST_F(PrefWindow, CancelKeepsEditsUntilTheNextShowingReloads)
{
    ASSERT_TRUE(showPref());
    ASSERT_TRUE(check("cbxNoClose")->isChecked());
    check("cbxNoClose")->setChecked(false);
    click("btnCancel");
    EXPECT_FALSE(pref->isVisible());
    EXPECT_FALSE(check("cbxNoClose")->isChecked());
    EXPECT_FALSE(wroteAnything());

    ASSERT_TRUE(showPref());
    EXPECT_TRUE(check("cbxNoClose")->isChecked());
}

// Loaded at start-up but not shown, the window makes no line edit (which
// would lay its text out); shown, the spin field holds the loaded text and
// fills the place the form gives it.
TEST_F(PrefWindow, TheSpinFieldIsMadeAtTheFirstShowingWithTheLoadedText)
{
    store.putText(settings::AppKey, "days", "12");
    pref->LoadFromRegistryExecute();
    EXPECT_EQ(spin()->text(), QStringLiteral("12"));
    EXPECT_TRUE(pref->findChildren<QLineEdit*>().isEmpty());
    ASSERT_TRUE(showPref());
    auto* edit = spin()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    auto* box = spin()->findChild<QAbstractSpinBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->geometry(), spin()->rect());
    EXPECT_EQ(spin()->size(), QSize(65, 22));
}

TEST_F(PrefWindow, ReturningFromAnotherWindowOfTheProgramReloads)
{
    // A value stored after the start-up load: the first showing loads it.
    store.putText(settings::AppKey, "days", "15");
    ASSERT_TRUE(showPref());
    EXPECT_EQ(spin()->text(), QStringLiteral("15"));
    EXPECT_TRUE(main.called("setLookAheadDays 15"));

    spin()->setText(QStringLiteral("3"));
    ASSERT_TRUE(activate(&other));
    EXPECT_EQ(spin()->text(), QStringLiteral("3")); // leaving does not load
    ASSERT_TRUE(activate(pref.get()));
    EXPECT_EQ(spin()->text(), QStringLiteral("15"));
}

TEST_F(PrefWindow, ReturningFromAnotherApplicationDoesNotReload)
{
    ASSERT_TRUE(showPref());
    spin()->setText(QStringLiteral("3"));
    // The program loses the focus to another application and gets it back.
    Q_EMIT qGuiApp->focusWindowChanged(nullptr);
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(pref.get(), &activate);
    EXPECT_EQ(spin()->text(), QStringLiteral("3"));
}

TEST_F(PrefWindow, ClosingItsOwnFontDialogDoesNotReload)
{
    WindowedFontDialog windowed;
    ScopedInstall<Dialogs> guard(windowed);
    ASSERT_TRUE(showPref());
    spin()->setText(QStringLiteral("3"));
    click("btnFont");
    ASSERT_TRUE(windowed.wasActive);
    ASSERT_TRUE(activate(pref.get()));
    EXPECT_EQ(spin()->text(), QStringLiteral("3"));
    EXPECT_EQ(running.workingFont().pointSize(), 12);
}

TEST_F(PrefWindow, ConfirmedFontIsTheWorkingFontUntilTheNextLoad)
{
    QFont chosen(QStringLiteral("Liberation Serif"), 14);
    chosen.setBold(true);
    dialogs.fontAnswers.push_back(Dialogs::FontChoice{chosen, QColor(0, 0, 255)});
    ASSERT_TRUE(showPref());
    click("btnFont");

    // The dialog opened with the stored font and its colour.
    ASSERT_EQ(dialogs.fontInitial.size(), 1u);
    EXPECT_EQ(dialogs.fontInitial[0].family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(dialogs.fontInitial[0].pointSize(), 8);
    EXPECT_EQ(dialogs.fontColorInitial[0], QColor(0, 0, 0));

    const auto check = [&] {
        EXPECT_EQ(running.workingFont().family(), QStringLiteral("Liberation Serif"));
        EXPECT_EQ(running.workingFont().pointSize(), 14);
        EXPECT_TRUE(running.workingFont().bold());
        EXPECT_EQ(running.workingFontColor(), QColor(0, 0, 255));
        EXPECT_EQ(running.appSettings().font->color, 0x00FF0000);
    };
    check();
    click("btnCancel");
    check();
    EXPECT_FALSE(wroteAnything());

    ASSERT_TRUE(showPref());
    EXPECT_EQ(running.workingFont().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(running.workingFont().pointSize(), 8);
    EXPECT_FALSE(running.workingFont().bold());
    EXPECT_EQ(running.workingFontColor(), QColor(0, 0, 0));
}

TEST_F(PrefWindow, CancelledFontDialogChangesNothing)
{
    ASSERT_TRUE(showPref());
    const settings::WorkingFont before = *running.appSettings().font;
    click("btnFont"); // an empty answer queue cancels
    click("btnFont");
    ASSERT_EQ(dialogs.fontInitial.size(), 2u);
    EXPECT_EQ(*running.appSettings().font, before);
    EXPECT_EQ(dialogs.fontInitial[1], dialogs.fontInitial[0]);
    EXPECT_FALSE(wroteAnything());
}

TEST_F(PrefWindow, ConfirmedColourIsTheBackgroundAtOnce)
{
    dialogs.colorAnswers.push_back(QColor(0x40, 0x80, 0xFF));
    ASSERT_TRUE(showPref());
    click("btnColor");
    ASSERT_EQ(dialogs.colorInitial.size(), 1u);
    // The stored system colour is offered as the plain colour it shows as.
    EXPECT_EQ(dialogs.colorInitial[0], settings::toQColor(settings::clBtnHighlight, QApplication::palette(), QPalette::Base));
    EXPECT_EQ(running.appSettings().Color, 0x00FF8040);
    EXPECT_EQ(running.backgroundColor(), QColor(0x40, 0x80, 0xFF));
    EXPECT_FALSE(wroteAnything());

    click("btnApply");
    EXPECT_EQ(stored("Color"), "$00FF8040");
}

TEST_F(PrefWindow, ApplySavesAppliesAndStaysOpen)
{
    ASSERT_TRUE(showPref());
    spin()->setText(QStringLiteral("7"));
    click("btnApply");
    EXPECT_EQ(stored("days"), "7");
    EXPECT_EQ(main.lookAhead, 7);
    EXPECT_TRUE(main.called("setLookAheadDays 7"));
    EXPECT_TRUE(main.called("readProp"));
    ASSERT_FALSE(main.calls.empty());
    EXPECT_EQ(main.calls.back(), "readEvents");
    EXPECT_TRUE(pref->isVisible());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(PrefWindow, OkWritesOrRemovesTheAutostartEntry)
{
    ASSERT_TRUE(showPref());
    check("cbxAutoRun")->setChecked(true);
    click("btnOk");
    EXPECT_EQ(autostart.entry, services.executable);
    EXPECT_FALSE(pref->isVisible());

    ASSERT_TRUE(showPref());
    ASSERT_TRUE(check("cbxAutoRun")->isChecked());
    check("cbxAutoRun")->setChecked(false);
    click("btnOk");
    EXPECT_FALSE(autostart.entry.has_value());
    EXPECT_FALSE(pref->isVisible());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(PrefWindow, UnderlineLastsTheRunButIsNotStored)
{
    QFont chosen(QStringLiteral("DejaVu Sans"), 10);
    chosen.setUnderline(true);
    dialogs.fontAnswers.push_back(Dialogs::FontChoice{chosen, QColor(0, 0, 0)});
    ASSERT_TRUE(showPref());
    click("btnFont");
    click("btnApply");
    EXPECT_TRUE(running.workingFont().underline());
    EXPECT_EQ(stored("FontName"), "DejaVu Sans");

    // The next start loads the same store afresh.
    RecordingMain nextMain;
    settings::RunningSettings next(nextMain, services);
    next.load();
    EXPECT_EQ(next.workingFont().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_FALSE(next.workingFont().underline());
}

TEST_F(PrefWindow, SpinTextThatIsNoNumberSavesAsZero)
{
    ASSERT_TRUE(showPref());
    spin()->setText(QStringLiteral("-"));
    click("btnApply");
    EXPECT_EQ(stored("days"), "0");
    EXPECT_EQ(spin()->text(), QStringLiteral("0"));
    EXPECT_EQ(main.lookAhead, 0);
}

TEST_F(PrefWindow, FailedOkShowsTheErrorAndStaysOpen)
{
    store.failSetValue("days");
    ASSERT_TRUE(showPref());
    click("btnOk");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, fakes::BoxRecord::Kind::Error);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Failed to set data for 'days'"));
    EXPECT_TRUE(pref->isVisible());
    EXPECT_FALSE(main.called("readProp"));
}

TEST_F(PrefWindow, EnterAndEscapeDoNothing)
{
    ASSERT_TRUE(showPref());
    for (const char* name : {"btnOk", "btnCancel", "SpinEdit1"}) {
        SCOPED_TRACE(name);
        child<QWidget>(name)->setFocus(Qt::OtherFocusReason);
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(QApplication::focusWidget(), key);
            ASSERT_TRUE(pref->isVisible()) << key;
        }
    }
    EXPECT_FALSE(wroteAnything());
}

} // namespace
} // namespace zor
