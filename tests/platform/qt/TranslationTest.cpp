#include "platform/qt/Translation.h"

#include <QApplication>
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
}

} // namespace
} // namespace zor
