// The alarm list, the editor and today's alarms, driven through their
// controls against Bud.dat in a folder of their own.
#include "alarms/core/AlarmFile.h"
#include "alarms/ui/BudEdtU.h"
#include "alarms/ui/BudU.h"
#include "alarms/ui/TodayEventsU.h"
#include "platform/core/Cp1251.h"
#include "platform/core/TextFile.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/OddFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/fakes/FakeClock.h"
#include "tests/support/fakes/FakeDialogs.h"
#include "tests/support/fakes/RecordingBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <unistd.h>

using namespace zor;
using alarms::AlarmRecord;
using fakes::BoxRecord;
using fakes::FakeClock;
using ::testing::HasSubstr;

namespace {

std::string cp(const std::string& utf8) { return cp1251::fromUtf8(utf8).bytes; }

std::string raw(const std::string& timeDays, const std::string& msg = "", bool shutDown = false)
{
    return alarms::encodeAlarm({timeDays, cp(msg), "", "", shutDown});
}

class AlarmWindows : public ::testing::Test {
protected:
    ~AlarmWindows() override
    {
        delete fmBud; // the editor with it
        std::filesystem::current_path(startDir);
    }

    std::filesystem::path file() const { return alarms::alarmFilePath(dir.path()); }
    void writeFile(const std::string& bytes) { test::writeAll(file(), bytes); }
    std::string fileBytes() const { return test::readAll(file()); }

    TfmBud& list()
    {
        if (!fmBud)
            new TfmBud(dir.path(), nullptr);
        return *fmBud;
    }
    TfmBud& openList()
    {
        list().show();
        return *fmBud;
    }
    template <class W>
    W* editorControl(const char* name) const
    {
        return fmBudEdt->findChild<W*>(QString::fromLatin1(name));
    }
    template <class W>
    W* listControl(const char* name) const
    {
        return fmBud->findChild<W*>(QString::fromLatin1(name));
    }
    void click(const char* name) { listControl<QPushButton>(name)->click(); }
    void clickEditor(const char* name) { editorControl<QPushButton>(name)->click(); }

    // Fills the open editor as a user would and presses OK.
    void enter(const QString& h, const QString& m, const QString& s, std::initializer_list<int> days,
               const QString& msg)
    {
        editorControl<QComboBox>("cbxHours")->setCurrentText(h);
        editorControl<QComboBox>("cbxMin")->setCurrentText(m);
        editorControl<QComboBox>("cbxSec")->setCurrentText(s);
        for (int d : days)
            editorControl<QListWidget>("chklstWeekdays")->item(d)->setCheckState(Qt::Checked);
        editorControl<QLineEdit>("edtMsg")->setText(msg);
        clickEditor("btnOk");
    }
    void addAlarm(const char* timeText, std::initializer_list<int> days, const QString& msg)
    {
        const QString time = QString::fromUtf8(timeText);
        click("btnAdd");
        enter(time.mid(0, 2), time.mid(3, 2), time.mid(6, 2), days, msg);
    }
    bool closeList() { return fmBud->close(); }

    QStringList boxTexts() const { return boxes.texts(); }

    std::filesystem::path startDir = std::filesystem::current_path();
    test::TempDir dir;
    fakes::RecordingBoxes boxes;
    ScopedInstall<Boxes> boxesGuard{boxes};
    fakes::FakeDialogs dialogs;
    ScopedInstall<Dialogs> dialogsGuard{dialogs};
    FakeClock fakeClock{FakeClock::at(2026, 12, 20, 10, 0, 0)}; // a Sunday
    ScopedInstall<Clock> clockGuard{fakeClock};
};

} // namespace

TEST_F(AlarmWindows, TheListShowsEveryAlarmAndOneEmptyRow)
{
    TfmBud& w = openList();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Будильники"));
    EXPECT_EQ(w.RowCount(), 2) << "no Bud.dat: the title row and one empty row";
    QTableWidget* grid = w.StringGrid1();
    EXPECT_EQ(grid->horizontalHeaderItem(4)->text(), QStringLiteral("Выключить компьютер"));
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    // Edit and Delete on the empty row.
    click("btnEdt");
    click("btnDel");
    EXPECT_EQ(boxTexts(), (QStringList{QStringLiteral("Выберите существующий будильник!"), QStringLiteral("Выберите существующий будильник!")}));
    EXPECT_EQ(fmBudEdt, nullptr);
    ASSERT_TRUE(closeList());

    writeFile(raw("07:30:00  01234", "Подъём", true) + raw("09:00:00  56"));
    openList();
    ASSERT_EQ(w.RowCount(), 4);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("07:30:00  01234"));
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("Подъём"));
    EXPECT_EQ(grid->item(0, 4)->text(), QStringLiteral("+"));
    EXPECT_EQ(grid->item(1, 4)->text(), QStringLiteral("-"));
    EXPECT_TRUE(w.rowCells(3)[0].empty());
}

