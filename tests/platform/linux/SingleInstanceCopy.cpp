// One copy of the program as far as its start goes, for the test of copies
// started at the same moment. Arguments: the socket's name and how long a copy
// that claimed waits to be asked to show, in milliseconds. It waits for a byte
// on its input, so that the test can let two copies go at once; then claims
// and prints "claimed" or "gave way", and, when it claimed, "shown" once
// another copy asked it to show.

#include "platform/linux/SocketSingleInstance.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    zor::SocketSingleInstance instance(QString::fromLocal8Bit(argv[1]));
    char go = 0;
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
