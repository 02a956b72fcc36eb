#include "text/ui/HelpText.h"
#include "text/ui/HlpU.h"
#include "text/ui/PricU.h"
#include "text/ui/ZamU.h"

#include "platform/core/Cp1251.h"
#include "platform/core/TextEncoding.h"
#include "platform/qt/Text.h"
#include "tests/support/AccessLetters.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/OddFiles.h"
#include "tests/support/fakes/FakeDialogs.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace zor {
namespace {

using namespace Qt::Literals::StringLiterals;
namespace fs = std::filesystem;

std::string cp(const std::string& utf8)
{
    return cp1251::fromUtf8(utf8).bytes;
}

// Types the text into the widget as the keyboard would, one character at a time.
void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// A program folder, boxes that answer at once, and a look the tests change.
class TextWindows : public ::testing::Test {
protected:
    ~TextWindows() override { fs::current_path(startDir); }

    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(dataDir / name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const
    {
        std::ifstream in(dataDir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    QStringList boxTexts() const { return recorded.texts(); }
    text::LookSource lookSource()
    {
        return [this]() -> std::optional<text::MemoLook> { return look; };
    }

    fs::path startDir = fs::current_path();
    QTemporaryDir dir;
    fs::path dataDir = toPath(dir.path());
    fakes::RecordingBoxes recorded;
    ScopedInstall<Boxes> boxesGuard{recorded};
    text::MemoLook look{QFont(u"Serif"_s, 14), QColor(Qt::darkRed), QColor(Qt::yellow)};
};

// --- Notes -------------------------------------------------------------------

class Notes : public TextWindows {
protected:
    TfmZam& open()
    {
        if (!zam)
            zam = std::make_unique<TfmZam>(dataDir, lookSource(), nullptr);
        zam->show();
        return *zam;
    }
    void type(const QString& keys) { typeText(zam->Memo1(), keys); }
    // A close whose save fails, answered with Cancel: the window stays with
    // text, after one save-failed box, whose text is returned.
    QString cancelFailedClose(const QString& text)
    {
        recorded.saveAnswers = {SaveFailedChoice::Cancel};
        EXPECT_FALSE(zam->close());
        EXPECT_TRUE(zam->isVisible());
        EXPECT_EQ(zam->Memo1()->toPlainText(), text);
        EXPECT_EQ(recorded.shown.size(), 1u);
        if (recorded.shown.size() != 1)
            return {};
        EXPECT_EQ(recorded.shown[0].kind, fakes::BoxRecord::Kind::SaveFailed);
        return recorded.shown[0].text;
    }
    std::unique_ptr<TfmZam> zam;
};

TEST_F(Notes, IsAWrappingResizableWindowThatHidesOnClose)
{
    TfmZam& w = open();
    EXPECT_EQ(w.windowTitle(), u"Заметки"_s);
    EXPECT_EQ(w.frameGeometry().size(), QSize(500, 376));
    EXPECT_NE(w.minimumSize(), w.maximumSize());
    EXPECT_EQ(w.Memo1()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(w.Memo1()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_FALSE(w.Memo1()->isReadOnly());
    EXPECT_EQ(w.Memo1()->toPlainText(), QString());
    EXPECT_EQ(fmZam, &w);
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(fmZam, &w);
}

TEST_F(Notes, WritesTheTextByteForByteWithCrLfBetweenLinesAndNoneAtTheEnd)
{
    open();
    type(u"abc"_s);
    zam->close();
    EXPECT_EQ(read("Zam"), "abc");

    open();
    zam->Memo1()->clear();
    type(u"Первая"_s);
    QTest::keyClick(zam->Memo1(), Qt::Key_Return);
    type(u"вторая\u00A0строка"_s); // the no-break space has a byte of its own
    zam->close();
    EXPECT_EQ(read("Zam"), cp("Первая\r\nвторая\u00A0строка"));
    zam->close(); // a close without change writes the same again
    EXPECT_EQ(read("Zam"), cp("Первая\r\nвторая\u00A0строка"));
    EXPECT_TRUE(recorded.shown.empty());
}

TEST_F(Notes, ShowsEveryLineBreakAndWritesOnlyWhatTheUserChanged)
{
    write("Zam", cp("один\nдва\rтри"));
    TfmZam& w = open();
    EXPECT_EQ(w.Memo1()->blockCount(), 3);
    EXPECT_EQ(w.Memo1()->toPlainText(), u"один\nдва\nтри"_s);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(read("Zam"), cp("один\nдва\rтри")); // nothing changed, nothing written

    open();
    type(u"!"_s);
    w.close();
    EXPECT_EQ(read("Zam"), cp("!один\r\nдва\r\nтри"));
    EXPECT_TRUE(recorded.shown.empty());
}

TEST_F(Notes, ZeroByteNoteIsShownInPartToldOnceAndNeverReplacedUnasked)
{
    const std::string whole = cp("начало") + std::string(1, '\0') + cp("хвост");
    write("Zam", whole);
    TfmZam& w = open();
    EXPECT_EQ(w.Memo1()->toPlainText(), u"начало"_s);
    EXPECT_TRUE(w.partNote());
    ASSERT_EQ(recorded.shown.size(), 1u);
    EXPECT_EQ(recorded.shown[0].kind, fakes::BoxRecord::Kind::Message);
    EXPECT_TRUE(recorded.shown[0].text.contains(u"нулевой байт"_s)) << recorded.shown[0].text.toStdString();

    // Unchanged, it closes without a word and the file stays whole.
    EXPECT_TRUE(w.close());
    open();
    EXPECT_EQ(read("Zam"), whole);
    EXPECT_EQ(recorded.shown.size(), 1u);

    // Changed, the close asks; "No" writes the text beside.
    type(u"новое "_s);
    recorded.answers = {Answer::No};
    EXPECT_TRUE(w.close());
    EXPECT_EQ(read("Zam"), whole);
    EXPECT_EQ(read("Zam.1"), cp("новое начало"));
    ASSERT_EQ(recorded.shown.size(), 3u);
    EXPECT_EQ(recorded.shown[1].kind, fakes::BoxRecord::Kind::Confirm);
    EXPECT_TRUE(recorded.shown[1].text.contains(u"«Zam.1»"_s)) << recorded.shown[1].text.toStdString();
    EXPECT_EQ(recorded.shown[2].text, u"Заметка записана в файл «Zam.1»."_s);

    // The next opening shows the file again, without telling again; "Yes"
    // replaces it as confirmed.
    open();
    EXPECT_EQ(w.Memo1()->toPlainText(), u"начало"_s);
    EXPECT_EQ(recorded.shown.size(), 3u);
    type(u"всё "_s);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(read("Zam"), cp("всё начало"));
    EXPECT_FALSE(w.partNote());
    EXPECT_EQ(read("Zam.1"), cp("новое начало"));
}

// How another program may change the note while the window holds it, and
// what stands at Zam afterwards (nothing when it is gone).
struct OtherChange {
    const char* what;
    std::function<void(const fs::path& dir)> make;
    std::optional<std::string> after;
};

std::vector<OtherChange> otherChanges()
{
    const auto put = [](const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    };
    return {
        {"edited in place", [put](const fs::path& d) { put(d / "Zam", "edited in place"); }, "edited in place"},
        {"replaced", [put](const fs::path& d) { put(d / "new", "x"); fs::rename(d / "new", d / "Zam"); }, "x"},
        {"removed", [](const fs::path& d) { fs::remove(d / "Zam"); }, std::nullopt},
    };
}

TEST_F(Notes, AnotherProgramsChangeIsNeverOverwrittenUnseen)
{
    const auto standing = [this]() -> std::optional<std::string> {
        if (!fs::exists(dataDir / "Zam"))
            return std::nullopt;
        return read("Zam");
    };
    const auto fresh = [this] {
        zam.reset();
        for (const char* name : {"Zam", "Zam.1", "other", "new"})
            fs::remove(dataDir / name);
        write("Zam", "note");
        recorded.shown.clear();
        return &open();
    };
    for (const OtherChange& change : otherChanges()) {
        SCOPED_TRACE(change.what);
        const QString afterShown = change.after ? QString::fromStdString(*change.after) : QString();

        // Nothing typed: the close writes nothing, and the next opening shows the new version.
        TfmZam* w = fresh();
        change.make(dataDir);
        EXPECT_TRUE(w->close());
        EXPECT_EQ(standing(), change.after);
        open();
        EXPECT_EQ(w->Memo1()->toPlainText(), afterShown);
        EXPECT_TRUE(recorded.shown.empty());

        // Typed, and "No": the text goes beside, named; the new version stays and is shown next.
        w = fresh();
        type(u"mine "_s);
        change.make(dataDir);
        recorded.answers = {Answer::No};
        EXPECT_TRUE(w->close());
        EXPECT_EQ(standing(), change.after);
        EXPECT_EQ(read("Zam.1"), "mine note");
        ASSERT_EQ(recorded.shown.size(), 2u);
        EXPECT_EQ(recorded.shown[0].kind, fakes::BoxRecord::Kind::Confirm);
        EXPECT_TRUE(recorded.shown[0].text.contains(u"другой программой"_s));
        EXPECT_TRUE(recorded.shown[1].text.contains(u"«Zam.1»"_s)) << recorded.shown[1].text.toStdString();
        open();
        EXPECT_EQ(w->Memo1()->toPlainText(), afterShown);

        // Closing the question's box goes back to the window; "Yes" overwrites.
        w = fresh();
        type(u"over "_s);
        change.make(dataDir);
        recorded.answers = {Answer::Cancel};
        EXPECT_FALSE(w->close());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(standing(), change.after);
        recorded.answers = {Answer::Yes};
        EXPECT_TRUE(w->close());
        EXPECT_EQ(read("Zam"), "over note");
        EXPECT_FALSE(fs::exists(dataDir / "Zam.1"));
        // Its own save is no change by another program.
        open();
        type(u"and "_s);
        const std::size_t asked = recorded.shown.size();
        EXPECT_TRUE(w->close());
        EXPECT_EQ(read("Zam"), "over and note"); // the window kept its text and caret
        EXPECT_EQ(recorded.shown.size(), asked);
    }
}

// Zam swapped for a link while the window holds it: the text goes to the
// file the link names only when the user agrees to write that very file; the
// link stays a link. A No is a failed save with its ways out.
TEST_F(Notes, ANoteSwappedForALinkIsWrittenOnlyToTheFileTheQuestionNames)
{
    write("Zam", "note");
    TfmZam& w = open();
    type(u"mine "_s);
    write("other", "theirs");
    fs::remove(dataDir / "Zam");
    fs::create_symlink(dataDir / "other", dataDir / "Zam");
    const QString question =
        QString::fromStdString("Путь «" + (dataDir / "Zam").string() + "» указывает на «"
                               + (fs::canonical(dataDir) / "other").string() + "». Записать в этот файл?");

    recorded.answers = {Answer::No};
    recorded.saveAnswers = {SaveFailedChoice::Cancel};
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(recorded.shown.size(), 2u);
    EXPECT_EQ(recorded.shown[0].kind, fakes::BoxRecord::Kind::Confirm);
    EXPECT_EQ(recorded.shown[0].text, question);
    EXPECT_EQ(recorded.shown[1].kind, fakes::BoxRecord::Kind::SaveFailed);
    EXPECT_EQ(read("other"), "theirs");

    recorded.shown.clear();
    recorded.answers = {Answer::Yes};
    EXPECT_TRUE(w.close());
    EXPECT_EQ(recorded.texts(), QStringList{question});
    EXPECT_EQ(read("other"), "mine note");
    EXPECT_TRUE(fs::is_symlink(dataDir / "Zam"));

    // Refused, and closed without saving: the file stays as it was.
    open();
    type(u"more "_s);
    recorded.shown.clear();
    recorded.answers = {Answer::No};
    recorded.saveAnswers = {SaveFailedChoice::Discard};
    EXPECT_TRUE(w.close());
    EXPECT_EQ(recorded.shown.size(), 2u);
    EXPECT_EQ(read("other"), "mine note");
    EXPECT_TRUE(fs::is_symlink(dataDir / "Zam"));
}

TEST_F(Notes, FailedSaveLeavesAWayOut)
{
    fakes::FakeDialogs dialogs;
    ScopedInstall<Dialogs> dialogsGuard(dialogs);
    const auto readOnly = [this](bool on) {
        fs::permissions(dataDir / "Zam", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        on ? fs::perm_options::remove : fs::perm_options::add);
    };
    write("Zam", "old");
    readOnly(true);
    TfmZam& w = open();

    // Unchanged, a note that cannot be written closes all the same.
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(recorded.shown.empty());

    // Escape goes back to the window with its text.
    open();
    type(u"new "_s);
    const QString readOnlyBox = cancelFailedClose(u"new old"_s);
    EXPECT_TRUE(readOnlyBox.contains(u"только для чтения"_s)) << readOnlyBox.toStdString();
    EXPECT_TRUE(readOnlyBox.contains(u"Если закрыть без сохранения: файл Zam останется прежним, изменения в заметке "
                                     u"будут потеряны."_s))
        << readOnlyBox.toStdString();

    // Trying again once the file may be written saves it.
    recorded.saveAnswers = {SaveFailedChoice::Retry};
    recorded.onShow = [&](const fakes::BoxRecord& box) {
        if (box.kind == fakes::BoxRecord::Kind::SaveFailed)
            readOnly(false);
    };
    EXPECT_TRUE(w.close());
    EXPECT_EQ(read("Zam"), "new old");
    recorded.onShow = nullptr;

    // Another file: the text goes there, Zam stays, and is shown next time.
    // (The change of mode is a change of the file's status: the window may
    // have read it again, so the text is typed at a place of its own.)
    readOnly(true);
    open();
    w.Memo1()->moveCursor(QTextCursor::Start);
    type(u"elsewhere "_s);
    const fs::path picked = dataDir / "picked.txt";
    dialogs.saveAnswers = {QString::fromStdString(picked.string())};
    recorded.saveAnswers = {SaveFailedChoice::SaveElsewhere};
    EXPECT_TRUE(w.close());
    EXPECT_EQ(read("picked.txt"), "elsewhere new old");
    EXPECT_EQ(read("Zam"), "new old");
    open();
    EXPECT_EQ(w.Memo1()->toPlainText(), u"new old"_s);

    // Closing without saving gives the change up.
    type(u"lost "_s);
    recorded.saveAnswers = {SaveFailedChoice::Discard};
    EXPECT_TRUE(w.close());
    EXPECT_EQ(read("Zam"), "new old");
    open();
    EXPECT_EQ(w.Memo1()->toPlainText(), u"new old"_s);
    readOnly(false);
}

TEST_F(Notes, FailingCreateKeepsTheWindowOpenWithItsText)
{
    fs::create_directory(dataDir / "Zam"); // a folder of that name is no note, and cannot be replaced
    TfmZam& w = open();
    type(u"важное"_s);
    const QString box = cancelFailedClose(u"важное"_s);
    EXPECT_TRUE(box.startsWith(u"Cannot create file Zam."_s)) << box.toStdString();
    fs::remove(dataDir / "Zam");
    EXPECT_TRUE(w.close());
    EXPECT_EQ(read("Zam"), cp("важное"));
}

TEST_F(Notes, TakesTheLookOfTheSettingsAtEveryShowing)
{
    TfmZam& w = open();
    EXPECT_EQ(w.Memo1()->font().pointSize(), 14);
    EXPECT_EQ(w.Memo1()->palette().color(QPalette::Base), QColor(Qt::yellow));
    EXPECT_EQ(w.Memo1()->palette().color(QPalette::Text), QColor(Qt::darkRed));
    look.font.setPointSize(20);
    look.background = Qt::cyan;
    EXPECT_EQ(w.Memo1()->font().pointSize(), 14);
    w.close();
    open();
    EXPECT_EQ(w.Memo1()->font().pointSize(), 20);
    EXPECT_EQ(w.Memo1()->palette().color(QPalette::Base), QColor(Qt::cyan));
}

TEST_F(Notes, UnreadableNoteIsNeverReplacedUnasked)
{
    ASSERT_TRUE(test::makeFifo(dataDir / "Zam"));
    TfmZam& w = open();
    EXPECT_EQ(boxTexts(), QStringList{u"Cannot open file Zam."_s});
    EXPECT_TRUE(w.unreadNote());
    EXPECT_EQ(w.Memo1()->toPlainText(), QString());
    type(u"набранное"_s);

    // Closing the question's box keeps the window with its text.
    recorded.answers = {Answer::Cancel};
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(recorded.shown.size(), 2u);
    EXPECT_EQ(recorded.shown[1].kind, fakes::BoxRecord::Kind::Confirm);
    EXPECT_TRUE(recorded.shown[1].text.contains(u"«Zam.1»"_s)) << recorded.shown[1].text.toStdString();

    // "No" writes the text to the new file it named, leaving Zam as it is.
    recorded.answers = {Answer::No};
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(read("Zam.1"), cp("набранное"));
    EXPECT_TRUE(fs::is_fifo(dataDir / "Zam"));
    EXPECT_EQ(recorded.shown.back().text, u"Заметка записана в файл «Zam.1»."_s);

    // The next opening tries the load again.
    recorded.shown.clear();
    open();
    EXPECT_EQ(boxTexts(), QStringList{u"Cannot open file Zam."_s});
    w.close(); // answered Yes: the unread file is replaced, as confirmed
    EXPECT_FALSE(fs::is_fifo(dataDir / "Zam"));
    EXPECT_EQ(read("Zam"), cp("набранное"));
    EXPECT_FALSE(w.unreadNote());
}

TEST_F(Notes, UnreadableNoteReadableAtTheNextOpeningIsShown)
{
    ASSERT_TRUE(test::makeFifo(dataDir / "Zam"));
    TfmZam& w = open();
    type(u"x"_s);
    recorded.answers = {Answer::No};
    w.close();
    fs::remove(dataDir / "Zam");
    write("Zam", cp("прочитан"));
    open();
    EXPECT_EQ(w.Memo1()->toPlainText(), u"прочитан"_s);
    EXPECT_FALSE(w.unreadNote());
    EXPECT_EQ(read("Zam.1"), "x");
}

// Each encoding a note may come in: what the window shows, and what a close
// writes after "!" is typed at the start (line breaks as CR LF, as always).
struct NoteRead {
    const char* what;
    std::string file;
    QString shown;
    std::string afterEdit;
};

std::vector<NoteRead> noteReads()
{
    const std::string bom(utf8Bom);
    return {
        {"Windows-1251", cp("один\nдва"), u"один\nдва"_s, cp("!один\r\nдва")},
        {"UTF-8", "один\nдва ✓", u"один\nдва ✓"_s, "!один\r\nдва ✓"},
        {"UTF-8 with the mark", bom + "один\nдва", u"один\nдва"_s, bom + "!один\r\nдва"},
        {"ASCII", "one\ntwo", u"one\ntwo"_s, "!one\r\ntwo"},
        // The mark is not written again: it would make the note UTF-8 to other programs.
        {"the mark, then Windows-1251", bom + cp("один\nдва"), u"один\nдва"_s, cp("!один\r\nдва")},
        // A second mark is text, and stays where it was.
        {"two marks", bom + bom + "a\nb", u"\uFEFFa\nb"_s, bom + "!" + bom + "a\r\nb"},
    };
}

TEST_F(Notes, EachEncodingIsShownAndWrittenBackInKind)
{
    for (const NoteRead& c : noteReads()) {
        SCOPED_TRACE(c.what);
        zam.reset();
        write("Zam", c.file);
        TfmZam& w = open();
        EXPECT_EQ(w.Memo1()->toPlainText(), c.shown);
        EXPECT_FALSE(w.partNote());

        // Unchanged, it is not written: its mark and line breaks stay.
        EXPECT_TRUE(w.close());
        EXPECT_EQ(read("Zam"), c.file);

        open();
        type(u"!"_s);
        EXPECT_TRUE(w.close());
        EXPECT_EQ(read("Zam"), c.afterEdit);
        EXPECT_TRUE(recorded.shown.empty());

        // Another run reads the same text back.
        zam.reset();
        EXPECT_EQ(open().Memo1()->toPlainText(), u"!"_s + c.shown);
        EXPECT_TRUE(recorded.shown.empty());
    }
}

TEST_F(Notes, TextWindows1251CannotHoldTurnsTheNoteIntoUtf8WithTheMarkWithoutAWord)
{
    const std::string bom(utf8Bom);
    for (const std::string& before : {cp("старое"), bom + cp("старое")}) { // plain, after a stray mark
        SCOPED_TRACE(before.size());
        zam.reset();
        write("Zam", before);
        TfmZam& w = open();
        EXPECT_EQ(w.Memo1()->toPlainText(), u"старое"_s);
        // An emoji arrives from the keyboard as one key with a surrogate pair.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, u"😀"_s);
        QApplication::sendEvent(w.Memo1(), &press);
        type(u" Ω "_s);
        EXPECT_TRUE(w.close());
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(read("Zam"), bom + "😀 Ω старое");
        EXPECT_FALSE(fs::exists(dataDir / "Zam.1"));

        // Once UTF-8, it stays so without the emoji, in this run and the next.
        open();
        w.Memo1()->setPlainText(u"ещё старое"_s);
        EXPECT_TRUE(w.close());
        EXPECT_EQ(read("Zam"), bom + "ещё старое");
        zam.reset();
        TfmZam& again = open();
        EXPECT_EQ(again.Memo1()->toPlainText(), u"ещё старое"_s);
        again.Memo1()->setPlainText(u"снова"_s);
        EXPECT_TRUE(again.close());
        EXPECT_EQ(read("Zam"), bom + "снова");
        EXPECT_TRUE(recorded.shown.empty());
        fs::remove(dataDir / "Zam");
    }
}

TEST_F(Notes, Utf8NoteTheWindowCannotHoldExactlyIsToldAndNeverReplacedUnasked)
{
    // The text box turns a paragraph separator into a line break.
    const std::string file = "один\xE2\x80\xA9два";
    write("Zam", file);
    TfmZam& w = open();
    EXPECT_TRUE(w.partNote());
    ASSERT_EQ(recorded.shown.size(), 1u);
    EXPECT_TRUE(recorded.shown[0].text.contains(u"в точности"_s)) << recorded.shown[0].text.toStdString();
    EXPECT_TRUE(w.close());
    EXPECT_EQ(read("Zam"), file);

    open();
    type(u"!"_s);
    recorded.answers = {Answer::No};
    EXPECT_TRUE(w.close());
    EXPECT_EQ(read("Zam"), file);
    EXPECT_EQ(read("Zam.1"), "!один\r\nдва"); // in the note's own encoding
}

// --- Ending the program with the notes open ------------------------------------

class NotesAtEnd : public apptest::MainWindowFixture {
protected:
    std::string read(const std::string& name) const
    {
        std::ifstream in(dataDir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(NotesAtEnd, ExitWritesAnOpenNoteAsACloseWould)
{
    const std::string bom(utf8Bom);
    struct Case {
        const char* what;
        std::optional<std::string> before; // Zam at the opening
        QString typed;
        std::string after;
    };
    const Case cases[] = {
        {"new note", std::nullopt, u"до выхода"_s, cp("до выхода")},
        {"UTF-8 note", "да", u"до выхода "_s, "до выхода да"},
        {"UTF-8 note with the mark", bom + "да", u"до выхода "_s, bom + "до выхода да"},
        {"Windows-1251 note given Greek", cp("да"), u"Ω "_s, bom + "Ω да"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dataDir / "Zam");
        if (c.before)
            std::ofstream(dataDir / "Zam", std::ios::binary) << *c.before;
        TrayApp& w = make();
        w.action("actZametki")->trigger();
        ASSERT_NE(fmZam, nullptr);
        EXPECT_TRUE(fmZam->isVisible());
        EXPECT_EQ(fmZam->parent(), nullptr); // owned by the program
        typeText(fmZam->Memo1(), c.typed);
        recorded.shown.clear();
        w.action("actExit")->trigger();
        EXPECT_EQ(read("Zam"), c.after);
        EXPECT_FALSE(fs::exists(dataDir / "Zam.1"));
        EXPECT_TRUE(recorded.shown.empty());
        app.reset();
    }
}

TEST_F(NotesAtEnd, HiddenNoteIsLeftAsTheLastCloseWroteIt)
{
    TrayApp& w = make();
    w.action("actZametki")->trigger();
    typeText(fmZam->Memo1(), u"закрыто"_s);
    fmZam->close();
    std::ofstream(dataDir / "Zam", std::ios::binary) << "later";
    w.action("actExit")->trigger();
    EXPECT_EQ(read("Zam"), "later");
}

TEST_F(NotesAtEnd, WhatACloseWouldKeepOpenGoesBesideAndIsNamed)
{
    ASSERT_TRUE(test::makeFifo(dataDir / "Zam"));
    TrayApp& w = make();
    w.action("actZametki")->trigger();
    fmZam->Memo1()->setPlainText(u"текст Ω"_s);
    recorded.shown.clear();
    w.action("actExit")->trigger();
    EXPECT_TRUE(fs::is_fifo(dataDir / "Zam"));
    EXPECT_EQ(read("Zam.1"), std::string(utf8Bom) + "текст Ω"); // as Zam would have held it
    ASSERT_EQ(recorded.shown.size(), 1u);
    EXPECT_TRUE(recorded.shown[0].text.contains(u"«Zam.1»"_s)) << recorded.shown[0].text.toStdString();
}

TEST_F(NotesAtEnd, SessionEndWritesWithoutABox)
{
    TrayApp& w = make();
    w.action("actZametki")->trigger();
    typeText(fmZam->Memo1(), u"сеанс"_s);
    fmZam->writeAtEnd(false);
    EXPECT_EQ(read("Zam"), cp("сеанс"));
    typeText(fmZam->Memo1(), u" и ещё"_s);
    fs::remove(dataDir / "Zam");
    fs::create_directory(dataDir / "Zam");
    recorded.shown.clear();
    fmZam->writeAtEnd(false);
    EXPECT_EQ(read("Zam.1"), cp("сеанс и ещё"));
    EXPECT_TRUE(recorded.shown.empty());
}

TEST_F(NotesAtEnd, AnOpenNoteTheUserLeftAloneIsNotWritten)
{
    std::ofstream(dataDir / "Zam", std::ios::binary) << "mine";
    TrayApp& w = make();
    w.action("actZametki")->trigger();
    std::ofstream(dataDir / "Zam", std::ios::binary) << "edited elsewhere";
    w.action("actExit")->trigger();
    EXPECT_EQ(read("Zam"), "edited elsewhere");
    EXPECT_FALSE(fs::exists(dataDir / "Zam.1"));
    EXPECT_TRUE(recorded.shown.empty());
}

TEST_F(NotesAtEnd, WhatZamCannotTakeGoesBesideWithOneBoxThatNamesIt)
{
    struct Case {
        const char* what;
        std::string before;                        // Zam at the opening
        std::function<void(const fs::path&)> then; // after the typing
    };
    const Case cases[] = {
        {"not read whole", std::string("a") + '\0' + "b", [](const fs::path&) {}},
        {"changed by another program", "a",
         [](const fs::path& d) { std::ofstream(d / "Zam", std::ios::binary) << "other's"; }},
        {"cannot be written", "a",
         [](const fs::path& d) {
             fs::remove(d / "Zam");
             fs::create_directory(d / "Zam");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"Zam", "Zam.1"})
            fs::remove_all(dataDir / name);
        std::ofstream(dataDir / "Zam", std::ios::binary) << c.before;
        TrayApp& w = make();
        w.action("actZametki")->trigger();
        typeText(fmZam->Memo1(), u"typed "_s);
        c.then(dataDir);
        const bool zamIsFile = fs::is_regular_file(dataDir / "Zam");
        const std::string zamBefore = zamIsFile ? read("Zam") : std::string();
        recorded.shown.clear();
        w.action("actExit")->trigger();
        EXPECT_EQ(read("Zam.1"), "typed a");
        EXPECT_EQ(fs::is_regular_file(dataDir / "Zam"), zamIsFile);
        if (zamIsFile) {
            EXPECT_EQ(read("Zam"), zamBefore);
        }
        ASSERT_EQ(recorded.shown.size(), 1u);
        EXPECT_TRUE(recorded.shown[0].text.contains(u"«Zam.1»"_s)) << recorded.shown[0].text.toStdString();
        EXPECT_FALSE(fmZam->isVisible());
        app.reset();
    }
}

// --- Collections ---------------------------------------------------------------

class Collections : public apptest::MainWindowFixture {
protected:
    void writeAll()
    {
        for (const TextCollection& c : TextCollections)
            std::ofstream(dataDir / c.file, std::ios::binary)
                << cp(std::string("Текст ") + c.file + "\r\nвторая строка");
    }
    TrayApp& main()
    {
        TrayApp& w = make();
        w.runningSettings().appSettings().font = settings::WorkingFont{"Serif", 12};
        return w;
    }
};

TEST_F(Collections, EachOpensUnderItsCaptionInTheOneViewer)
{
    writeAll();
    TrayApp& w = main();
    TfmPrik* first = nullptr;
    for (const TextCollection& c : TextCollections) {
        SCOPED_TRACE(c.file);
        w.action(c.action)->trigger();
        ASSERT_NE(fmPrik, nullptr);
        if (!first)
            first = fmPrik;
        EXPECT_EQ(fmPrik, first);
        EXPECT_TRUE(fmPrik->isVisible());
        EXPECT_EQ(fmPrik->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(fmPrik->windowTitle(), testing::shownCaption(w.action(c.action)->text()));
        EXPECT_EQ(fmPrik->Memo1()->toPlainText(), u"Текст "_s + QString::fromLatin1(c.file) + u"\nвторая строка"_s);
    }
    EXPECT_EQ(fmPrik->parent(), nullptr); // owned by the program, not by a window
    EXPECT_EQ(fmPrik->size(), QSize(395, 272));
    EXPECT_EQ(fmPrik->minimumSize(), fmPrik->maximumSize());
    EXPECT_TRUE(fmPrik->Memo1()->isReadOnly());
    EXPECT_EQ(fmPrik->Memo1()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(fmPrik->Memo1()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(recorded.shown.empty());
}

TEST_F(Collections, MissingFileNamesItselfAndChangesNothing)
{
    writeAll();
    fs::remove(dataDir / "StudAnekds.txt");
    TrayApp& w = main();
    w.action("actStudAnek")->trigger();
    EXPECT_EQ(boxTexts(), QStringList{u"Cannot open file StudAnekds.txt."_s});
    ASSERT_NE(fmPrik, nullptr); // made, but a hidden viewer stays hidden
    EXPECT_FALSE(fmPrik->isVisible());

    w.action("actBibl")->trigger();
    EXPECT_TRUE(fmPrik->isVisible());
    w.action("actStudAnek")->trigger();
    EXPECT_EQ(recorded.shown.size(), 2u);
    EXPECT_EQ(fmPrik->windowTitle(), u"Библия программиста"_s);
    EXPECT_TRUE(fmPrik->Memo1()->toPlainText().startsWith(u"Текст Bibl.txt"_s));
}

TEST_F(Collections, ReadAnewEachTimeReplacedInPlaceAndRestyledOnlyWhenReopened)
{
    writeAll();
    std::ofstream(dataDir / "ProgAfors.txt", std::ios::binary) << "a\nb\nc";
    TrayApp& w = main();
    w.action("actProgAfor")->trigger();
    EXPECT_EQ(fmPrik->Memo1()->blockCount(), 3); // LF-only breaks shown line by line
    EXPECT_EQ(fmPrik->Memo1()->font().pointSize(), 12);

    std::ofstream(dataDir / "ProgAfors.txt", std::ios::binary) << "changed";
    w.runningSettings().appSettings().font->size = 18;
    w.action("actProgAfor")->trigger();
    EXPECT_EQ(fmPrik->Memo1()->toPlainText(), u"changed"_s);
    w.action("actBibl")->trigger();
    EXPECT_EQ(fmPrik->windowTitle(), u"Библия программиста"_s);
    EXPECT_EQ(fmPrik->Memo1()->font().pointSize(), 12); // visible: not restyled

    fmPrik->close();
    w.action("actBibl")->trigger();
    EXPECT_EQ(fmPrik->Memo1()->font().pointSize(), 18);
}

// --- Help ----------------------------------------------------------------------

class Help : public apptest::MainWindowFixture {};

TEST_F(Help, F1TwiceGivesTheSameWindowWithTheFixedTextAndOkHidesIt)
{
    make();
    showActive();
    TfmMain& w = *fmMain;
    QTest::keyClick(&w, Qt::Key_F1);
    ASSERT_NE(fmHelp, nullptr);
    TfmHelp* first = fmHelp;
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->parent(), nullptr); // owned by the program
    const QString shown = first->RichEdit1()->toPlainText();
    first->activateWindow();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_EQ(fmHelp, first);
    EXPECT_EQ(first->RichEdit1()->toPlainText(), shown);

    EXPECT_EQ(first->windowTitle(), u"Помощь"_s);
    EXPECT_EQ(first->size(), QSize(399, 605));
    EXPECT_EQ(first->minimumSize(), first->maximumSize());
    EXPECT_EQ(shown, text::helpText());
    EXPECT_EQ(first->RichEdit1()->document()->blockCount(), 42);
    // Without a scroll bar every line has to fit.
    EXPECT_LE(first->RichEdit1()->document()->size().height(), first->RichEdit1()->viewport()->height());
    for (QTextBlock b = first->RichEdit1()->document()->begin(); b.isValid(); b = b.next())
        EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_TRUE(first->RichEdit1()->isReadOnly());
    EXPECT_EQ(first->RichEdit1()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    const QString ok = testing::shownCaption(first->Button1()->text());
    EXPECT_EQ(ok, u"ОК"_s);
    EXPECT_EQ(ok.at(0).unicode(), 0x041E); // Cyrillic letters

    QTest::mouseClick(first->Button1(), Qt::LeftButton);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(fmHelp, first);
}

TEST_F(Help, BothMenusOpenItAndTheNotes)
{
    TrayApp& w = make();
    shown(); // the menu bar comes with the window
    for (const char* name : {"actHelp", "actZametki"}) {
        QAction* a = w.action(name);
        EXPECT_TRUE(w.PopupMenu1()->actions().contains(a)) << name;
        bool inMainMenu = false;
        for (QMenu* m : fmMain->MainMenu1()->findChildren<QMenu*>())
            if (m != w.PopupMenu1() && m->actions().contains(a))
                inMainMenu = true;
        EXPECT_TRUE(inMainMenu) << name;
    }
    w.PopupMenu1()->actions().at(w.PopupMenu1()->actions().indexOf(w.action("actHelp")))->trigger();
    ASSERT_NE(fmHelp, nullptr);
    EXPECT_TRUE(fmHelp->isVisible());
}

} // namespace
} // namespace zor
