#include "platform/qt/Translation.h"

#include "widgets/DateField.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCalendarWidget>
#include <QGuiApplication>
#include <QTableView>
#include <QToolButton>
#include <QTranslator>
#include <gtest/gtest.h>

namespace zor {
namespace {

TEST(RussianQtTexts, AreInstalledOnceAndTranslateTheStandardButtons)
{
    // The tests' main has installed them already, as the program does at start.
    ASSERT_TRUE(installRussianQtTexts(*qApp));
    ASSERT_TRUE(installRussianQtTexts(*qApp));
    EXPECT_EQ(qApp->findChildren<QTranslator*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&No"), QStringLiteral("&Нет"));
    EXPECT_EQ(QCoreApplication::translate("QFontDialog", "Select Font"), QStringLiteral("Выбор шрифта"));
    // Asked of the translation as it is installed, before its file is read.
    EXPECT_EQ(QCoreApplication::translate("QGuiApplication", "QT_LAYOUT_DIRECTION"), QStringLiteral("LTR"));
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
}

TEST(RussianQtTexts, TheDateFieldsCalendarNamesMonthsAndDaysInRussianUnderAnotherLanguage)
{
    // The tests run under LANG=C.UTF-8, a session in another language.
    ASSERT_NE(QLocale::system().language(), QLocale::Russian);
    ASSERT_TRUE(installRussianQtTexts(*qApp));
    DateField field;
    field.setDate(QDate(2026, 1, 15));
    QCalendarWidget* calendar = field.calendarWidget();
    ASSERT_NE(calendar, nullptr);

    auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text().toLower(), QStringLiteral("январь"));
    auto* days = calendar->findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    QStringList header;
    for (int column = 0; column < days->model()->columnCount(); ++column) {
        const QString name = days->model()->index(0, column).data().toString();
        if (!name.isEmpty())
            header << name.toLower();
    }
    EXPECT_EQ(header, (QStringList{QStringLiteral("пн"), QStringLiteral("вт"), QStringLiteral("ср"),
                                   QStringLiteral("чт"), QStringLiteral("пт"), QStringLiteral("сб"),
                                   QStringLiteral("вс")}));
    EXPECT_EQ(QLocale().toString(QDate(2026, 1, 15), QStringLiteral("d MMMM")), QStringLiteral("15 января"));
}

} // namespace
} // namespace zor