TEST_F(AlarmWindows, AddedAlarmsAreSavedInOrderBelowTheOldOnesAndDeletionKeepsTheRest)
{
    const std::string old = raw("06:00:00  0", "старый");
    writeFile(old);
    openList();
    addAlarm("07:00:00", {0}, QStringLiteral("первый"));
    EXPECT_EQ(fmBudEdt->windowTitle(), QStringLiteral("Добавление будильника"));
    addAlarm("08:00:00", {1}, QStringLiteral("второй"));
    addAlarm("09:00:00", {2}, QStringLiteral("третий"));
    // Cancel adds nothing.
    click("btnAdd");
    clickEditor("btnCancel");
    EXPECT_EQ(fmBud->RowCount(), 6);
    ASSERT_TRUE(closeList());
    const std::string a = raw("07:00:00  0", "первый"), b = raw("08:00:00  1", "второй"), c = raw("09:00:00  2", "третий");
    EXPECT_EQ(fileBytes(), old + a + b + c);

    openList();
    fmBud->selectRow(2);
    boxes.answers = {Answer::No};
    click("btnDel");
    EXPECT_EQ(fmBud->RowCount(), 6) << "No keeps every alarm";
    boxes.answers = {Answer::Yes};
    click("btnDel");
    EXPECT_EQ(boxes.shown.back().text, QStringLiteral("Вы действительно хотите удалить этот элемент?"));
    ASSERT_TRUE(closeList());
    EXPECT_EQ(fileBytes(), old + b + c);
}

TEST_F(AlarmWindows, ClosingWithoutAChangeRewritesTheSameBytes)
{
    // A record written elsewhere: TimeDays fills its field with no terminator,
    // garbage after a terminator, a shutdown byte of 7.
    std::string odd = raw("07:30:00  01234", "Подъём");
    std::memcpy(odd.data(), "07:30:00  0123456 и ещё что-то там", 35);
    std::memcpy(odd.data() + 60, "junk", 4);
    odd[alarms::ShutDownOffset] = '\7';
    const std::string bytes = odd + raw("09:00:00  56", "чай");
    writeFile(bytes);
    openList();
    ASSERT_TRUE(closeList());
    EXPECT_EQ(fileBytes(), bytes);
    EXPECT_TRUE(boxes.shown.empty());

    // Editing the second row leaves the first as it was read.
    openList();
    fmBud->selectRow(2);
    click("btnEdt");
    editorControl<QLineEdit>("edtMsg")->setText(QStringLiteral("кофе"));
    clickEditor("btnOk");
    ASSERT_TRUE(closeList());
    EXPECT_EQ(fileBytes(), odd + raw("09:00:00  56", "кофе"));
}

