#include "platform/windows/ShellOpener.h"

#include "platform/qt/Text.h"
#include "tests/support/CurrentDir.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zor {
namespace {

// One call of ShellExecuteW as the opener made it; nothing is started.
struct Call {
    std::wstring verb;
    std::wstring file;
    bool parameters;
    bool directory;
    INT show;
};
std::vector<Call> calls;

HINSTANCE WINAPI record(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, INT show)
{
    calls.push_back({verb, file, parameters != nullptr, directory != nullptr, show});
    // Above 32 is success; the opener looks at no answer either way.
    return reinterpret_cast<HINSTANCE>(2); // ERROR_FILE_NOT_FOUND
}

TEST(ShellOpenerTest, OpensLinksAsTheyStandAndPathsInFullWithTheVerbOpen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const test::CurrentDir here(toPath(dir.path()));
    const QString inDir = QDir::toNativeSeparators(QDir(dir.path()).filePath(QStringLiteral("отчёт 1.doc")));

    struct Case {
        const char* what;
        QString given;
        QString opened;
    } const cases[] = {
        {"a name in the current folder", QStringLiteral("отчёт 1.doc"), inDir},
        {"a full path", inDir, inDir},
        {"a program with blanks and shell characters", QStringLiteral("C:\\Program Files\\a & b\\x.exe"),
         QStringLiteral("C:\\Program Files\\a & b\\x.exe")},
        {"a link", QStringLiteral("https://example.com/путь?q=a b"), QStringLiteral("https://example.com/путь?q=a b")},
        {"mailto", QStringLiteral("mailto:ivan@example.com"), QStringLiteral("mailto:ivan@example.com")},
    };
    ShellOpener opener(&record);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        opener.open(toPath(c.given));
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(QString::fromStdWString(calls[0].file), c.opened);
        EXPECT_EQ(calls[0].verb, L"open");
        // One file, never arguments; the program keeps the current folder.
        EXPECT_FALSE(calls[0].parameters);
        EXPECT_FALSE(calls[0].directory);
        EXPECT_EQ(calls[0].show, SW_SHOWNORMAL);
    }
    calls.clear();
    opener.open({});
    EXPECT_TRUE(calls.empty()) << "an empty name opens nothing";
}

} // namespace
} // namespace zor
