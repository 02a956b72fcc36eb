// The event list window while a change is being written: the write is held
// on its thread at its start (TfmDatBirth::writeStarting) so that the test
// acts while it runs, from inside the window's own wait.

#include "EventUiFixture.h"

#include "events/ui/BirthEdt.h"

#include <QAccessible>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace zor::eventsui {
namespace {

// Holds each write at its start until opened; a write held over ten seconds
// goes on by itself, so that a fault fails the test instead of hanging it.
class WriteGate {
public:
    WriteGate()
    {
        TfmDatBirth::writeStarting = [this] {
            std::unique_lock lock(mutex_);
            ++arrived_;
            opened_.wait_for(lock, std::chrono::seconds(10), [this] { return open_; });
        };
    }
    ~WriteGate()
    {
        open();
        TfmDatBirth::writeStarting = nullptr;
    }
    int arrived()
    {
        std::lock_guard lock(mutex_);
        return arrived_;
    }
    // Closed again, for the next write.
    void reset()
    {
        std::lock_guard lock(mutex_);
        arrived_ = 0;
        open_ = false;
    }
    void open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    int arrived_ = 0;
    bool open_ = false;
};

class SavingWhileLive : public EventUiTest {
protected:
    // Runs during, once the change's write is held: during acts, the gate
    // opens, and change (which starts the write) returns when it is done.
    void whileWriting(const std::function<void()>& change, const std::function<void()>& during)
    {
        gate.reset();
        bool acted = false;
        QTimer::singleShot(0, [&] {
            if (QTest::qWaitFor([&] { return gate.arrived() == 1; }, 5000)) {
                during();
                acted = true;
            }
            gate.open();
        });
        change();
        EXPECT_TRUE(acted) << "the write never began";
    }

    std::string startFile() { return writeLines("b.txt", {"01.01 Оли", "02.02 Пети", "03.03 Вани"}); }

    WriteGate gate;
};

// Every way to a second change is refused while the first is written, and
// the file then holds the first change alone, written once.
TEST_F(SavingWhileLive, NoSecondChangeWhileOneIsWritten)
{
    struct Case {
        const char* name;
        bool byEditor; // the first change: an editor's "ОК", or a deletion
    };
    for (const Case c : {Case{"deletion", false}, Case{"editor", true}}) {
        SCOPED_TRACE(c.name);
        const std::string f = startFile();
        TfmDatBirth& list = openList(f, false);
        setCurrentLine(0);
        if (c.byEditor) {
            list.btnEdt()->click();
            ASSERT_TRUE(fmBirthEdt->isVisible());
            fmBirthEdt->memEvent()->setPlainText("Ольги");
        }
        const auto change = [&] { c.byEditor ? fmBirthEdt->btnOk()->click() : list.btnDel()->click(); };
        whileWriting(change, [&] {
            EXPECT_TRUE(list.saving());
            EXPECT_EQ(list.lblStatus()->text(), "Сохранение файла…");
            EXPECT_EQ(QAccessible::queryAccessibleInterface(list.lblStatus())->text(QAccessible::Name),
                      "Сохранение файла…");
            for (QPushButton* b : {list.btnAdd(), list.btnEdt(), list.btnDel()})
                EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
            setCurrentLine(1);
            QTest::keyClick(list.lstLines(), Qt::Key_Delete);
            QTest::keyClick(list.lstLines(), Qt::Key_Insert);
            list.btnDelClick();
            list.btnAddClick();
            EXPECT_FALSE(list.putLine(-1, cp("04.04 Ани")));
            if (c.byEditor)
                fmBirthEdt->btnOk()->click();
            EXPECT_EQ(gate.arrived(), 1);
        });
        EXPECT_FALSE(list.saving());
        EXPECT_EQ(gate.arrived(), 1);
        const std::string expected =
            c.byEditor ? crlf({"01.01 Ольги", "02.02 Пети", "03.03 Вани"}) : crlf({"02.02 Пети", "03.03 Вани"});
        EXPECT_EQ(readBytes(f), expected);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !fmBirthEdt || !fmBirthEdt->isVisible(); }, 5000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return list.btnDel()->isEnabled(); }, 5000));
        EXPECT_NE(list.lblStatus()->text(), "Сохранение файла…");
        EXPECT_EQ(recorded.shown.size(), c.byEditor ? 0u : 1u); // the deletion's question only
        list.close();
        EXPECT_EQ(readBytes(f), expected);
        recorded.shown.clear();
    }
}

// A close asked for during the write waits for it and then closes, the
// file whole; a write that fails meanwhile offers the way out as ever, and
// going back from it keeps the window open.
TEST_F(SavingWhileLive, ACloseDuringTheWriteFollowsIt)
{
    struct Case {
        const char* name;
        bool fails;
        SaveFailedChoice choice;
        bool closes;
        std::vector<std::string> file;
    };
    const Case cases[] = {
        {"written", false, SaveFailedChoice::Discard, true, {"02.02 Пети", "03.03 Вани"}},
        {"failed, closed without saving",
         true,
         SaveFailedChoice::Discard,
         true,
         {"01.01 Оли", "02.02 Пети", "03.03 Вани"}},
        {"failed, back to the window",
         true,
         SaveFailedChoice::Cancel,
         false,
         {"01.01 Оли", "02.02 Пети", "03.03 Вани"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string f = startFile();
        TfmDatBirth& list = openList(f, false);
        setCurrentLine(0);
        recorded.saveAnswers = {c.choice};
        whileWriting([&] { list.btnDel()->click(); },
                     [&] {
                         if (c.fails)
                             std::filesystem::permissions(pathFromUtf8(f), std::filesystem::perms::owner_read);
                         list.btnClose()->click();
                         EXPECT_TRUE(list.isVisible());
                     });
        if (c.closes) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !list.isVisible(); }, 5000));
        } else {
            QCoreApplication::processEvents();
            EXPECT_TRUE(list.isVisible());
        }
        EXPECT_EQ(readBytes(f), crlf(c.file));
        ASSERT_EQ(recorded.shown.size(), c.fails ? 2u : 1u);
        if (c.fails) {
            EXPECT_EQ(recorded.shown[1].kind, fakes::BoxRecord::Kind::SaveFailed);
        }
        list.hide();
        std::filesystem::permissions(pathFromUtf8(f),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        recorded.shown.clear();
    }
}

// The program's end during a write (every window hidden, the loops left)
// waits for the write: the file holds the change whole, and the window keeps
// nothing of it.
TEST_F(SavingWhileLive, TheProgramsEndWaitsForTheWrite)
{
    const std::string f = startFile();
    TfmDatBirth& list = openList(f, false);
    setCurrentLine(0);
    QTimer::singleShot(0, [&] {
        whileWriting([&] { list.btnDel()->click(); },
                     [&] {
                         list.hide();
                         gate.open();
                         QCoreApplication::exit(0);
                     });
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();
    EXPECT_EQ(readBytes(f), crlf({"02.02 Пети", "03.03 Вани"}));
    EXPECT_FALSE(list.saving());
    EXPECT_TRUE(list.lines().empty());
    EXPECT_EQ(recorded.shown.size(), 1u);
}

} // namespace
} // namespace zor::eventsui