TEST_F(AlarmWindows, TheEditorLoadsARowAndStoresWhatItsBoxesSay)
{
    writeFile(alarms::encodeAlarm({"08:15:30  06", "", cp("/bin/программа"), "", true}));
    openList();
    fmBud->selectRow(1);
    click("btnEdt");
    ASSERT_NE(fmBudEdt, nullptr);
    EXPECT_EQ(fmBudEdt->windowTitle(), QStringLiteral("Правка будильника"));
    auto* days = editorControl<QListWidget>("chklstWeekdays");
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(days->item(d)->checkState() == Qt::Checked, d == 0 || d == 6) << d;
    EXPECT_EQ(editorControl<QComboBox>("cbxHours")->currentText(), QStringLiteral("08"));
    EXPECT_EQ(editorControl<QComboBox>("cbxSec")->currentText(), QStringLiteral("30"));
    EXPECT_FALSE(editorControl<QCheckBox>("cbxMessage")->isChecked());
    EXPECT_FALSE(editorControl<QLineEdit>("edtMsg")->isEnabled());
    EXPECT_TRUE(editorControl<QLineEdit>("edtRun")->isEnabled());
    EXPECT_EQ(editorControl<QLineEdit>("edtRun")->text(), QStringLiteral("/bin/программа"));
    EXPECT_TRUE(editorControl<QCheckBox>("cbxShutDown")->isChecked());

    // "Каждый день"; a message typed with its box unchecked is not stored;
    // a chosen sound file goes into its field even while it is disabled.
    clickEditor("btnEveryDay");
    editorControl<QLineEdit>("edtMsg")->setText(QStringLiteral("не сохраняется"));
    const std::string wav = (dir.path() / "звонок.wav").string();
    test::writeAll(wav, "RIFF");
    dialogs.openAnswers = {QString::fromStdString(wav), QStringLiteral("/nowhere/нет.wav")};
    clickEditor("btnBrowseWav");
    clickEditor("btnBrowseRun");
    EXPECT_EQ(editorControl<QLineEdit>("edtWav")->text().toStdString(), wav);
    EXPECT_EQ(editorControl<QLineEdit>("edtRun")->text(), QStringLiteral("/bin/программа")) << "a file that is not there";
    EXPECT_FALSE(editorControl<QCheckBox>("cbxSound")->isChecked());
    EXPECT_TRUE(dialogs.openCalls.at(0).filter.isEmpty());
    EXPECT_TRUE(dialogs.openCalls.at(0).title.isEmpty());
    clickEditor("btnOk");
    EXPECT_EQ(fmBud->rowCells(1), (alarms::AlarmCells{"08:15:30  0123456", "", "/bin/программа", "", "+"}));

    // A new alarm starts afresh.
    click("btnAdd");
    EXPECT_EQ(editorControl<QComboBox>("cbxHours")->currentText(), QStringLiteral("00"));
    EXPECT_TRUE(editorControl<QCheckBox>("cbxMessage")->isChecked());
    EXPECT_TRUE(editorControl<QLineEdit>("edtMsg")->text().isEmpty());
    EXPECT_FALSE(editorControl<QLineEdit>("edtRun")->isEnabled());
    EXPECT_EQ(days->item(0)->checkState(), Qt::Unchecked);
    // OK without a day.
    clickEditor("btnOk");
    EXPECT_EQ(boxes.shown.back().text, QStringLiteral("Не отмечен ни один день.\nОтметьте хотя бы один."));
    EXPECT_TRUE(fmBudEdt->isVisible());
    EXPECT_EQ(fmBud->RowCount(), 3);
}

TEST_F(AlarmWindows, TextsThatDoNotFitAreRefusedByOkAndNothingIsLost)
{
    openList();
    addAlarm("07:00:00", {0}, QString(100, QChar(u'ж')));
    EXPECT_THAT(boxes.shown.back().text.toStdString(), HasSubstr("«Сообщение» длиннее 99 знаков"));
    EXPECT_TRUE(fmBudEdt->isVisible());
    editorControl<QLineEdit>("edtMsg")->setText(QStringLiteral("снег ❄"));
    clickEditor("btnOk");
    EXPECT_THAT(boxes.shown.back().text.toStdString(), HasSubstr("«❄»"));
    EXPECT_EQ(boxes.shown.back().kind, BoxRecord::Kind::Error);
    EXPECT_EQ(fmBud->RowCount(), 2);
    editorControl<QLineEdit>("edtMsg")->setText(QString(99, QChar(u'ж')));
    clickEditor("btnOk");
    EXPECT_FALSE(fmBudEdt->isVisible());
    ASSERT_TRUE(closeList());
    EXPECT_EQ(fileBytes(), raw("07:00:00  0", QString(99, QChar(u'ж')).toStdString()));
}

