#pragma once
// A private bus for a test: a dbus-daemon of the test's own from a config of
// its own, so that no service the test did not ask for can be started on it
// and the user's buses are never touched.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zor::test {

class PrivateSessionBus {
public:
    ~PrivateSessionBus()
    {
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.kill();
            daemon_.waitForFinished(5000);
        }
    }

    // Starts the daemon, listening on each of listens (D-Bus listen
    // addresses; none: a socket in the temporary folder) and, when serviceDir
    // is not empty, offering the services described there; call through
    // ASSERT_NO_FATAL_FAILURE.
    void start(const QList<QByteArray>& listens = {}, const QString& serviceDir = {})
    {
        ASSERT_TRUE(dir_.isValid());
        const QString exe = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        ASSERT_FALSE(exe.isEmpty())
            << "dbus-daemon was not found in PATH; install the Debian package dbus-daemon to run these tests";
        QByteArray listen;
        for (const QByteArray& l : listens.isEmpty() ? QList<QByteArray>{"unix:dir=" + QFile::encodeName(QDir::tempPath())}
                                                     : listens)
            listen += "  <listen>" + l + "</listen>\n";
        const QByteArray services =
            serviceDir.isEmpty() ? QByteArray() : "  <servicedir>" + QFile::encodeName(serviceDir) + "</servicedir>\n";
        QFile config(dir_.filePath(QStringLiteral("bus.conf")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                     " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig>\n  <type>session</type>\n"
                     + listen + services
                     + "  <policy context=\"default\">\n"
                       "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                       "    <allow eavesdrop=\"true\"/>\n"
                       "    <allow own=\"*\"/>\n"
                       "  </policy>\n</busconfig>\n");
        config.close();
        daemon_.start(exe, {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--print-address=1"),
                            QStringLiteral("--nofork"), QStringLiteral("--nosyslog")});
        ASSERT_TRUE(daemon_.waitForStarted(5000)) << daemon_.errorString().toStdString();
        QByteArray out;
        while (!out.contains('\n') && daemon_.waitForReadyRead(5000))
            out += daemon_.readAllStandardOutput();
        address_ = QString::fromUtf8(out.left(out.indexOf('\n'))).trimmed();
        ASSERT_FALSE(address_.isEmpty()) << "dbus-daemon printed no address: "
                                         << daemon_.readAllStandardError().toStdString();
    }

    const QString& address() const { return address_; }
    qint64 processId() const { return daemon_.processId(); }

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
};

} // namespace zor::test
