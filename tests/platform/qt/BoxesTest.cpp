#include "platform/qt/Boxes.h"

#include "tests/support/ModalDriver.h"
#include "tests/support/fakes/RecordingBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace zor {
namespace {

using testing::ModalDriver;

TEST(ErrorBoxText, AddsFullStopOnlyAfterCharactersSortingAfterIt)
{
    struct Case {
        QString message;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("Cannot open file x.txt"), QStringLiteral("Cannot open file x.txt.")},
        {QStringLiteral("Ошибка"), QStringLiteral("Ошибка.")},
        {QStringLiteral("abc."), QStringLiteral("abc.")},
        {QStringLiteral("(1)"), QStringLiteral("(1)")},   // ')' is 0x29
        {QStringLiteral("a-"), QStringLiteral("a-")},     // '-' is 0x2D
        {QStringLiteral("a/"), QStringLiteral("a/.")},    // '/' is 0x2F
        {QStringLiteral("a "), QStringLiteral("a ")},     // a space is below '.'
        {QStringLiteral("итог: 5"), QStringLiteral("итог: 5.")},
        {QStringLiteral("«кавычки»"), QStringLiteral("«кавычки».")}, // 0xBB in Windows-1251
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorBoxText(c.message), c.expected) << c.message.toStdString();
}

TEST(Boxes, ShowErrorGoesThroughInstalledBoxesAndQtOnesComeBack)
{
    {
        fakes::RecordingBoxes rec;
        ScopedInstall<Boxes> guard(rec);
        showError(nullptr, QStringLiteral("Нет места на диске"));
        ASSERT_EQ(rec.shown.size(), 1u);
        EXPECT_EQ(rec.shown[0].kind, fakes::BoxRecord::Kind::Error);
        EXPECT_EQ(rec.shown[0].text, QStringLiteral("Нет места на диске."));
    }
    EXPECT_NE(dynamic_cast<QtBoxes*>(&boxes()), nullptr);

    fakes::RecordingBoxes rec;
    slotOf<Boxes>().install(&rec);
    EXPECT_EQ(&boxes(), &rec);
    slotOf<Boxes>().install(nullptr);
    EXPECT_NE(dynamic_cast<QtBoxes*>(&boxes()), nullptr);
}

// What the real box looked like while it was open.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    int width = 0;
};

SeenBox look(QWidget* w)
{
    SeenBox seen;
    auto* box = qobject_cast<QMessageBox*>(w);
    if (!box) {
        ADD_FAILURE() << "the modal widget is not a message box";
        return seen;
    }
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    for (QAbstractButton* b : box->buttons())
        seen.buttons << b->text();
    if (box->defaultButton())
        seen.defaultButton = box->defaultButton()->text();
    seen.width = box->width();
    return seen;
}

// Presses a key where the keyboard focus is in the box, as a user would.
void press(QWidget* box, Qt::Key key)
{
    QWidget* target = box->focusWidget() ? box->focusWidget() : box;
    QTest::keyClick(target, key);
}

TEST(QtBoxes, ConfirmAnswersYesOnEnterNoOnEscapeCancelOnClose)
{
    struct Case {
        const char* name;
        std::function<void(QWidget*)> act;
        Answer expected;
    };
    const Case cases[] = {
        {"Enter", [](QWidget* w) { press(w, Qt::Key_Return); }, Answer::Yes},
        {"Escape", [](QWidget* w) { press(w, Qt::Key_Escape); }, Answer::No},
        {"close box", [](QWidget* w) { w->close(); }, Answer::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeenBox seen;
        ModalDriver driver([&](QWidget* w) {
            seen = look(w);
            c.act(w);
        });
        const Answer answer = QtBoxes().confirm(nullptr, QStringLiteral("Удалить событие?"));
        ASSERT_TRUE(driver.acted());
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(seen.title, QStringLiteral("Confirm"));
        EXPECT_EQ(seen.text, QStringLiteral("Удалить событие?"));
        EXPECT_EQ(seen.icon, QMessageBox::Question);
        // Qt's Russian texts, which the program installs at start as the tests' main does.
        EXPECT_EQ(seen.buttons, (QStringList{QStringLiteral("&Да"), QStringLiteral("&Нет")}));
        EXPECT_EQ(seen.defaultButton, QStringLiteral("&Да"));
    }
}

TEST(QtBoxes, ErrorAndMessageBoxesHaveOneOkAndTheirTitleAndIcon)
{
    struct Case {
        const char* name;
        std::function<void()> show;
        QString title;
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {"error", [] { QtBoxes().error(nullptr, QStringLiteral("Файл не найден.")); },
         QGuiApplication::applicationDisplayName(), QMessageBox::Critical},
        {"message",
         [] { QtBoxes().message(nullptr, QStringLiteral("Напоминание"), QStringLiteral("Файл не найден.")); },
         QStringLiteral("Напоминание"), QMessageBox::NoIcon},
    };
    ASSERT_FALSE(QGuiApplication::applicationDisplayName().isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeenBox seen;
        ModalDriver driver([&](QWidget* w) {
            seen = look(w);
            press(w, Qt::Key_Return);
        });
        c.show();
        ASSERT_TRUE(driver.acted());
        EXPECT_EQ(seen.title, c.title);
        EXPECT_EQ(seen.text, QStringLiteral("Файл не найден."));
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("OK")});
    }
}

