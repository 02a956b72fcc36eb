#include "app/StoreNotices.h"

#include "platform/core/PathText.h"
#include "settings/file/RegFileStore.h"
#include "tests/support/TempDir.h"
#include "tests/support/fakes/RecordingBoxes.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace zor {
namespace {

using fakes::BoxRecord;

struct StoreNoticesTest : ::testing::Test {
    test::TempDir dir;
    std::filesystem::path file = dir / "settings.reg";
    settings::RegFileStore store{file};
    fakes::RecordingBoxes boxes;
    ScopedInstall<Boxes> guard{boxes};
};

TEST_F(StoreNoticesTest, ProblemsAreShownOnceWhenIdleNotDuringTheRead)
{
    test::writeAll(file, "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\A]\n\"a\"=\"1\"\n???\n\"b\"=\"2\"\n");
    StoreNotices notices(store);

    EXPECT_EQ(store.value("\\A", "b")->data, "2");
    EXPECT_TRUE(boxes.shown.empty()); // the read goes on; the box waits for the event loop
    QApplication::processEvents();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, BoxRecord::Kind::Message);
    EXPECT_EQ(boxes.shown[0].title, QApplication::applicationName());
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("не понята строка 5"))) << boxes.shown[0].text.toStdString();

    // The re-read and a write tell nothing new.
    EXPECT_EQ(store.valueNames("\\A").size(), 2u);
    ASSERT_TRUE(store.setText("\\A", "c", "3"));
    QApplication::processEvents();
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(StoreNoticesTest, FileKeptAsideIsToldWithItsPlaceAfterTheWrite)
{
    test::writeAll(file, std::string("\0\1\2", 3));
    StoreNotices notices(store);
    EXPECT_TRUE(store.valueNames("\\A").empty());
    QApplication::processEvents();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("не текст")));

    ASSERT_TRUE(store.setText("\\A", "a", "1"));
    ASSERT_TRUE(store.setText("\\A", "b", "2")); // both writes go through before the box
    EXPECT_EQ(boxes.shown.size(), 1u);
    QApplication::processEvents();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_TRUE(boxes.shown[1].text.contains(QString::fromStdString(utf8Of(file) + ".unreadable")));
    EXPECT_EQ(store.valueNames("\\A").size(), 2u);
}

// Every kind of notice in the words the user reads, with the data it carries.
TEST(StoreNoticeText, EachKindIsWordedWithItsData)
{
    using Kind = StoreNotice::Kind;
    const std::string file = "/home/user/.config/zoryanka/settings.reg";
    struct Case {
        StoreNotice notice;
        std::string text;
    };
    const Case cases[] = {
        {{Kind::LinesNotUnderstood, file, {5}, {}},
         "В файле настроек " + file + " не понята строка 5. Она пропущена, остальные настройки прочитаны; "
         "при записи настроек эта строка останется в файле как есть."},
        {{Kind::LinesNotUnderstood, file, {3, 5}, {}},
         "В файле настроек " + file + " не поняты строки 3, 5. Они пропущены, остальные настройки прочитаны; "
         "при записи настроек эти строки останутся в файле как есть."},
        {{Kind::LinesNotUnderstood, file, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {}},
         "В файле настроек " + file + " не поняты строки 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 и ещё 2. Они пропущены, "
         "остальные настройки прочитаны; при записи настроек эти строки останутся в файле как есть."},
        {{Kind::HeaderMissing, file, {}, {}},
         "В файле настроек " + file + " нет первой строки «Windows Registry Editor Version 5.00»; "
         "она будет добавлена при записи настроек."},
        {{Kind::FileNotText, file, {}, {}},
         "Файл настроек " + file + " не читается: это не текст. Программа работает с настройками по умолчанию; "
         "при первой записи настроек этот файл будет отложен в сторону с окончанием «.unreadable»."},
        {{Kind::FileUnopenable, file, {}, {}},
         "Файл настроек " + file + " не открывается. Программа работает с настройками по умолчанию и не сможет их записать."},
        {{Kind::FileTooDeep, file, {7}, {}},
         "Файл настроек " + file + " не читается: в строке 7 ключ вложен глубже 512 уровней. Программа работает "
         "с настройками по умолчанию; при первой записи настроек этот файл будет отложен в сторону с окончанием "
         "«.unreadable»."},
        {{Kind::FileTooLarge, file, {}, {}},
         "Файл настроек " + file + " слишком велик: он больше 64 МБ, столько программа не читает. Программа "
         "работает с настройками по умолчанию и не сможет их записать."},
        {{Kind::MovedAside, file, {}, file + ".unreadable.2"},
         "Файл настроек " + file + " не читался и отложен как " + file +
             ".unreadable.2; настройки записаны в новый файл."},
        {{Kind::RewrittenInUtf16, file, {}, {}},
         "Файл настроек " + file + " был в кодировке Windows-1251 (формат «REGEDIT4»), а в записанных настройках "
         "есть знак, которого в ней нет. Файл переписан в формате «Windows Registry Editor Version 5.00» в "
         "кодировке UTF-16LE; прежние настройки в нём сохранены."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(storeNoticeText(c.notice), c.text);
}

} // namespace
} // namespace zor
