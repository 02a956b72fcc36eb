// One copy of the program as far as its start goes, for the test of two
// copies. Argument: the name to claim. Prints "claimed" or "gave way"; a copy
// that claimed prints "shown" and the token once another copy asked it to
// show, and ends when its input ends.

#include "platform/windows/MutexSingleInstance.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include <cstdio>
#include <iostream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    zor::MutexSingleInstance instance(QString::fromLocal8Bit(argv[1]));
    if (argc > 2)
        instance.setActivationToken(argv[2]);
    if (!instance.claim()) {
        std::puts("gave way");
        return 0;
    }
    QObject::connect(&instance, &zor::SingleInstance::showRequested, [](const QByteArray& token) {
        std::printf("shown %s\n", token.constData());
        std::fflush(stdout);
    });
    std::puts("claimed");
    std::fflush(stdout);
    // The test ends this copy by closing its input; a thread waits for that.
    QThread* input = QThread::create([] {
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    });
    input->start();
    const int result = QCoreApplication::exec();
    input->wait();
    delete input;
    return result;
}
