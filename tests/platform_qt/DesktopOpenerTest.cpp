#include "platform/qt/DesktopOpener.h"

#include "CurrentDir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace zor {
namespace {

// Nothing is ever started: the test records which way the opener chose.
class DesktopOpenerTest : public ::testing::Test {
protected:
    QString make(const QString& name, bool executable)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write("#!/bin/sh\nexit 0\n");
        f.close();
        QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            p |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        f.setPermissions(p);
        return f.fileName();
    }
    void open(const QString& path) { opener.open(QFile::encodeName(path).toStdString()); }

    QTemporaryDir dir;
    std::vector<QString> programs;
    std::vector<QUrl> urls;
    DesktopOpener opener{[this](const QString& p) { programs.push_back(p); return true; },
                         [this](const QUrl& u) { urls.push_back(u); return true; }};
};

TEST_F(DesktopOpenerTest, ExecutableFilesStartDirectlyEverythingElseGoesToTheDesktop)
{
    ASSERT_TRUE(dir.isValid());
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

TEST_F(DesktopOpenerTest, RelativePathsResolveAgainstTheCurrentDirectory)
{
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QString tool = make(QStringLiteral("tool"), true);
    const QString doc = make(QStringLiteral("sub/doc.txt"), false);
    testing::CurrentDir here(dir.path());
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