TEST_F(AlarmWindows, AFailedSaveOffersAWayOutAndNeverKeepsTheWindowOpen)
{
    const std::string alarm = raw("07:00:00  0", "важное");
    const std::filesystem::path elsewhere = dir.path() / "копия.dat";
    struct Case {
        const char* name;
        std::deque<SaveFailedChoice> answers;
        bool closes; // at the first close
        std::string budDat; // what Bud.dat then holds; empty while it is a folder
    } cases[] = {
        {"back to the window", {SaveFailedChoice::Cancel}, false, ""},
        {"retry once the folder is gone", {SaveFailedChoice::Retry}, true, alarm},
        {"another file", {SaveFailedChoice::SaveElsewhere}, true, ""},
        {"close without saving", {}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openList();
        std::filesystem::create_directory(file()); // Bud.dat cannot be written
        addAlarm("07:00:00", {0}, QStringLiteral("важное"));
        // «ОК» could not write it: said at once, and the close tries again.
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].kind, BoxRecord::Kind::Error);
        EXPECT_THAT(boxes.shown[0].text.toStdString(), HasSubstr("не записано"));
        EXPECT_THAT(boxes.shown[0].text.toStdString(), HasSubstr(file().string()));
        EXPECT_FALSE(fmBudEdt->isVisible());
        EXPECT_TRUE(fmBud->hasUnsavedChanges());

        boxes.saveAnswers = c.answers;
        dialogs.saveAnswers = {QString::fromStdString(elsewhere.string())};
        boxes.onShow = [&](const BoxRecord& r) {
            if (r.kind == BoxRecord::Kind::SaveFailed && c.answers == std::deque{SaveFailedChoice::Retry})
                std::filesystem::remove(file());
        };
        EXPECT_EQ(closeList(), c.closes);
        boxes.onShow = nullptr;
        EXPECT_EQ(fmBud->isVisible(), !c.closes);
        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_EQ(boxes.shown[1].kind, BoxRecord::Kind::SaveFailed);
        EXPECT_THAT(boxes.shown[1].text.toStdString(), HasSubstr("«07:00:00  0 — важное»")) << "what is lost";
        EXPECT_TRUE(boxes.offeredElsewhere.at(0));
        if (c.budDat.empty()) {
            EXPECT_TRUE(std::filesystem::is_directory(file()));
        } else {
            EXPECT_EQ(fileBytes(), c.budDat);
        }
        EXPECT_EQ(std::filesystem::exists(elsewhere), c.answers == std::deque{SaveFailedChoice::SaveElsewhere});
        if (std::filesystem::exists(elsewhere)) {
            EXPECT_EQ(test::readAll(elsewhere), alarm);
        }
        if (!c.closes) {
            EXPECT_EQ(fmBud->RowCount(), 3) << "the alarm is still there to save";
            std::filesystem::remove(file());
            EXPECT_TRUE(closeList());
            EXPECT_EQ(fileBytes(), alarm);
        }

        delete fmBud;
        std::filesystem::remove_all(file());
        std::filesystem::remove_all(elsewhere);
        boxes.shown.clear();
        boxes.offeredElsewhere.clear();
    }
}

