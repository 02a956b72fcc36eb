// GoogleTest main for tests that need a QApplication.

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // The build runs the binaries to list their tests, outside ctest's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Зорянка"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
