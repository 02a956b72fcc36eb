// One copy of the program as far as its start goes, for the tests of copies
// started at the same moment. Arguments: the socket's name and how long a copy
// that claimed waits to be asked to show, in milliseconds. It waits for a byte
// on its input, so that the test can let two copies go at once; then claims
// and prints "claimed" or "gave way", and, when it claimed, "shown" once
// another copy asked it to show.
//
// With "flood", the socket's name and a count instead: a caller gone wrong.
// After the byte it opens up to that many connections to the socket as fast
// as they are taken, says nothing on them, prints "opened" and how many it
// opened, and holds them until its input ends.

#include "platform/linux/SocketSingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

int flood(const char* name, int count)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, name, sizeof addr.sun_path - 1);
    std::vector<int> open;
    // A full queue of callers empties as the copy takes them; a copy that
    // takes none for this long is not waited for.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (int(open.size()) < count && std::chrono::steady_clock::now() < deadline) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (fd < 0)
            break;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
            open.push_back(fd);
            continue;
        }
        const bool full = errno == EAGAIN;
        ::close(fd);
        if (!full)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::printf("opened %d\n", int(open.size()));
    std::fflush(stdout);
    char c;
    while (::read(STDIN_FILENO, &c, 1) > 0) {
    }
    for (const int fd : open)
        ::close(fd);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && !(argc == 4 && std::strcmp(argv[1], "flood") == 0))
        return 2;
    char go = 0;
    if (argc == 4) {
        if (::read(STDIN_FILENO, &go, 1) != 1)
            return 2;
        return flood(argv[2], std::atoi(argv[3]));
    }
    QCoreApplication app(argc, argv);
    zor::SocketSingleInstance instance(QFile::decodeName(argv[1]));
    if (::read(STDIN_FILENO, &go, 1) != 1)
        return 2;
    const bool claimed = instance.claim();
    std::printf("%s\n", claimed ? "claimed" : "gave way");
    std::fflush(stdout);
    if (!claimed)
        return 0;
    QObject::connect(&instance, &zor::SingleInstance::showRequested, &app, [] {
        std::printf("shown\n");
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    QTimer::singleShot(std::atoi(argv[2]), &app, &QCoreApplication::quit);
    return QCoreApplication::exec();
}