// The session ending without leave to ask: one try to write, and no box.
TEST_F(AlarmWindows, AtASessionEndWithoutLeaveToAskAFailedSaveShowsNothing)
{
    openList();
    std::filesystem::create_directory(file());
    addAlarm("07:00:00", {0}, QStringLiteral("важное"));
    boxes.shown.clear();
    fmBud->saveAtEnd(false);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(std::filesystem::is_directory(file()));
    // With the folder gone the same end writes the alarm.
    std::filesystem::remove(file());
    fmBud->saveAtEnd(false);
    EXPECT_EQ(fileBytes(), raw("07:00:00  0", "важное"));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(AlarmWindows, AReadOnlyBudDatIsLeftAsItWasAndTheCloseStillCloses)
{
    const std::string bytes = raw("06:00:00  0", "старый");
    writeFile(bytes);
    std::filesystem::permissions(file(), std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    // No change: nothing to write, nothing to say.
    openList();
    EXPECT_TRUE(closeList());
    EXPECT_TRUE(boxes.shown.empty());

    openList();
    addAlarm("07:00:00", {0}, QStringLiteral("новый"));
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_THAT(boxes.shown.back().text.toStdString(), HasSubstr("только для чтения"));
    EXPECT_TRUE(closeList()) << "closed without saving, the default answer here";
    EXPECT_EQ(boxes.shown.back().kind, BoxRecord::Kind::SaveFailed);
    EXPECT_EQ(fileBytes(), bytes);
}

TEST_F(AlarmWindows, AnUnreadableBudDatShowsWhyAndIsNeverWritten)
{
    const std::string alarms = raw("06:00:00  0", "а") + raw("07:00:00  1", "б");
    // Only things inside the test's folder: a list that wrongly saved through
    // a link to /dev/zero would replace the system's device.
    std::vector<test::OddFile> cases;
    for (test::OddFile& odd : test::oddFiles())
        if (odd.name != "link to /dev/zero")
            cases.push_back(std::move(odd));
    cases.push_back({"link to a device node", test::linkTo(test::makeZeroDevice)});
    if (::geteuid() != 0) // root reads a file whatever its mode
        cases.push_back({"file without read permission", [&](const std::filesystem::path& p) {
                             test::writeAll(p, alarms);
                             std::filesystem::permissions(p, std::filesystem::perms::none);
                             return true;
                         }});
    for (const test::OddFile& odd : cases) {
        SCOPED_TRACE(odd.name);
        if (!odd.make(file()))
            continue;
        const std::filesystem::file_type before = std::filesystem::symlink_status(file()).type();
        TfmBud& w = openList();
        auto* state = listControl<QLabel>("lblState");
        EXPECT_TRUE(state->isVisible());
        EXPECT_THAT(state->text().toStdString(), HasSubstr("Файл «Bud.dat» не читается: "));
        EXPECT_THAT(state->text().toStdString(), HasSubstr("Будильники не будут изменены"));
        EXPECT_EQ(w.RowCount(), 2);
        for (const char* b : {"btnAdd", "btnEdt", "btnDel"})
            EXPECT_FALSE(listControl<QPushButton>(b)->isEnabled()) << b;
        Q_EMIT w.StringGrid1()->cellDoubleClicked(0, 0);
        EXPECT_EQ(fmBudEdt, nullptr);
        w.writeRow(w.RowCount() - 1, {"08:00:00  2", "в", "", "", "-"});
        EXPECT_EQ(w.RowCount(), 2);
        w.saveAtEnd();
        EXPECT_TRUE(closeList());
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(std::filesystem::symlink_status(file()).type(), before);
        if (before == std::filesystem::file_type::regular) {
            std::filesystem::permissions(file(), std::filesystem::perms::owner_read);
            EXPECT_EQ(fileBytes(), alarms);
        }
        delete fmBud;
        std::filesystem::remove_all(file());
        std::filesystem::remove_all(std::filesystem::path(file()) += ".target");
    }

    // Readable again: the list as ever.
    writeFile(alarms);
    openList();
    EXPECT_FALSE(listControl<QLabel>("lblState")->isVisible());
    EXPECT_EQ(fmBud->RowCount(), 4);
    EXPECT_TRUE(listControl<QPushButton>("btnAdd")->isEnabled());
    ASSERT_TRUE(closeList());

    // No Bud.dat at all: simply no alarms, and a close without change writes none.
    std::filesystem::remove(file());
    openList();
    EXPECT_FALSE(listControl<QLabel>("lblState")->isVisible());
    EXPECT_TRUE(listControl<QPushButton>("btnAdd")->isEnabled());
    ASSERT_TRUE(closeList());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file())));
}

// Bud.dat swapped for a link while the list is open: the alarms go to the
// file the link names only when the user agrees to write that very file.
TEST_F(AlarmWindows, BudDatSwappedForALinkIsWrittenOnlyToTheFileTheQuestionNames)
{
    const std::string a = raw("06:00:00  0", "а"), theirs = raw("07:00:00  1", "чужой");
    writeFile(a);
    openList();
    const std::filesystem::path other = dir / "private.dat";
    test::writeAll(other, theirs);
    std::filesystem::remove(file());
    std::filesystem::create_symlink(other, file());
    const QString question = QString::fromStdString("Путь «" + file().string() + "» указывает на «"
                                                    + std::filesystem::canonical(other).string()
                                                    + "». Записать в этот файл?");

    boxes.answers = {Answer::No};
    addAlarm("10:00:00", {4}, QStringLiteral("новый"));
    EXPECT_EQ(test::readAll(other), theirs);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, question);
    EXPECT_EQ(boxes.shown[1].kind, BoxRecord::Kind::Error);

    boxes.shown.clear();
    boxes.answers = {Answer::Yes};
    ASSERT_TRUE(closeList());
    EXPECT_EQ(boxTexts(), QStringList{question});
    EXPECT_EQ(test::readAll(other), theirs + raw("10:00:00  4", "новый"));
    EXPECT_TRUE(std::filesystem::is_symlink(file()));

    // Refused at the change and at the close: a way out, and the file the
    // link names untouched.
    const FileIdentity before = identifyFile(other);
    openList();
    boxes.shown.clear();
    boxes.answers = {Answer::No, Answer::No};
    boxes.saveAnswers = {SaveFailedChoice::Discard};
    addAlarm("11:00:00", {5}, QStringLiteral("ещё"));
    EXPECT_TRUE(closeList());
    ASSERT_EQ(boxes.shown.size(), 4u);
    EXPECT_EQ(boxes.shown[2].text, question);
    EXPECT_EQ(boxes.shown[3].kind, BoxRecord::Kind::SaveFailed);
    EXPECT_EQ(identifyFile(other), before);
    EXPECT_TRUE(std::filesystem::is_symlink(file()));
}

