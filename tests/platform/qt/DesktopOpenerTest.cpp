#include "platform/qt/DesktopOpener.h"
#include "platform/qt/Text.h"

#include "tests/support/CurrentDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace zor {
namespace {

// Nothing is ever started: the test records which way the opener chose.
class DesktopOpenerTest : public ::testing::Test {
protected:
    QString make(const QString& name, bool executable, const QByteArray& content = "#!/bin/sh\nexit 0\n")
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write(content);
        f.close();
        QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            p |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        f.setPermissions(p);
        return f.fileName();
    }
    void open(const QString& path) { opener.open(QFile(path).filesystemFileName()); }
    // Whether files here keep an execute bit that makes them programs; a
    // system that starts files by what they are (Windows) has none.
    bool executeBitsCount() { return QFileInfo(make(QStringLiteral("probe"), true)).isExecutable(); }

    QTemporaryDir dir;
    std::vector<QString> programs;
    std::vector<QUrl> urls;
    bool programsStart = true;
    DesktopOpener opener{[this](const QString& p) { programs.push_back(p); return programsStart; },
                         [this](const QUrl& u) { urls.push_back(u); return true; }};
};

TEST_F(DesktopOpenerTest, ExecutableFilesStartDirectlyEverythingElseGoesToTheDesktop)
{
    ASSERT_TRUE(dir.isValid());
    if (!executeBitsCount())
        GTEST_SKIP() << "no execute bits on this system";
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));

    struct Case {
        const char* what;
        QString path;
        bool program;
    } const cases[] = {
        {"an executable script", make(QStringLiteral("run.sh"), true), true},
        {"an executable named with shell characters", make(QStringLiteral("a;b $(x) `y` 'z'"), true), true},
        {"a document", make(QStringLiteral("notes.txt"), false), false},
        {"a document named with shell characters", make(QStringLiteral("a;b $(x).txt"), false), false},
        {"a script without the execute bit", make(QStringLiteral("plain.sh"), false), false},
        {"a folder (it has the execute bit)", dir.filePath(QStringLiteral("folder")), false},
        {"a missing path", dir.filePath(QStringLiteral("missing.exe")), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        programs.clear();
        urls.clear();
        open(c.path);
        if (c.program) {
            ASSERT_EQ(programs.size(), 1u);
            EXPECT_EQ(programs[0], c.path) << "the path must reach QProcess unchanged, as the program itself";
            EXPECT_TRUE(urls.empty());
        } else {
            ASSERT_EQ(urls.size(), 1u);
            EXPECT_TRUE(urls[0].isLocalFile());
            EXPECT_EQ(urls[0].toLocalFile(), c.path);
            EXPECT_TRUE(programs.empty());
        }
    }
}

TEST_F(DesktopOpenerTest, FileWithTheExecuteBitThatDoesNotStartOpensAsADocument)
{
    ASSERT_TRUE(dir.isValid());
    if (!executeBitsCount())
        GTEST_SKIP() << "no execute bits on this system";
    const QString doc = make(QStringLiteral("report.odt"), true, "PK\x03\x04 not a program");
    programsStart = false;

    open(doc);
    ASSERT_EQ(programs.size(), 1u);
    EXPECT_EQ(programs[0], doc);
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0], QUrl::fromLocalFile(doc));
}

