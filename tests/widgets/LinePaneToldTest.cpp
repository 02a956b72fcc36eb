// What the event pane tells a screen reader as it changes: the text removed
// and inserted when the lines are read again, the caret's moves and the
// selection, whether the keyboard or the screen reader made them. Qt tells
// nothing on the offscreen platform, so this binary's main starts a private
// virtual X server (and a private session bus for Qt's accessibility bridge)
// and runs on it; without Xvfb or dbus-daemon it skips.

#include "platform/core/Cp1251.h"
#include "tests/support/PrivateSessionBus.h"
#include "widgets/LinePane.h"
#include "widgets/LinePaneAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

using namespace zor;

namespace {

struct Told {
    QAccessible::Event type;
    QObject* object;
    int position; // the caret's, or where the text changed
    QString text; // inserted or removed
    int selectionStart;
    int selectionEnd;
};

std::vector<Told>& told()
{
    static std::vector<Told> events;
    return events;
}

void record(QAccessibleEvent* event)
{
    Told t{event->type(), event->object(), -1, QString(), -1, -1};
    switch (event->type()) {
    case QAccessible::TextCaretMoved:
        t.position = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
        break;
    case QAccessible::TextInserted:
        t.position = static_cast<QAccessibleTextInsertEvent*>(event)->changePosition();
        t.text = static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
        break;
    case QAccessible::TextRemoved:
        t.position = static_cast<QAccessibleTextRemoveEvent*>(event)->changePosition();
        t.text = static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved();
        break;
    case QAccessible::TextSelectionChanged:
        t.selectionStart = static_cast<QAccessibleTextSelectionEvent*>(event)->selectionStart();
        t.selectionEnd = static_cast<QAccessibleTextSelectionEvent*>(event)->selectionEnd();
        break;
    default: break;
    }
    told().push_back(t);
}

PaneText linesOf(const std::vector<std::pair<const char*, QColor>>& lines)
{
    PaneText text;
    for (const auto& [utf8, color] : lines)
        text.append(cp1251::fromUtf8(utf8).bytes, color.rgb());
    return text;
}

class LinePaneToldTest : public ::testing::Test {
protected:
    LinePaneToldTest()
    {
        installLinePaneAccessibility();
        QAccessible::installUpdateHandler(record);
        EXPECT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000));
        pane.resize(300, 200);
        pane.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&pane));
        pane.append(linesOf({{"Сегодня  Ёлка", Qt::red}, {"Завтра  Концерт", Qt::black}}));
        told().clear();
    }
    ~LinePaneToldTest() override { QAccessible::installUpdateHandler(nullptr); }

    std::vector<Told> toldOf(QAccessible::Event type) const
    {
        std::vector<Told> out;
        for (const Told& t : told())
            if (t.type == type && t.object == &pane)
                out.push_back(t);
        return out;
    }

    LinePane pane;
};

TEST_F(LinePaneToldTest, LinesReadAgainAreToldAsTheTextRemovedAndInserted)
{
    ASSERT_TRUE(QAccessible::isActive());
    pane.clear();
    pane.append(linesOf({{"Сегодня  Бал", Qt::red}}));
    pane.append(linesOf({{"Завтра  Ёлка", Qt::black}}));
    const std::vector<Told> removed = toldOf(QAccessible::TextRemoved);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].position, 0);
    EXPECT_EQ(removed[0].text, QStringLiteral("Сегодня  Ёлка\nЗавтра  Концерт"));
    const std::vector<Told> inserted = toldOf(QAccessible::TextInserted);
    ASSERT_EQ(inserted.size(), 2u);
    EXPECT_EQ(inserted[0].position, 0);
    EXPECT_EQ(inserted[0].text, QStringLiteral("Сегодня  Бал"));
    EXPECT_EQ(inserted[1].position, 12);
    EXPECT_EQ(inserted[1].text, QStringLiteral("\nЗавтра  Ёлка"));
}

TEST_F(LinePaneToldTest, CaretMovesAndSelectionsAreTold)
{
    ASSERT_TRUE(QAccessible::isActive());
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&pane)->textInterface();
    ASSERT_NE(text, nullptr);
    text->setSelection(0, 14, 20);
    ASSERT_FALSE(toldOf(QAccessible::TextSelectionChanged).empty());
    EXPECT_EQ(toldOf(QAccessible::TextSelectionChanged).back().selectionStart, 14);
    EXPECT_EQ(toldOf(QAccessible::TextSelectionChanged).back().selectionEnd, 20);
    ASSERT_FALSE(toldOf(QAccessible::TextCaretMoved).empty());
    EXPECT_EQ(toldOf(QAccessible::TextCaretMoved).back().position, 20);

    told().clear();
    pane.setFocus();
    QTest::keyClick(&pane, Qt::Key_Left);
    QTest::keyClick(&pane, Qt::Key_Left, Qt::ShiftModifier);
    const std::vector<Told> moves = toldOf(QAccessible::TextCaretMoved);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].position, 19);
    EXPECT_EQ(moves[1].position, 18);
    // The plain move dropped the selection; Shift made a new one.
    const std::vector<Told> selections = toldOf(QAccessible::TextSelectionChanged);
    ASSERT_EQ(selections.size(), 2u);
    EXPECT_EQ(selections[0].selectionStart, selections[0].selectionEnd);
    EXPECT_EQ(selections[1].selectionStart, 18);
    EXPECT_EQ(selections[1].selectionEnd, 19);
}

// A helper process of the run, ended at the end: asked first, so that the
// accessibility bus launcher takes its own bus down with it.
struct Helper {
    QProcess process;
    ~Helper()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(3000);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    const QString launcher =
        QStandardPaths::findExecutable(QStringLiteral("at-spi-bus-launcher"),
                                       {QStringLiteral("/usr/libexec"), QStringLiteral("/usr/lib/at-spi2-core")});
    if (xvfb.isEmpty() || daemon.isEmpty() || launcher.isEmpty()) {
        std::puts("SKIPPED: needs Xvfb (Debian package xvfb), dbus-daemon (package dbus-daemon) and "
                  "at-spi-bus-launcher (package at-spi2-core)");
        return 77;
    }
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    // Qt's bridge asks the session bus for the accessibility bus: a private
    // session bus, never the user's, and an accessibility bus of the run's own.
    test::PrivateSessionBus bus;
    bus.start();
    if (bus.address().isEmpty())
        return 1;
    Helper x;
    // -displayfd 1: the server prints its display number on its standard output.
    x.process.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                           QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                           QStringLiteral("800x600x24")});
    QByteArray out;
    while (x.process.waitForStarted(5000) && !out.contains('\n') && x.process.waitForReadyRead(10000))
        out += x.process.readAllStandardOutput();
    const QByteArray display = out.left(out.indexOf('\n')).trimmed();
    if (display.isEmpty()) {
        std::puts("Xvfb printed no display");
        return 1;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    qputenv("DISPLAY", ":" + display);
    Helper atSpi;
    atSpi.process.start(launcher, {QStringLiteral("--launch-immediately")});
    if (!atSpi.process.waitForStarted(5000)) {
        std::puts("at-spi-bus-launcher did not start");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("WAYLAND_DISPLAY");
    // Qt's accessibility on, as with a screen reader running.
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    int result = 0;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