TEST_F(AlarmWindows, AnotherProgramsRecordsSurviveTheUsersAddEditDeleteAndClose)
{
    const std::string a = raw("06:00:00  0", "а"), b = raw("07:00:00  1", "б");
    writeFile(a + b);
    openList();
    fmBud->selectRow(2);
    click("btnEdt");
    // Another program appends while the editor is open.
    const std::string c = raw("08:00:00  2", "другая программа");
    writeFile(a + b + c);
    editorControl<QLineEdit>("edtMsg")->setText(QStringLiteral("б2"));
    clickEditor("btnOk");
    const std::string b2 = raw("07:00:00  1", "б2");
    EXPECT_EQ(fileBytes(), a + b2 + c);
    EXPECT_EQ(fmBud->RowCount(), 5) << "the grid shows the other program's alarm too";

    const std::string d = raw("09:00:00  3", "ещё одна");
    writeFile(a + b2 + c + d);
    addAlarm("10:00:00", {4}, QStringLiteral("новый"));
    const std::string e = raw("10:00:00  4", "новый");
    EXPECT_EQ(fileBytes(), a + b2 + c + d + e);

    const std::string f = raw("11:00:00  5", "и ещё");
    writeFile(f + a + b2 + c + d + e);
    fmBud->selectRow(1); // a, shown before f came
    click("btnDel");
    EXPECT_EQ(fileBytes(), f + b2 + c + d + e);

    // The editor open at the close, one more record meanwhile: nothing of it is lost.
    fmBud->selectRow(1);
    click("btnEdt");
    const std::string g = raw("12:00:00  6", "последняя");
    writeFile(f + b2 + c + d + e + g);
    ASSERT_TRUE(closeList());
    EXPECT_EQ(fileBytes(), f + b2 + c + d + e + g);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, BoxRecord::Kind::Confirm);
}

TEST_F(AlarmWindows, ARecordAnotherProgramChangedUnderTheUsersChangeIsAskedAbout)
{
    const std::string a = raw("06:00:00  0", "а"), b = raw("07:00:00  1", "б");
    const std::string theirs = raw("07:00:00  1", "их"), c = raw("08:00:00  2", "в");
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        SCOPED_TRACE(answer == Answer::Yes ? "kept as a new alarm" : "dropped");
        writeFile(a + b);
        openList();
        fmBud->selectRow(2);
        click("btnEdt");
        writeFile(a + theirs + c);
        editorControl<QLineEdit>("edtMsg")->setText(QStringLiteral("мой"));
        boxes.answers = {answer};
        clickEditor("btnOk");
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].kind, BoxRecord::Kind::Confirm);
        EXPECT_THAT(boxes.shown[0].text.toStdString(), HasSubstr("«07:00:00  1 — б», который вы изменили"));
        EXPECT_EQ(fileBytes(), a + theirs + c + (answer == Answer::Yes ? raw("07:00:00  1", "мой") : ""));
        EXPECT_FALSE(fmBud->hasUnsavedChanges());
        ASSERT_TRUE(closeList());
        boxes.shown.clear();
    }

    // A deletion whose record another program changed while the user was asked.
    writeFile(a + b);
    openList();
    fmBud->selectRow(2);
    boxes.onShow = [&](const BoxRecord& r) {
        if (r.kind == BoxRecord::Kind::Confirm)
            writeFile(a + theirs);
    };
    click("btnDel");
    boxes.onShow = nullptr;
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_THAT(boxes.shown[1].text.toStdString(), HasSubstr("«07:00:00  1 — б», который вы удалили"));
    EXPECT_EQ(fileBytes(), a + theirs);
    EXPECT_EQ(fmBud->RowCount(), 4);
}

