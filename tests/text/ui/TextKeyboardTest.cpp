// The notes, the text viewer and the help with the keyboard alone and
// through a screen reader's eyes: where Tab goes and what each text is called.
#include "text/ui/HlpU.h"
#include "text/ui/PricU.h"
#include "text/ui/ZamU.h"

#include "platform/qt/Text.h"
#include "tests/support/AccessLetters.h"
#include "tests/support/KeyboardWalk.h"
#include "tests/support/QtPrint.h"
#include "tests/support/fakes/RecordingBoxes.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zor {
namespace {

using testing::focusIn;

class TextKeyboard : public ::testing::Test {
protected:
    ~TextKeyboard() override { std::filesystem::current_path(startDir); }

    // A window whose text is its only control gets a button to leave to,
    // after the text in the Tab order.
    static QPushButton* addExit(QWidget& window, QWidget* text)
    {
        auto* exit = new QPushButton(QStringLiteral("&Выход"), &window);
        exit->setObjectName(QStringLiteral("exit"));
        QWidget::setTabOrder(text, exit);
        exit->show();
        return exit;
    }
    static QString accessibleName(QWidget* w)
    {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        return a ? a->text(QAccessible::Name) : QString();
    }

    std::filesystem::path startDir = std::filesystem::current_path();
    QTemporaryDir dir;
    std::filesystem::path dataDir = toPath(dir.path());
    fakes::RecordingBoxes recorded;
    ScopedInstall<Boxes> boxesGuard{recorded};
};

TEST_F(TextKeyboard, ANoteTakesTabAsTextAndCtrlTabLeavesIt)
{
    TfmZam notes(dataDir, {}, nullptr);
    notes.show();
    QPlainTextEdit* memo = notes.Memo1();
    QPushButton* exit = addExit(notes, memo);
    memo->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("\t"));
    EXPECT_EQ(focusIn(&notes), memo);
    const testing::TabWalk walk = testing::walkTab(&notes);
    EXPECT_TRUE(walk.closed);
    EXPECT_EQ(walk.neededCtrlTab, QList<QWidget*>{memo});
    EXPECT_EQ(walk.stops, (QList<QWidget*>{memo, exit}));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("\t\t")) << "the walk's Tab typed once, Ctrl+Tab nothing";
    EXPECT_EQ(accessibleName(memo), QStringLiteral("Заметки"));
    EXPECT_EQ(testing::silentControls(&notes), QStringList());
}

TEST_F(TextKeyboard, TheViewerAndTheHelpAreLeftByTabAndNamedByTheirCaptions)
{
    std::ofstream(dataDir / TextCollections[1].file, std::ios::binary) << "text";
    TfmPrik viewer(dataDir, {}, nullptr);
    viewer.openCollection(TextCollections[1]);
    TfmHelp help(nullptr);
    help.show();
    struct Case {
        QWidget* window;
        QWidget* text;
        QWidget* next;
        QString name;
    };
    const Case cases[] = {
        {&viewer, viewer.Memo1(), addExit(viewer, viewer.Memo1()), QStringLiteral("Программерские афоризмы")},
        {&help, help.RichEdit1(), help.Button1(), QStringLiteral("Помощь")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        c.text->setFocus(Qt::OtherFocusReason);
        const testing::TabWalk walk = testing::walkTab(c.window);
        EXPECT_TRUE(walk.closed);
        EXPECT_TRUE(walk.neededCtrlTab.isEmpty());
        EXPECT_EQ(walk.stops, (QList<QWidget*>{c.text, c.next}));
        EXPECT_EQ(accessibleName(c.text), c.name);
        EXPECT_EQ(testing::silentControls(c.window), QStringList());
        EXPECT_EQ(testing::accessLetterFaults(testing::controlCaptions(c.window)), QStringList());
    }
}

} // namespace
} // namespace zor
