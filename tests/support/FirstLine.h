#pragma once
// The first line a started program prints, for tests that run a helper
// program and wait for it to say it is ready.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace zor::testing {

// Starts the program and returns the first line of its standard output;
// empty when it fails to start or says nothing within 10 s.
inline QString firstLine(QProcess& p, const QString& exe, const QStringList& args)
{
    p.start(exe, args);
    if (!p.waitForStarted(5000))
        return {};
    QByteArray out;
    while (!out.contains('\n') && p.waitForReadyRead(10000))
        out += p.readAllStandardOutput();
    return QString::fromUtf8(out.left(out.indexOf('\n'))).trimmed();
}

} // namespace zor::testing