TEST_F(AlarmWindows, TheEditorWritesOnlyWhereItWasOpened)
{
    writeFile(raw("06:00:00  0", "а") + raw("07:00:00  0", "б"));
    openList();
    fmBud->selectRow(2);
    click("btnEdt");
    for (const char* b : {"btnAdd", "btnEdt", "btnDel"})
        EXPECT_FALSE(listControl<QPushButton>(b)->isEnabled()) << b;
    clickEditor("btnCancel");
    for (const char* b : {"btnAdd", "btnEdt", "btnDel"})
        EXPECT_TRUE(listControl<QPushButton>(b)->isEnabled()) << b;

    // Closing the list closes the editor; its OK can no longer reach the list.
    click("btnEdt");
    ASSERT_TRUE(closeList());
    EXPECT_FALSE(fmBudEdt->isVisible());
    EXPECT_EQ(fileBytes(), raw("06:00:00  0", "а") + raw("07:00:00  0", "б"));
}

TEST_F(AlarmWindows, TimeBoxesTakeOnlyTheirListedValues)
{
    openList();
    click("btnAdd");
    auto* hours = editorControl<QComboBox>("cbxHours");
    ASSERT_EQ(hours->count(), 24);
    EXPECT_EQ(hours->itemText(23), QStringLiteral("23"));
    EXPECT_EQ(editorControl<QComboBox>("cbxMin")->count(), 60);
    hours->setFocus();
    hours->lineEdit()->clear();
    QTest::keyClicks(hours->lineEdit(), QStringLiteral("07x"));
    EXPECT_EQ(hours->currentText(), QStringLiteral("07"));
    hours->lineEdit()->clear();
    QTest::keyClicks(hours->lineEdit(), QStringLiteral("24"));
    EXPECT_EQ(hours->currentText(), QStringLiteral("20")) << "the 4 refused, the box's completion kept";
    QTest::keyClick(hours->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(hours->currentText(), QStringLiteral("2"));
    // A value left unfinished is refused by OK.
    editorControl<QListWidget>("chklstWeekdays")->item(0)->setCheckState(Qt::Checked);
    editorControl<QLineEdit>("edtMsg")->setText(QStringLiteral("Подъём"));
    clickEditor("btnOk");
    EXPECT_THAT(boxes.shown.back().text.toStdString(), HasSubstr("«Час» принимает значения от 00 до 23"));
    EXPECT_TRUE(fmBudEdt->isVisible());
    EXPECT_EQ(fmBud->RowCount(), 2);
}

TEST_F(AlarmWindows, TodaysAlarmsListTheLaterOnesOfTodayInFileOrder)
{
    TfrmTodayEvents today(nullptr);
    EXPECT_EQ(today.windowTitle(), QStringLiteral("События на сегодня"));
    today.listToday(dir.path());
    EXPECT_EQ(today.RowCount(), 2) << "no Bud.dat: the title row and one empty row";
    EXPECT_EQ(today.StringGrid1()->item(0, 0), nullptr);

    writeFile(raw("18:00:00  6", "вечер") + raw("10:00:00  6", "сейчас") + raw("10:00:01  0123456", "скоро", true)
              + raw("11:00:00  012345", "будни"));
    today.listToday(dir.path());
    ASSERT_EQ(today.RowCount(), 3) << "no empty row after the last";
    EXPECT_EQ(today.StringGrid1()->item(0, 0)->text(), QStringLiteral("18:00:00"));
    EXPECT_EQ(today.StringGrid1()->item(1, 0)->text(), QStringLiteral("10:00:01"));
    EXPECT_EQ(today.StringGrid1()->item(1, 1)->text(), QStringLiteral("скоро"));
    EXPECT_EQ(today.StringGrid1()->item(1, 4)->text(), QStringLiteral("+"));

    fakeClock.set(FakeClock::at(2026, 12, 20, 19, 0, 0));
    today.listToday(dir.path());
    EXPECT_EQ(today.RowCount(), 2);
    EXPECT_EQ(today.StringGrid1()->item(0, 0), nullptr);
}

TEST_F(AlarmWindows, TodaysAlarmsAreShownModally)
{
    writeFile(raw("12:00:00  6", "обед"));
    TfrmTodayEvents today(nullptr);
    int rows = 0;
    zor::testing::ModalDriver driver([&](QWidget* w) {
        rows = today.RowCount();
        w->close();
    });
    today.showToday(dir.path());
    EXPECT_TRUE(driver.acted());
    EXPECT_EQ(rows, 2);
    EXPECT_FALSE(today.isVisible());
}
