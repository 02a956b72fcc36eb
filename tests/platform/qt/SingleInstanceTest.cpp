#include "platform/qt/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zor {
namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString name() const { return dir.filePath(QStringLiteral("z.sock")); }
};

TEST_F(SingleInstanceTest, SecondCopyAsksTheFirstToShowAndGivesWay)
{
    ASSERT_TRUE(dir.isValid());
    SingleInstance first(name());
    ASSERT_TRUE(first.claim());
    QSignalSpy shows(&first, &SingleInstance::showRequested);

    SingleInstance second(name());
    EXPECT_FALSE(second.claim());
    ASSERT_TRUE(shows.wait(3000));
    EXPECT_FALSE(SingleInstance(name()).claim());
    EXPECT_TRUE(shows.count() == 2 || shows.wait(3000));
    EXPECT_EQ(shows.count(), 2);
}

TEST_F(SingleInstanceTest, ClaimsOverAStaleSocketAndAnswersAfterwards)
{
    ASSERT_TRUE(dir.isValid());
    // What a crashed copy leaves: a socket file nobody listens on.
    const QByteArray path = QFile::encodeName(name());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(name()));

    SingleInstance first(name());
    ASSERT_TRUE(first.claim());
    QSignalSpy shows(&first, &SingleInstance::showRequested);
    EXPECT_FALSE(SingleInstance(name()).claim());
    EXPECT_TRUE(shows.wait(3000));
}

// What another copy may send: the word in one piece or two, without its
// newline when it ended in a hurry, or something else, which is ignored.
TEST_F(SingleInstanceTest, OnlyTheWordShowAsksForTheWindow)
{
    ASSERT_TRUE(dir.isValid());
    SingleInstance first(name());
    ASSERT_TRUE(first.claim());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(name()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u) << "other users may talk to the running copy";
    QSignalSpy shows(&first, &SingleInstance::showRequested);
    struct Case {
        const char* what;
        std::vector<std::string> pieces;
        int shows;
    } const cases[] = {
        {"the word", {"show\n"}, 1},
        {"the word in two pieces", {"sh", "ow\n"}, 1},
        {"the word without its newline", {"show"}, 1},
        {"the word twice", {"show\nshow\n"}, 2},
        {"another word", {"hello\n"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shows.clear();
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, QFile::encodeName(name()).constData(), sizeof addr.sun_path - 1);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        for (const std::string& piece : c.pieces) {
            ASSERT_EQ(::write(fd, piece.data(), piece.size()), ssize_t(piece.size()));
            QTest::qWait(20);
        }
        ::close(fd);
        QTest::qWait(100);
        EXPECT_EQ(shows.count(), c.shows);
    }
}

TEST_F(SingleInstanceTest, SocketGoesWithTheCopySoTheNextOneClaims)
{
    ASSERT_TRUE(dir.isValid());
    {
        SingleInstance first(name());
        ASSERT_TRUE(first.claim());
    }
    SingleInstance next(name());
    EXPECT_TRUE(next.claim());
}

TEST(SingleInstanceName, LivesInTheRuntimeFolderOrPerUserInTemp)
{
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const bool had = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");

    qputenv("XDG_RUNTIME_DIR", "/run/user/4321");
    EXPECT_EQ(SingleInstance::defaultName(), QStringLiteral("/run/user/4321/zoryanka.sock"));
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(SingleInstance::defaultName(),
              QDir::tempPath() + QStringLiteral("/zoryanka-%1.sock").arg(::getuid()));

    if (had)
        qputenv("XDG_RUNTIME_DIR", saved);
}

} // namespace
} // namespace zor
