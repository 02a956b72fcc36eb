#include "platform/qt/Dialogs.h"

#include "ModalDriver.h"
#include "platform/fakes/FakeDialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zor {
namespace {

using testing::ModalDriver;

TEST(Dialogs, InstalledOnesAnswerUntilQtOnesComeBack)
{
    {
        fakes::FakeDialogs fake;
        fakes::DialogsGuard guard(fake);
        EXPECT_EQ(&dialogs(), &fake);
    }
    EXPECT_NE(dynamic_cast<QtDialogs*>(&dialogs()), nullptr);
}

class QtFileDialogs : public ::testing::Test {
protected:
    QTemporaryDir dir;
    FileDialogOptions options() const
    {
        return {QStringLiteral("Сохранить как"), QStringLiteral("Текстовые файлы (*.txt);;Все файлы (*)"),
                QStringLiteral("txt"), dir.path()};
    }
};

TEST_F(QtFileDialogs, SaveAddsTheSuffixAndDoesNotAskAboutOverwriting)
{
    ASSERT_TRUE(dir.isValid());
    QFile existing(dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    QString title;
    ModalDriver driver([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        title = d->windowTitle();
        d->selectFile(QStringLiteral("notes"));
        // As the Save button does; an overwrite question would open a second box here.
        QMetaObject::invokeMethod(d, "accept");
    });
    const std::optional<QString> chosen = QtDialogs().saveFile(nullptr, options());
    ASSERT_TRUE(driver.acted());
    EXPECT_EQ(title, QStringLiteral("Сохранить как"));
    EXPECT_EQ(chosen, dir.filePath(QStringLiteral("notes.txt")));
}

TEST_F(QtFileDialogs, CancelledOpenGivesNothing)
{
    ASSERT_TRUE(dir.isValid());
    ModalDriver driver([](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        d->reject();
    });
    EXPECT_EQ(QtDialogs().openFile(nullptr, options()), std::nullopt);
    EXPECT_TRUE(driver.acted());
}

} // namespace
} // namespace zor