TEST(QtBoxes, ShortTextLeavesRoomForTheWholeCaption)
{
    // The about box: a caption longer than its lines. A title bar draws the
    // caption bold beside the frame's icon and buttons (well over 120 pixels).
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const QString caption = QStringLiteral("О Программе");
    SeenBox seen;
    ModalDriver driver([&](QWidget* w) {
        seen = look(w);
        press(w, Qt::Key_Return);
    });
    QtBoxes().message(nullptr, caption, QStringLiteral("Зорянка\nВерсия 1"));
    ASSERT_TRUE(driver.acted());
    EXPECT_EQ(seen.title, caption);
    EXPECT_GE(seen.width, QFontMetrics(titleFont).horizontalAdvance(caption) + 120);
}


// Clicks the box's button that reads text.
void click(QWidget* w, const QString& text)
{
    for (QAbstractButton* b : qobject_cast<QMessageBox*>(w)->buttons())
        if (b->text() == text) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no button " << text.toStdString();
}

TEST(QtBoxes, FailedSaveOffersEachWayOut)
{
    const QString retry = QStringLiteral("&Повторить");
    const QString elsewhere = QStringLiteral("&Сохранить в другой файл…");
    const QString discard = QStringLiteral("&Закрыть без сохранения");
    struct Case {
        const char* name;
        bool offerElsewhere;
        std::function<void(QWidget*)> act;
        SaveFailedChoice expected;
    };
    const Case cases[] = {
        {"Enter", true, [](QWidget* w) { press(w, Qt::Key_Return); }, SaveFailedChoice::Retry},
        {"elsewhere", true, [&](QWidget* w) { click(w, elsewhere); }, SaveFailedChoice::SaveElsewhere},
        {"discard", false, [&](QWidget* w) { click(w, discard); }, SaveFailedChoice::Discard},
        {"Escape", true, [](QWidget* w) { press(w, Qt::Key_Escape); }, SaveFailedChoice::Cancel},
        {"close box", false, [](QWidget* w) { w->close(); }, SaveFailedChoice::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeenBox seen;
        ModalDriver driver([&](QWidget* w) {
            seen = look(w);
            c.act(w);
        });
        const SaveFailedChoice choice =
            QtBoxes().saveFailed(nullptr, QStringLiteral("Cannot create file Bud.dat."), c.offerElsewhere);
        ASSERT_TRUE(driver.acted());
        EXPECT_EQ(choice, c.expected);
        EXPECT_EQ(seen.title, QGuiApplication::applicationDisplayName());
        EXPECT_EQ(seen.icon, QMessageBox::Critical);
        EXPECT_EQ(seen.defaultButton, retry);
        EXPECT_TRUE(seen.buttons.contains(retry));
        EXPECT_TRUE(seen.buttons.contains(discard));
        EXPECT_EQ(seen.buttons.contains(elsewhere), c.offerElsewhere);
        EXPECT_TRUE(seen.buttons.contains(QStringLiteral("&Отмена"))) << seen.buttons.join(u'|').toStdString();
    }
}

} // namespace
} // namespace zor
