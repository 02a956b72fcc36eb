// GoogleTest main for tests that need a QApplication.

#include "platform/qt/Translation.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // The build runs the binaries to list their tests, outside ctest's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Whatever Qt or a test keeps in the user's configuration goes to a folder
    // of the run's own, never to the real ~/.config.
    QTemporaryDir config;
    if (config.isValid())
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    // The same for the runtime folder: the session bus keeps its address there,
    // and a login without a session (su, ssh, cron) has none at all, which Qt
    // warns about. The single running copy finds the user's folder by the uid
    // alone; the sandbox's variable keeps it in the run's own folder, away
    // from a copy the user runs.
    QTemporaryDir runtime;
    if (runtime.isValid()) {
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        qputenv("ZORYANKA_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Зорянка"));
    // Qt's own texts in Russian, as the program has them.
    zor::installRussianQtTexts(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