// The real start on files that the system cannot run: each is refused, never
// handed to a shell (a shell would make the marker), and goes to the desktop.
TEST_F(DesktopOpenerTest, RealStartRefusesDocumentsWithTheExecuteBit)
{
    ASSERT_TRUE(dir.isValid());
    if (!executeBitsCount())
        GTEST_SKIP() << "no execute bits on this system";
    const QString marker = dir.filePath(QStringLiteral("marker"));
    const QByteArray touch = "touch '" + QFile::encodeName(marker) + "'\n";
    DesktopOpener real{DesktopOpener::startDetached, [this](const QUrl& u) {
                           urls.push_back(u);
                           return true;
                       }};

    struct Case {
        const char* what;
        QString path;
    } const cases[] = {
        {"shell commands without a #! line", make(QStringLiteral("commands.txt"), true, touch)},
        {"a binary document", make(QStringLiteral("scan.pdf"), true, "%PDF-1.4\n\x80\x81\x82\n" + touch)},
        {"a missing interpreter", make(QStringLiteral("old.sh"), true, "#!/nonexistent/interpreter\n" + touch)},
        {"an empty file", make(QStringLiteral("empty.doc"), true, {})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        urls.clear();
        EXPECT_FALSE(DesktopOpener::startDetached(c.path));
        real.open(QFile(c.path).filesystemFileName());
        ASSERT_EQ(urls.size(), 1u);
        EXPECT_EQ(urls[0], QUrl::fromLocalFile(c.path));
    }
    QTest::qWait(200);
    EXPECT_FALSE(QFile::exists(marker)) << "a document ran through a shell";
}

TEST_F(DesktopOpenerTest, LinksOpenWithTheDesktopAsTheyStand)
{
    ASSERT_TRUE(dir.isValid());
    const QString tool = make(QStringLiteral("tool"), true);
    const QString fileLink = QUrl::fromLocalFile(tool).toString();

    struct Case {
        const char* what;
        QString text;
    } const cases[] = {
        {"https", QStringLiteral("https://example.com/путь?q=a b")},
        {"http", QStringLiteral("http://example.com")},
        {"mailto", QStringLiteral("mailto:ivan@example.com?subject=Будильник")},
        {"a file link to a program (the link is opened, not run)", fileLink},
        {"a scheme with digits, plus, minus and dot", QStringLiteral("x-a1+b.c:thing")},
        {"a two-letter scheme", QStringLiteral("ab:cd")},
        {"a link with shell characters", QStringLiteral("https://example.com/$(reboot);`x`")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        programs.clear();
        urls.clear();
        open(c.text);
        ASSERT_EQ(urls.size(), 1u);
        EXPECT_EQ(urls[0].toString(), QUrl(c.text, QUrl::TolerantMode).toString());
        EXPECT_TRUE(programs.empty());
    }
}

TEST_F(DesktopOpenerTest, TextsThatAreNoLinkNameFilesHere)
{
    ASSERT_TRUE(dir.isValid());
    if (QDir::isAbsolutePath(QStringLiteral("C:/")))
        GTEST_SKIP() << "drive letters name drives on this system";
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    test::CurrentDir here(toPath(dir.path()));
    ASSERT_TRUE(here.ok());

    struct Case {
        const char* what;
        QString text;
    } const cases[] = {
        {"a drive letter with a backslash", QStringLiteral("C:\\Docs\\plan.doc")},
        {"a drive letter without one", QStringLiteral("c:plan.txt")},
        {"a scheme that starts with a digit", QStringLiteral("1http://example.com")},
        {"a colon after a folder", QStringLiteral("sub/a:b.txt")},
        {"a link behind ./", QStringLiteral("./https://example.com")},
        {"a colon at the start", QStringLiteral(":memo.txt")},
        {"a Cyrillic scheme", QStringLiteral("файл:план.txt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        programs.clear();
        urls.clear();
        open(c.text);
        ASSERT_EQ(urls.size(), 1u);
        // Joined by hand: QDir takes a leading ":" for a resource path.
        EXPECT_EQ(urls[0].toString(), QUrl::fromLocalFile(dir.path() + u'/' + c.text).toString());
        EXPECT_TRUE(programs.empty());
    }
}

TEST_F(DesktopOpenerTest, TextThatIsNoValidLinkOpensNothing)
{
    open(QStringLiteral("http://exa mple.com"));
    open(QStringLiteral("http://[::1"));
    EXPECT_TRUE(urls.empty());
    EXPECT_TRUE(programs.empty());
}

TEST_F(DesktopOpenerTest, RelativePathsResolveAgainstTheCurrentDirectory)
{
    ASSERT_TRUE(dir.isValid());
    if (!executeBitsCount())
        GTEST_SKIP() << "no execute bits on this system";
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QString tool = make(QStringLiteral("tool"), true);
    const QString doc = make(QStringLiteral("sub/doc.txt"), false);
    test::CurrentDir here(toPath(dir.path()));
    ASSERT_TRUE(here.ok());

    // A bare name must not be looked up in PATH: it names the file here.
    open(QStringLiteral("tool"));
    open(QStringLiteral("sub/doc.txt"));
    ASSERT_EQ(programs.size(), 1u);
    EXPECT_EQ(programs[0], tool);
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0].toLocalFile(), doc);
}

TEST_F(DesktopOpenerTest, EmptyPathOpensNothing)
{
    opener.open({});
    EXPECT_TRUE(programs.empty());
    EXPECT_TRUE(urls.empty());
}

} // namespace
} // namespace zor
